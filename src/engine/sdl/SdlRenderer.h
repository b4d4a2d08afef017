// The Renderer on SDL2's 2D renderer: textures become SDL textures, and every batch becomes
// one SDL_RenderGeometry call (lines as one-pixel quads snapped to the pixel grid, so grid lines
// stay crisp at any zoom). Positions arrive in batch space and leave in SDL's top-left pixel
// space through the batch's ViewTransform. It works the same with the GPU renderers and with the
// software renderer of the offscreen driver, where screenshots are taken. The SdlBackend owns it;
// it does not own the SDL_Renderer.
#pragma once

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/render/Renderer.h"

struct SDL_Renderer;
struct SDL_Texture;

class SdlRenderer final : public Renderer {
public:
    explicit SdlRenderer(SDL_Renderer* renderer);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    TextureId CreateTexture(const Texture& pixels, TextureFilter filter) override;
    void UpdateTexture(TextureId id, const Texture& pixels) override;
    void UpdateTextureRegion(TextureId id, int x, int y, const Texture& pixels) override;
    void DestroyTexture(TextureId id) override;
    void BeginFrame(int widthPx, int heightPx, Color clear) override;
    void Draw(const DrawBatch& batch) override;
    void EndFrame() override;
    // The last frame captured (see CaptureNextFrame); empty when none was.
    std::optional<Texture> ReadFrame() override;

    // Read the pixels of the next frame back before it is presented (screenshots).
    void CaptureNextFrame() { _captureNext = true; }
    // Draw calls made in the last finished frame.
    size_t LastFrameDrawCalls() const { return _lastDrawCalls; }
    // The renderer's output size in physical pixels.
    void OutputSize(int& width, int& height) const;

private:
    struct Entry {
        SDL_Texture* texture = nullptr;
        int width = 0;  // as uploaded (narrow textures are repeated, see Upload)
        int height = 0;
        int pictureWidth = 0;  // as the game made it
        int pictureHeight = 0;
    };
    struct GpuVertex {  // laid out as SDL_Vertex
        float x, y;
        uint8_t r, g, b, a;
        float u, v;
    };
    SDL_Texture* Upload(const Texture& pixels, SDL_Texture* reuse, int& width, int& height);
    void AppendLines(const DrawBatch& batch);

    SDL_Renderer* _renderer;
    std::unordered_map<TextureId, Entry> _textures;
    TextureId _nextId = 1;
    int _height = 0;  // output height of the frame being drawn
    int _maxTextureSide = 0;
    bool _software = false;
    std::vector<GpuVertex> _vertices;
    std::vector<int> _indices;
    std::optional<Texture> _captured;
    bool _captureNext = false;
    size_t _drawCalls = 0;
    size_t _lastDrawCalls = 0;
};
