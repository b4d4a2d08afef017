// The test renderer: no pixels, only a record of what was drawn. It keeps the textures' sizes,
// counts each frame's draw calls, vertices and indices, notes which textures the batches used
// and, when asked, copies the batches themselves so a test can look at the geometry. Texture
// coordinates outside 0..1 are counted, because the SDL renderer refuses them. With KeepPixels
// on it also keeps the textures' texels and draws every frame into pixels of its own (nearest
// texel, alpha or additive blending, lines as the SDL renderer snaps them), so that a test can
// compare two ways of drawing the same picture through ReadFrame.
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <vector>

#include "engine/render/Renderer.h"

class HeadlessRenderer : public Renderer {
public:
    struct TextureInfo {
        int width = 0;
        int height = 0;
        TextureFilter filter = TextureFilter::Linear;
        size_t uploads = 0;         // CreateTexture and UpdateTexture calls
        size_t regionUploads = 0;   // UpdateTextureRegion calls
        size_t texelsUploaded = 0;  // texels sent by UpdateTextureRegion
        std::vector<Color> pixels;  // only with KeepPixels
    };

    // One batch as submitted, with its geometry copied when KeepBatches is on.
    struct RecordedBatch {
        TextureId texture = 0;
        Primitive primitive = Primitive::Triangles;
        BlendMode blend = BlendMode::Alpha;
        size_t vertexCount = 0;
        size_t indexCount = 0;
        ViewTransform view;
        std::optional<ScreenRect> clip;
        std::vector<Vertex> vertices;
        std::vector<uint32_t> indices;
    };

    struct FrameRecord {
        int width = 0;
        int height = 0;
        Color clear;
        size_t drawCalls = 0;
        size_t vertices = 0;
        size_t indices = 0;
        size_t uvOutOfRange = 0;             // vertices of textured batches with uv outside 0..1
        size_t badIndices = 0;               // indices past a batch's vertices
        std::vector<TextureId> textures;     // per draw call
        std::vector<RecordedBatch> batches;  // only with KeepBatches
    };

    TextureId CreateTexture(const Texture& pixels, TextureFilter filter) override;
    void UpdateTexture(TextureId id, const Texture& pixels) override;
    void UpdateTextureRegion(TextureId id, int x, int y, const Texture& pixels) override;
    void DestroyTexture(TextureId id) override;
    void BeginFrame(int widthPx, int heightPx, Color clear) override;
    void Draw(const DrawBatch& batch) override;
    void EndFrame() override;
    // The last frame's pixels with KeepPixels on; empty otherwise.
    std::optional<Texture> ReadFrame() override;

    // Keep texels and draw pixels (off by default: slow, and for tests that compare pictures).
    // Textures made while it was off have no texels and draw as plain white.
    void KeepPixels(bool keep) { _keepPixels = keep; }

    // Copy every batch's vertices and indices into the frame record (off by default: the
    // benchmarks measure the game's side only).
    void KeepBatches(bool keep) { _keepBatches = keep; }
    // Check every batch's coordinates and indices (on by default; benchmarks turn it off).
    void CheckBatches(bool check) { _checkBatches = check; }

    // The frame being drawn (between BeginFrame and EndFrame) or, after EndFrame, the last one.
    const FrameRecord& Current() const { return _current; }
    const FrameRecord& LastFrame() const { return _last; }
    size_t FramesEnded() const { return _framesEnded; }
    size_t LiveTextures() const { return _textures.size(); }
    const TextureInfo* Find(TextureId id) const;

private:
    // Drawing into _frame (KeepPixels).
    void RasterTriangles(const DrawBatch& batch);
    void RasterLines(const DrawBatch& batch);
    void Blend(int x, int y, Color c, BlendMode mode);
    bool InClip(int x, int y) const;

    std::map<TextureId, TextureInfo> _textures;
    bool _keepPixels = false;
    Texture _frame;      // being drawn
    Texture _lastFrame;  // the last one ended
    std::optional<ScreenRect> _clip;
    TextureId _nextId = 1;
    FrameRecord _current;
    FrameRecord _last;
    size_t _framesEnded = 0;
    bool _keepBatches = false;
    bool _checkBatches = true;
};
