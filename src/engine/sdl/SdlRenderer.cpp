/*
 * Draws the engine's batches through SDL_RenderGeometry and keeps the SDL textures they refer to
 * by id. The engine counts y upwards and SDL downwards, so positions, clip rectangles, texture
 * rows and captured frames are all flipped here. A frame runs BeginFrame, any number of Draw
 * calls, then EndFrame: BeginFrame fixes the output height that the flips in Draw use, and
 * EndFrame presents. Draw reuses one vertex and one index buffer, refilled for each batch, and
 * turns lines into thin quads.
 */
#include "engine/sdl/SdlRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "engine/Log.h"

// Two position floats, four colour bytes and two texture coordinate floats make 8 + 4 + 8 = 20
// bytes. Draw hands GpuVertex data to SDL through a reinterpret_cast, so a change to the fields or
// their order would make SDL misread the vertices.
static_assert(sizeof(SDL_Vertex) == 20, "SdlRenderer::GpuVertex mirrors SDL_Vertex");

namespace {

uint8_t ToByte(float channel) {
    return Color::ToByte(channel);
}

// Any mode other than Additive is drawn with plain alpha blending.
SDL_BlendMode ToSdl(BlendMode mode) {
    return mode == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
}

// `pixels` as SDL takes them: RGBA bytes, top row first, each texel repeated repeatX times
// across and repeatY times down.
std::vector<uint8_t> SdlBytes(const Texture& pixels, int repeatX, int repeatY) {
    const int width = pixels.width * repeatX;
    const int height = pixels.height * repeatY;
    std::vector<uint8_t> bytes(static_cast<size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        // SDL's first row is the top one; ours is the bottom one.
        uint8_t* row = bytes.data() + static_cast<size_t>(height - 1 - y) * width * 4;
        for (int x = 0; x < width; ++x) {
            // Integer division does the repeating: with width 1 and repeatX 4, columns 0 to 3 all
            // read texel 0.
            const Color c = pixels.PixelColor(x / repeatX, y / repeatY);
            row[x * 4 + 0] = ToByte(c.r);
            row[x * 4 + 1] = ToByte(c.g);
            row[x * 4 + 2] = ToByte(c.b);
            row[x * 4 + 3] = ToByte(c.a);
        }
    }
    return bytes;
}

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer) : _renderer(renderer) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) == 0) {
        // One limit serves both directions, so the smaller of the two is kept. Upload compares
        // width and height with it.
        _maxTextureSide = std::min(info.max_texture_width, info.max_texture_height);
        _software = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
        if (_maxTextureSide <= 0) {
            _maxTextureSide = 16384;  // the software renderer names no limit; keep one anyway
        }
        Log::Info(FormatText("Renderer: {0}", {info.name}));
    }
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
}

// Has to run while the SDL_Renderer still exists, because destroying that renderer frees its
// textures as well. The renderer itself is not destroyed here.
SdlRenderer::~SdlRenderer() {
    for (auto& [id, entry] : _textures) {
        SDL_DestroyTexture(entry.texture);
    }
}

// Sets both sizes to 0 when SDL cannot tell them; BeginFrame and EndFrame test for that.
void SdlRenderer::OutputSize(int& width, int& height) const {
    if (SDL_GetRendererOutputSize(_renderer, &width, &height) != 0) {
        width = height = 0;
    }
}

// Returns the texture now holding the pixels: `reuse` if its size fits, otherwise a new one, in
// which case `reuse` has been destroyed and the caller must store the result. On null nothing has
// changed: `reuse` is still valid and width and height keep their old values.
SDL_Texture* SdlRenderer::Upload(const Texture& pixels, SDL_Texture* reuse, int& width,
                                 int& height) {
    if (!pixels.HasPixels()) {
        Log::Warning(FormatText("Texture '{0}' has no usable pixels", {pixels.name}));
        return nullptr;
    }
    if (_maxTextureSide > 0 &&
        (pixels.width > _maxTextureSide || pixels.height > _maxTextureSide)) {
        Log::Warning(FormatText("Texture '{0}' is {1} x {2}; this renderer takes at most {3}",
                                {pixels.name, std::to_string(pixels.width),
                                 std::to_string(pixels.height), std::to_string(_maxTextureSide)}));
        return nullptr;
    }
    // SDL's software triangles sample textures narrower than 3 pixels wrongly (all one texel,
    // or nothing); such textures are uploaded repeated pixel by pixel, which draws the same.
    int repeatX = 1, repeatY = 1;
    if (_software) {
        // Rounds 4 / width up, so the upload becomes 4 texels wide: width 1 gives 4 repeats, width
        // 2 gives (4 + 1) / 2 = 2. The height works the same way.
        repeatX = pixels.width < 3 ? (4 + pixels.width - 1) / pixels.width : 1;
        repeatY = pixels.height < 3 ? (4 + pixels.height - 1) / pixels.height : 1;
    }
    int uploadWidth = pixels.width * repeatX;
    int uploadHeight = pixels.height * repeatY;
    SDL_Texture* texture = reuse;
    if (texture == nullptr || width != uploadWidth || height != uploadHeight) {
        texture = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                    uploadWidth, uploadHeight);
        if (texture == nullptr) {
            Log::Warning(FormatText("Texture '{0}' could not be created: {1}",
                                    {pixels.name, SDL_GetError()}));
            return nullptr;
        }
        // The old texture goes only after the new one exists, so a failed creation leaves the
        // caller with its old picture.
        if (reuse) {
            SDL_DestroyTexture(reuse);
        }
    }
    width = uploadWidth;
    height = uploadHeight;
    // The direct path needs the source to have exactly the uploaded size. With repeats, SDL would
    // read rows of width * 4 bytes from a smaller buffer, so those textures go through SdlBytes.
    if (pixels.pixels.empty() && repeatX == 1 && repeatY == 1) {
        // Bytes already in SDL's order.
        SDL_UpdateTexture(texture, nullptr, pixels.rgba.data(), width * 4);
        return texture;
    }
    // The copy lives only for the upload: nothing reads it again.
    const std::vector<uint8_t> bytes = SdlBytes(pixels, repeatX, repeatY);
    SDL_UpdateTexture(texture, nullptr, bytes.data(), width * 4);
    return texture;
}

// Returns 0 on failure, which Draw takes as "no texture". Ids count upwards and are not handed out
// again after DestroyTexture, so a stale id does not reach a newer texture.
TextureId SdlRenderer::CreateTexture(const Texture& pixels, TextureFilter filter) {
    Entry entry;
    entry.texture = Upload(pixels, nullptr, entry.width, entry.height);
    if (entry.texture == nullptr) {
        return 0;
    }
    // The picture size is kept beside the uploaded size, since the two differ for repeated
    // textures: a 1 x 8 picture on the software renderer is stored as 4 x 8. UpdateTextureRegion
    // checks bounds against the first and derives the repeats from both.
    entry.pictureWidth = pixels.width;
    entry.pictureHeight = pixels.height;
    SDL_SetTextureScaleMode(entry.texture, filter == TextureFilter::Nearest ? SDL_ScaleModeNearest
                                                                            : SDL_ScaleModeLinear);
    SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
    TextureId id = _nextId++;
    _textures[id] = entry;
    NoteTextureChange();
    return id;
}

void SdlRenderer::UpdateTexture(TextureId id, const Texture& pixels) {
    auto it = _textures.find(id);
    if (it == _textures.end()) {
        Log::Warning(FormatText("Texture {0} is not there to update", {std::to_string(id)}));
        return;
    }
    SDL_ScaleMode mode = SDL_ScaleModeLinear;
    // Read before Upload, which may destroy this texture; a replacement does not inherit its
    // filter, so the mode is set again below.
    SDL_GetTextureScaleMode(it->second.texture, &mode);
    SDL_Texture* texture = Upload(pixels, it->second.texture, it->second.width, it->second.height);
    if (texture == nullptr) {
        return;  // the old pixels stay
    }
    SDL_SetTextureScaleMode(texture, mode);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    it->second.texture = texture;
    it->second.pictureWidth = pixels.width;
    it->second.pictureHeight = pixels.height;
    NoteTextureChange();
}

void SdlRenderer::UpdateTextureRegion(TextureId id, int x, int y, const Texture& pixels) {
    auto it = _textures.find(id);
    if (it == _textures.end()) {
        Log::Warning(FormatText("Texture {0} is not there to update", {std::to_string(id)}));
        return;
    }
    const Entry& entry = it->second;
    // Bounds are in picture texels, with y counted from the bottom. A region that sticks out is
    // refused whole, not cut to fit.
    if (pixels.width <= 0 || pixels.height <= 0 || x < 0 || y < 0 ||
        x + pixels.width > entry.pictureWidth || y + pixels.height > entry.pictureHeight ||
        !pixels.HasPixels()) {
        Log::Warning(
            FormatText("A region of texture {0} outside it was not updated", {std::to_string(id)}));
        return;
    }
    // A narrow texture was uploaded repeated; its region is repeated the same way.
    const int repeatX = entry.pictureWidth > 0 ? entry.width / entry.pictureWidth : 1;
    const int repeatY = entry.pictureHeight > 0 ? entry.height / entry.pictureHeight : 1;
    const int width = pixels.width * repeatX;
    const int height = pixels.height * repeatY;
    // A region is a few cells: its bytes are made here and not kept.
    const std::vector<uint8_t> bytes = SdlBytes(pixels, repeatX, repeatY);
    // SDL's rows run from the top: the region's top row sits this far below the texture's top.
    const SDL_Rect rect{x * repeatX, entry.height - (y + pixels.height) * repeatY, width, height};
    // For a texture 64 high without repeats, a region at y 10 with height 8 lands at SDL row 64 -
    // 18 = 46.
    SDL_UpdateTexture(entry.texture, &rect, bytes.data(), width * 4);
    NoteTextureChange();
}

void SdlRenderer::DestroyTexture(TextureId id) {
    auto it = _textures.find(id);
    if (it != _textures.end()) {
        SDL_DestroyTexture(it->second.texture);
        _textures.erase(it);
        NoteTextureChange();
    }
}

// Must come before the frame's Draw calls, which flip y with the height stored here.
void SdlRenderer::BeginFrame(int widthPx, int heightPx, Color clear) {
    int w = 0, h = 0;
    OutputSize(w, h);
    // The output is what SDL draws to; the caller's size is what it laid out for, normally the
    // same. The y flip must use the real output height.
    _height = h > 0 ? h : heightPx;
    (void)widthPx;
    SDL_RenderSetClipRect(_renderer, nullptr);
    SDL_SetRenderDrawColor(_renderer, ToByte(clear.r), ToByte(clear.g), ToByte(clear.b),
                           ToByte(clear.a));
    SDL_RenderClear(_renderer);
    _drawCalls = 0;
}

// Adds a quad of two triangles for each pair of indices, because SDL_RenderGeometry draws nothing
// but triangles. It appends to the buffers, so Draw clears them first. An odd last index is
// ignored, and a pair with an index out of range is skipped.
void SdlRenderer::AppendLines(const DrawBatch& batch) {
    auto screen = [&](const Vertex& v) {
        return Vec2{v.position.x * batch.view.scale.x + batch.view.offset.x,
                    v.position.y * batch.view.scale.y + batch.view.offset.y};
    };
    auto color = [](const Vertex& v) {
        return std::array<uint8_t, 4>{ToByte(v.color.r), ToByte(v.color.g), ToByte(v.color.b),
                                      ToByte(v.color.a)};
    };
    const auto H = static_cast<float>(_height);
    for (size_t i = 0; i + 1 < batch.indexCount; i += 2) {
        uint32_t ia = batch.indices[i], ib = batch.indices[i + 1];
        if (ia >= batch.vertexCount || ib >= batch.vertexCount) {
            continue;
        }
        const Vertex& va = batch.vertices[ia];
        const Vertex& vb = batch.vertices[ib];
        Vec2 a = screen(va), b = screen(vb);
        auto ca = color(va), cb = color(vb);
        // Corners in bottom-up pixel space, then flipped for SDL.
        Vec2 corners[4];
        // Snapping to whole pixels keeps such lines one pixel thick and sharp. From (2.3, 10.4) to
        // (7.6, 10.4) the quad covers x 2 to 8 and y 10 to 11.
        if (std::abs(a.y - b.y) < 1e-3f) {
            // Horizontal: exactly the pixel row the line lies in, from column to column.
            float row = std::floor(a.y);
            float x0 = std::round(std::min(a.x, b.x)), x1 = std::round(std::max(a.x, b.x));
            corners[0] = {x0, row};
            corners[1] = {x1, row};
            corners[2] = {x1, row + 1};
            corners[3] = {x0, row + 1};
        } else if (std::abs(a.x - b.x) < 1e-3f) {
            float column = std::floor(a.x);
            float y0 = std::round(std::min(a.y, b.y)), y1 = std::round(std::max(a.y, b.y));
            corners[0] = {column, y0};
            corners[1] = {column + 1, y0};
            corners[2] = {column + 1, y1};
            corners[3] = {column, y1};
        } else {
            // Any other direction: a quad one pixel wide along the segment.
            float dx = b.x - a.x, dy = b.y - a.y;
            // Cannot be zero: a segment with both differences below 1e-3 was taken by the first
            // branch.
            float len = std::sqrt(dx * dx + dy * dy);
            // Half a pixel along the normal, applied to both sides. For dx 3 and dy 4, len is 5
            // and the offset is (-0.4, 0.3), giving a total width of 1.
            float nx = -dy / len * 0.5f, ny = dx / len * 0.5f;
            corners[0] = {a.x + nx, a.y + ny};
            corners[1] = {b.x + nx, b.y + ny};
            corners[2] = {b.x - nx, b.y - ny};
            corners[3] = {a.x - nx, a.y - ny};
        }
        // Rounding can close a quad: x from 2.1 to 2.4 becomes 2 to 2.
        if (corners[0].x == corners[2].x || corners[0].y == corners[2].y) {
            continue;  // a segment shorter than half a pixel
        }
        // Indices count from the start of the whole buffer, so the second segment's quad uses 4,
        // 5, 6, 4, 6, 7.
        int base = static_cast<int>(_vertices.size());
        // The first two corners take the start's colour, the last two the end's, for the
        // axis-aligned cases where corner 1 and 2 sit at the end.
        const std::array<uint8_t, 4>* colors[4] = {&ca, &cb, &cb, &ca};
        for (int k = 0; k < 4; ++k) {
            const auto& c = *colors[k];
            _vertices.push_back({corners[k].x, H - corners[k].y, c[0], c[1], c[2], c[3], 0, 0});
        }
        for (int k : {0, 1, 2, 0, 2, 3}) {
            _indices.push_back(base + k);
        }
    }
}

// Converts one batch and submits it in a single SDL call. A texture id that is not found draws
// like id 0, in vertex colours alone.
void SdlRenderer::Draw(const DrawBatch& batch) {
    if (batch.vertexCount == 0 || batch.indexCount == 0) {
        return;
    }
    SDL_Texture* texture = nullptr;
    if (batch.texture != 0) {
        auto it = _textures.find(batch.texture);
        if (it != _textures.end()) {
            texture = it->second.texture;
        }
    }
    _vertices.clear();
    _indices.clear();
    const auto H = static_cast<float>(_height);
    if (batch.primitive == Primitive::Lines) {
        texture = nullptr;
        AppendLines(batch);
    } else {
        _vertices.resize(batch.vertexCount);
        const ViewTransform& view = batch.view;
        for (size_t i = 0; i < batch.vertexCount; ++i) {
            const Vertex& v = batch.vertices[i];
            GpuVertex& g = _vertices[i];
            g.x = v.position.x * view.scale.x + view.offset.x;
            // The view scales, then shifts, and the flip comes last: y 20 with scale 2 and offset
            // 10 is 50 from the bottom, so with _height 80 it becomes 30.
            g.y = H - (v.position.y * view.scale.y + view.offset.y);
            g.r = ToByte(v.color.r);
            g.g = ToByte(v.color.g);
            g.b = ToByte(v.color.b);
            g.a = ToByte(v.color.a);
            // SDL's v runs down from the top row; clamp, since SDL refuses anything outside 0..1.
            g.u = std::clamp(v.uv.x, 0.0f, 1.0f);
            g.v = 1.0f - std::clamp(v.uv.y, 0.0f, 1.0f);
        }
        _indices.resize(batch.indexCount);
        for (size_t i = 0; i < batch.indexCount; ++i) {
            uint32_t index = batch.indices[i];
            // SDL rejects the whole call if one index is out of range, so such an index is pointed
            // at vertex 0.
            _indices[i] = index < batch.vertexCount ? static_cast<int>(index) : 0;
        }
    }
    // Lines may all have been skipped. Leaving before the clip is set means there is nothing to
    // undo.
    if (_indices.empty()) {
        return;
    }
    if (batch.clip) {
        const ScreenRect& c = *batch.clip;
        // The rectangle's top edge becomes SDL's y: with _height 1080, y 100 and height 200 it is
        // 780.
        SDL_Rect rect{c.x, _height - (c.y + c.height), c.width, c.height};
        SDL_RenderSetClipRect(_renderer, &rect);
    }
    // SDL takes the blend mode from the texture when there is one and from the renderer otherwise.
    // Setting it for each batch keeps an additive batch from affecting the next.
    if (texture) {
        SDL_SetTextureBlendMode(texture, ToSdl(batch.blend));
    } else {
        SDL_SetRenderDrawBlendMode(_renderer, ToSdl(batch.blend));
    }
    if (SDL_RenderGeometry(_renderer, texture,
                           reinterpret_cast<const SDL_Vertex*>(_vertices.data()),
                           static_cast<int>(_vertices.size()), _indices.data(),
                           static_cast<int>(_indices.size())) != 0) {
        // Static, so a failure that repeats every frame is logged once per run.
        static bool reported = false;
        if (!reported) {
            reported = true;
            Log::Error(FormatText("Drawing failed: {0}", {SDL_GetError()}));
        }
    }
    if (batch.clip) {
        SDL_RenderSetClipRect(_renderer, nullptr);
    }
    _drawCalls += 1;
}

void SdlRenderer::EndFrame() {
    if (_captureNext) {
        // Cleared before the attempt, so a failed read is not retried on the next frame, and an
        // earlier capture stays in place.
        _captureNext = false;
        int w = 0, h = 0;
        OutputSize(w, h);
        std::vector<uint8_t> bytes(static_cast<size_t>(w) * h * 4);
        if (w > 0 && h > 0 &&
            SDL_RenderReadPixels(_renderer, nullptr, SDL_PIXELFORMAT_RGBA32, bytes.data(), w * 4) ==
                0) {
            Texture frame;
            frame.name = "frame";
            frame.width = w;
            frame.height = h;
            frame.pixels.resize(static_cast<size_t>(w) * h);
            for (int y = 0; y < h; ++y) {
                // SDL's last row becomes the picture's row 0, and alpha is set to 255 so the
                // capture is opaque.
                const uint8_t* row = bytes.data() + static_cast<size_t>(h - 1 - y) * w * 4;
                for (int x = 0; x < w; ++x) {
                    const uint8_t* p = row + x * 4;
                    frame.pixels[static_cast<size_t>(y) * w + x] =
                        Color::FromBytes(p[0], p[1], p[2], 255);
                    (void)p[3];
                }
            }
            _captured = std::move(frame);
        } else {
            Log::Warning(FormatText("The frame could not be read back: {0}", {SDL_GetError()}));
        }
    }
    // Comes after the capture, since SDL does not keep the back buffer's contents valid once it is
    // presented.
    SDL_RenderPresent(_renderer);
    _lastDrawCalls = _drawCalls;
}

// Hands out a copy and leaves the capture in place, so repeated calls give the same frame until
// EndFrame stores another.
std::optional<Texture> SdlRenderer::ReadFrame() {
    return _captured;
}
