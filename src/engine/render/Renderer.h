// What the game draws with, and what each backend implements: textures held by the backend, and
// batches of coloured, textured geometry drawn in the order they are submitted. The SDL backend
// draws them into the window; the headless one records them so tests can count draw calls.
// Callers keep their geometry between frames and submit it again each frame; a batch is one
// draw call, so callers merge everything that shares a texture and a layer into one batch.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "engine/Color.h"
#include "engine/Ref.h"
#include "engine/Texture.h"
#include "engine/Vec.h"

// A texture held by the backend; 0 means none (plain white).
using TextureId = uint32_t;

enum class Primitive : uint8_t { Triangles, Lines };
enum class BlendMode : uint8_t { Alpha, Additive };
enum class TextureFilter : uint8_t { Nearest, Linear };

struct Vertex {
    Vec2 position;  // in the batch's own space, see DrawBatch::view
    Vec2 uv;        // 0..1, v = 0 at the texture's bottom row
    Color color;    // multiplies the texel
};

// Maps a batch's positions to physical screen pixels: screen = position * scale + offset
// (origin bottom-left, y up). The world camera and the UI canvas each give one per frame, so
// cached geometry need not change when the view moves.
struct ViewTransform {
    Vec2 scale{1, 1};
    Vec2 offset{0, 0};
};

struct ScreenRect {
    int x = 0, y = 0, width = 0, height = 0;  // physical pixels, origin bottom-left
};

struct DrawBatch {
    TextureId texture = 0;
    Primitive primitive = Primitive::Triangles;
    BlendMode blend = BlendMode::Alpha;
    const Vertex* vertices = nullptr;
    size_t vertexCount = 0;
    const uint32_t* indices = nullptr;  // triangles: 3 per triangle; lines: 2 per line
    size_t indexCount = 0;
    ViewTransform view;
    std::optional<ScreenRect> clip;  // scroll views clip their content
    // Not 0: the owner vouches that the vertices and indices behind these pointers hold what
    // they held the last time a batch came with this number, so a frame that compares itself
    // with the last one need not read them (the world's sprite batches, thousands of cells).
    uint64_t contentRevision = 0;
};

// A RefTarget, so that texture owners which may outlive the backend (atlases on scene objects
// destroyed at shutdown) can tell that their textures went with it.
class Renderer : public RefTarget {
public:
    ~Renderer() override = default;

    // Uploads `pixels`; the id stays valid until DestroyTexture. Returns 0 on failure (logged).
    virtual TextureId CreateTexture(const Texture& pixels, TextureFilter filter) = 0;
    // Replaces a texture's pixels (same size or not).
    virtual void UpdateTexture(TextureId id, const Texture& pixels) = 0;
    // Replaces the texels of a rectangle of a texture in place: `pixels` (its own width and
    // height) goes at column x, row y (row 0 = bottom). A rectangle that does not lie wholly
    // inside the texture changes nothing (logged). Cheap for a few texels: the board's texture
    // of one texel per cell takes every stitch this way.
    virtual void UpdateTextureRegion(TextureId id, int x, int y, const Texture& pixels) = 0;
    virtual void DestroyTexture(TextureId id) = 0;

    // Starts a frame of `widthPx` x `heightPx` cleared to `clear`.
    virtual void BeginFrame(int widthPx, int heightPx, Color clear) = 0;
    // Draws one batch now, over everything drawn before it this frame.
    virtual void Draw(const DrawBatch& batch) = 0;
    // Ends the frame (presents it in a window).
    virtual void EndFrame() = 0;
    // The last finished frame's pixels (row 0 = bottom), for screenshots; empty if unsupported.
    virtual std::optional<Texture> ReadFrame() = 0;

    // Counts texture creations, updates and removals, so that a frame whose batches are the
    // same as the last one's can still tell that a texture under them changed.
    uint64_t TextureRevision() const { return _textureRevision; }

protected:
    // Every backend calls it from CreateTexture, UpdateTexture and DestroyTexture.
    void NoteTextureChange() { _textureRevision += 1; }

private:
    uint64_t _textureRevision = 0;
};
