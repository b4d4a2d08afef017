/*
 * Stands in for a graphics card: textures become entries in a map and each frame becomes a record
 * of counts. BeginFrame clears the current record, Draw adds each batch to it, and EndFrame copies
 * it to the last one. With pixel keeping on, the same calls also run a small software rasteriser:
 * Draw sets the clip and passes the batch to RasterLines or RasterTriangles, which test every
 * pixel with InClip before Blend writes it into `_frame`. EndFrame then copies that picture to the
 * one ReadFrame returns.
 */
#include "engine/headless/HeadlessRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"

namespace {

// The texels as colours, bottom row first, whichever form the texture holds them in (an atlas
// page comes as bytes): what the pixel mode samples.
std::vector<Color> ColorsOf(const Texture& pixels) {
    // Colours are returned as they are. A texture with neither form complete gives its empty
    // colour list, so PixelColor below only runs on a full byte buffer.
    if (!pixels.pixels.empty() || !pixels.HasPixels()) {
        return pixels.pixels;
    }
    std::vector<Color> colors;
    colors.reserve(static_cast<size_t>(pixels.width) * static_cast<size_t>(pixels.height));
    // Row by row from the bottom, so that texel (x, y) ends up at y * width + x, where the
    // rasteriser looks for it.
    for (int y = 0; y < pixels.height; ++y) {
        for (int x = 0; x < pixels.width; ++x) {
            colors.push_back(pixels.PixelColor(x, y));
        }
    }
    return colors;
}

}  // namespace

TextureId HeadlessRenderer::CreateTexture(const Texture& pixels, TextureFilter filter) {
    if (!pixels.HasPixels()) {
        Log::Warning(FormatText("Texture '{0}' has no usable pixels; not created", {pixels.name}));
        return 0;
    }
    // Ids count up from 1, because 0 is the failure result above and means "no texture" in a
    // batch. The 1 in the next line counts this creation as the first upload.
    TextureId id = _nextId++;
    _textures[id] = TextureInfo{pixels.width, pixels.height, filter, 1, 0, 0, {}};
    if (_keepPixels) {
        _textures[id].pixels = ColorsOf(pixels);
    }
    NoteTextureChange();
    return id;
}

void HeadlessRenderer::UpdateTexture(TextureId id, const Texture& pixels) {
    auto it = _textures.find(id);
    if (it == _textures.end()) {
        Log::Warning(FormatText("Texture {0} is not there to update", {std::to_string(id)}));
        return;
    }
    // An update may change the size; the id and the filter stay.
    it->second.width = pixels.width;
    it->second.height = pixels.height;
    it->second.uploads += 1;
    if (_keepPixels) {
        it->second.pixels = ColorsOf(pixels);
    }
    NoteTextureChange();
}

void HeadlessRenderer::UpdateTextureRegion(TextureId id, int x, int y, const Texture& pixels) {
    auto it = _textures.find(id);
    if (it == _textures.end()) {
        Log::Warning(FormatText("Texture {0} is not there to update", {std::to_string(id)}));
        return;
    }
    TextureInfo& info = it->second;
    // The region must lie wholly inside the texture and come as colours, since the copy below
    // reads `pixels`. One held as bytes fails the size comparison and is turned down here too.
    if (pixels.width <= 0 || pixels.height <= 0 || x < 0 || y < 0 ||
        x + pixels.width > info.width || y + pixels.height > info.height ||
        pixels.pixels.size() != static_cast<size_t>(pixels.width) * pixels.height) {
        Log::Warning(
            FormatText("A region of texture {0} outside it was not updated", {std::to_string(id)}));
        return;
    }
    info.regionUploads += 1;
    info.texelsUploaded += pixels.pixels.size();
    // A texture made without texels has nothing to copy into, so its upload is only counted.
    // Otherwise rows are copied one at a time, as the texture's rows are longer than the region's:
    // a region 3 wide and 2 high at (2, 1) in a texture 8 wide starts its rows at texels 10 and
    // 18.
    if (info.pixels.size() == static_cast<size_t>(info.width) * info.height) {
        for (int row = 0; row < pixels.height; ++row) {
            std::copy_n(&pixels.pixels[static_cast<size_t>(row * pixels.width)], pixels.width,
                        &info.pixels[static_cast<size_t>((y + row) * info.width + x)]);
        }
    }
    NoteTextureChange();
}

void HeadlessRenderer::DestroyTexture(TextureId id) {
    if (_textures.erase(id) > 0) {
        NoteTextureChange();
    }
}

const HeadlessRenderer::TextureInfo* HeadlessRenderer::Find(TextureId id) const {
    auto it = _textures.find(id);
    return it == _textures.end() ? nullptr : &it->second;
}

void HeadlessRenderer::BeginFrame(int widthPx, int heightPx, Color clear) {
    _current = {};
    _current.width = widthPx;
    _current.height = heightPx;
    _current.clear = clear;
    if (_keepPixels) {
        // Negative sizes become 0, giving an empty picture that Draw does not rasterise into.
        _frame.width = std::max(0, widthPx);
        _frame.height = std::max(0, heightPx);
        _frame.pixels.assign(static_cast<size_t>(_frame.width) * _frame.height, clear);
    }
}

void HeadlessRenderer::Draw(const DrawBatch& batch) {
    _current.drawCalls += 1;
    _current.vertices += batch.vertexCount;
    _current.indices += batch.indexCount;
    _current.textures.push_back(batch.texture);
    // Untextured batches are not checked, as their coordinates are never used to sample.
    if (_checkBatches && batch.texture != 0) {
        for (size_t i = 0; i < batch.vertexCount; ++i) {
            const Vec2& uv = batch.vertices[i].uv;
            if (uv.x < 0 || uv.x > 1 || uv.y < 0 || uv.y > 1) {
                _current.uvOutOfRange += 1;
            }
        }
    }
    // Bad indices are counted rather than refused; the rasterisers check again for themselves and
    // pass over the shapes that use them.
    for (size_t i = 0; _checkBatches && i < batch.indexCount; ++i) {
        if (batch.indices[i] >= batch.vertexCount) {
            _current.badIndices += 1;
        }
    }
    if (_keepPixels && _frame.width > 0 && _frame.height > 0) {
        // InClip reads the clip from this member, so it must be set before either rasteriser runs.
        // A batch without a clip clears the previous one's.
        _clip = batch.clip;
        if (batch.primitive == Primitive::Lines) {
            RasterLines(batch);
        } else {
            RasterTriangles(batch);
        }
    }
    if (_keepBatches) {
        RecordedBatch r;
        r.texture = batch.texture;
        r.primitive = batch.primitive;
        r.blend = batch.blend;
        r.vertexCount = batch.vertexCount;
        r.indexCount = batch.indexCount;
        r.view = batch.view;
        r.clip = batch.clip;
        // The batch only points at its geometry, so the record takes copies that stay valid when
        // the caller reuses its buffers.
        r.vertices.assign(batch.vertices, batch.vertices + batch.vertexCount);
        r.indices.assign(batch.indices, batch.indices + batch.indexCount);
        _current.batches.push_back(std::move(r));
    }
}

void HeadlessRenderer::EndFrame() {
    _last = _current;
    _framesEnded += 1;
    if (_keepPixels) {
        _lastFrame = _frame;
        _lastFrame.name = "frame";
    }
}

std::optional<Texture> HeadlessRenderer::ReadFrame() {
    // Between BeginFrame and EndFrame this still gives the previous finished picture. A width of 0
    // means no frame with pixels has ended yet.
    if (!_keepPixels || _lastFrame.width <= 0) {
        return std::nullopt;
    }
    return _lastFrame;
}

// The frame's bounds come first because Blend indexes the picture without a check of its own. The
// clip's right and top edges are exclusive: x = 10 with width 5 admits columns 10 to 14.
bool HeadlessRenderer::InClip(int x, int y) const {
    if (x < 0 || y < 0 || x >= _frame.width || y >= _frame.height) {
        return false;
    }
    return !_clip || (x >= _clip->x && y >= _clip->y && x < _clip->x + _clip->width &&
                      y < _clip->y + _clip->height);
}

// Additive light stops at 1 and leaves the stored alpha alone. Alpha blending mixes by coverage:
// white at alpha 0.25 over opaque black gives 0.25 grey, and the alpha stays 0.25 + 1 * 0.75 = 1.
void HeadlessRenderer::Blend(int x, int y, Color c, BlendMode mode) {
    Color& d = _frame.pixels[static_cast<size_t>(y * _frame.width + x)];
    const float a = std::clamp(c.a, 0.0f, 1.0f);
    if (mode == BlendMode::Additive) {
        d.r = std::min(1.0f, d.r + c.r * a);
        d.g = std::min(1.0f, d.g + c.g * a);
        d.b = std::min(1.0f, d.b + c.b * a);
    } else {
        d.r = c.r * a + d.r * (1 - a);
        d.g = c.g * a + d.g * (1 - a);
        d.b = c.b * a + d.b * (1 - a);
        d.a = a + d.a * (1 - a);
    }
}

void HeadlessRenderer::RasterTriangles(const DrawBatch& batch) {
    const TextureInfo* texture = batch.texture != 0 ? Find(batch.texture) : nullptr;
    // Without a full set of texels, or with an unknown id, the triangle is drawn in its vertex
    // colours alone. Comparing the count with the size also keeps the texel index below in range.
    const bool sampled = texture != nullptr &&
                         texture->pixels.size() == static_cast<size_t>(texture->width) *
                                                       static_cast<size_t>(texture->height) &&
                         !texture->pixels.empty();
    auto screen = [&](const Vertex& v) {
        return Vec2{v.position.x * batch.view.scale.x + batch.view.offset.x,
                    v.position.y * batch.view.scale.y + batch.view.offset.y};
    };
    // Three indices make a triangle; one or two left over at the end are ignored.
    for (size_t i = 0; i + 2 < batch.indexCount; i += 3) {
        const uint32_t ia = batch.indices[i], ib = batch.indices[i + 1], ic = batch.indices[i + 2];
        if (ia >= batch.vertexCount || ib >= batch.vertexCount || ic >= batch.vertexCount) {
            continue;
        }
        const Vertex& va = batch.vertices[ia];
        const Vertex& vb = batch.vertices[ib];
        const Vertex& vc = batch.vertices[ic];
        const Vec2 a = screen(va), b = screen(vb), c = screen(vc);
        // Twice the signed area; its sign tells the winding. A flat triangle covers nothing, and a
        // non-finite one has no bounds that could be turned into pixel numbers.
        const float area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
        if (area == 0 || !std::isfinite(area)) {
            continue;
        }
        // The bounding box is cut to the frame, so a shape mostly off screen costs only its
        // visible part. Rounding outwards may take in extra pixels, which the edge tests reject.
        const int x0 = std::max(0, static_cast<int>(std::floor(std::min({a.x, b.x, c.x}))));
        const int x1 =
            std::min(_frame.width - 1, static_cast<int>(std::ceil(std::max({a.x, b.x, c.x}))));
        const int y0 = std::max(0, static_cast<int>(std::floor(std::min({a.y, b.y, c.y}))));
        const int y1 =
            std::min(_frame.height - 1, static_cast<int>(std::ceil(std::max({a.y, b.y, c.y}))));
        // Edge functions, signed so that inside is positive whatever the winding; a pixel centre
        // on an edge belongs to the triangle on its left or top side only (no pixel twice).
        const float sign = area > 0 ? 1.0f : -1.0f;
        auto edge = [&](Vec2 p, Vec2 q, float px, float py) {
            return sign * ((q.x - p.x) * (py - p.y) - (q.y - p.y) * (px - p.x));
        };
        // Two triangles on either side of a shared edge walk it in opposite directions once `sign`
        // is applied, so this holds for exactly one of them. Without it, pixel centres on a quad's
        // diagonal would blend twice and show as a seam in translucent shapes.
        auto owns = [&](Vec2 p, Vec2 q) {
            const float dx = (q.x - p.x) * sign, dy = (q.y - p.y) * sign;
            return dy < 0 || (dy == 0 && dx > 0);
        };
        const bool ownA = owns(b, c), ownB = owns(c, a), ownC = owns(a, b);
        for (int y = y0; y <= y1; ++y) {
            const float py = static_cast<float>(y) + 0.5f;
            for (int x = x0; x <= x1; ++x) {
                const float px = static_cast<float>(x) + 0.5f;
                // Each value grows with the distance from one side, so `wa`, measured from side
                // bc, is the weight of corner a. Divided by their sum the three add up to 1 and
                // mix the corners' colours and coordinates.
                const float wa = edge(b, c, px, py);
                const float wb = edge(c, a, px, py);
                const float wc = edge(a, b, px, py);
                if (wa < 0 || wb < 0 || wc < 0 || (wa == 0 && !ownA) || (wb == 0 && !ownB) ||
                    (wc == 0 && !ownC) || !InClip(x, y)) {
                    continue;
                }
                const float sum = wa + wb + wc;
                const float ka = wa / sum, kb = wb / sum, kc = wc / sum;
                Color color{va.color.r * ka + vb.color.r * kb + vc.color.r * kc,
                            va.color.g * ka + vb.color.g * kb + vc.color.g * kc,
                            va.color.b * ka + vb.color.b * kb + vc.color.b * kc,
                            va.color.a * ka + vb.color.a * kb + vc.color.a * kc};
                if (sampled) {
                    const float u =
                        std::clamp(va.uv.x * ka + vb.uv.x * kb + vc.uv.x * kc, 0.0f, 1.0f);
                    const float v =
                        std::clamp(va.uv.y * ka + vb.uv.y * kb + vc.uv.y * kc, 0.0f, 1.0f);
                    // Nearest texel: in a texture 4 wide, u = 0.5 picks column 2. At u = 1 the
                    // product is 4, one past the end, hence the limit to width - 1. Rows work the
                    // same way, with v = 0 at the bottom.
                    const int tx =
                        std::min(texture->width - 1,
                                 static_cast<int>(u * static_cast<float>(texture->width)));
                    const int ty =
                        std::min(texture->height - 1,
                                 static_cast<int>(v * static_cast<float>(texture->height)));
                    const Color& t = texture->pixels[static_cast<size_t>(ty * texture->width + tx)];
                    color = {color.r * t.r, color.g * t.g, color.b * t.b, color.a * t.a};
                }
                Blend(x, y, color, batch.blend);
            }
        }
    }
}

void HeadlessRenderer::RasterLines(const DrawBatch& batch) {
    // As the SDL renderer draws them: a horizontal line fills the pixel row it lies in from
    // column to column, a vertical one likewise; others step along their longer side.
    auto screen = [&](const Vertex& v) {
        return Vec2{v.position.x * batch.view.scale.x + batch.view.offset.x,
                    v.position.y * batch.view.scale.y + batch.view.offset.y};
    };
    for (size_t i = 0; i + 1 < batch.indexCount; i += 2) {
        const uint32_t ia = batch.indices[i], ib = batch.indices[i + 1];
        if (ia >= batch.vertexCount || ib >= batch.vertexCount) {
            continue;
        }
        const Vec2 a = screen(batch.vertices[ia]), b = screen(batch.vertices[ib]);
        // The whole line takes its first vertex's colour; the second one's is not blended in.
        const Color color = batch.vertices[ia].color;
        if (std::abs(a.y - b.y) < 1e-3f) {
            const int row = static_cast<int>(std::floor(a.y));
            // The end column is exclusive, so lines that meet end to end do not draw the joint
            // twice: from 2.4 to 5.6 rounds to 2 and 6 and fills columns 2 to 5. Ends that round
            // to the same column draw nothing.
            const int from = static_cast<int>(std::round(std::min(a.x, b.x)));
            const int to = static_cast<int>(std::round(std::max(a.x, b.x)));
            for (int x = std::max(0, from); x < std::min(to, _frame.width); ++x) {
                if (InClip(x, row)) {
                    Blend(x, row, color, batch.blend);
                }
            }
        } else if (std::abs(a.x - b.x) < 1e-3f) {
            const int column = static_cast<int>(std::floor(a.x));
            const int from = static_cast<int>(std::round(std::min(a.y, b.y)));
            const int to = static_cast<int>(std::round(std::max(a.y, b.y)));
            for (int y = std::max(0, from); y < std::min(to, _frame.height); ++y) {
                if (InClip(column, y)) {
                    Blend(column, y, color, batch.blend);
                }
            }
        } else {
            // One sample for each pixel of the longer side, taken mid-step: (0, 0) to (4, 2) has 4
            // steps and fills (0, 0), (1, 0), (2, 1) and (3, 1). The cap on `k` bounds the work
            // for an enormous line.
            const float steps = std::ceil(std::max(std::abs(b.x - a.x), std::abs(b.y - a.y)));
            for (float k = 0; k < steps && k < 100000; k += 1) {
                const float t = (k + 0.5f) / steps;
                const int x = static_cast<int>(std::floor(a.x + (b.x - a.x) * t));
                const int y = static_cast<int>(std::floor(a.y + (b.y - a.y) * t));
                if (InClip(x, y)) {
                    Blend(x, y, color, batch.blend);
                }
            }
        }
    }
}
