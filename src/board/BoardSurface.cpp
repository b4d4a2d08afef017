/*
 * Draws the whole board without an object per cell, in one of two ways chosen by the size of a
 * cell on screen: a single quad with a texture of one texel per cell, or chunks of cell and label
 * quads with grid lines over them. Cell changes go into the texel arrays at once, and into a
 * chunk's vertices only if that chunk is built. Refresh brings placement, texture and running
 * animations up to date and must come before Submit, which builds the chunks in view and draws.
 * Rewritten vertices take the next number of the shared _revision counter, passed on as the
 * batch's contentRevision; generation counters mark label and grid colours that chunks still have
 * to take over.
 */
#include "board/BoardSurface.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "board/BoardSurfaceQuads.h"
#include "board/GridMesh.h"
#include "board/LabelContrast.h"
#include "board/PixelCross.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/render/Renderer.h"
#include "engine/render/WorldRenderer.h"

using namespace board_surface;

// Built chunks hold quads sorted by sprite texture, so new sprites make them useless; Submit
// builds the ones in view again.
void BoardSurface::Wire(Wiring wiring) {
    _square = std::move(wiring.square);
    _cross = std::move(wiring.cross);
    _gridColor = wiring.gridColor;
    _grid = wiring.grid;
    CollectTextures();
    DropChunks();
}

// Keeps only the pointer, so the board must outlive its use here or be replaced first; null
// empties the surface. Marked looks and running animations belong to the old board's cells and are
// cleared, while the label sprites stay.
void BoardSurface::SetBoard(const Board* board) {
    _board = board;
    _unstitched.clear();
    _labelFade.clear();
    _greyOfPalette.clear();
    _dirtyTexels.clear();
    _settling.clear();
    const int w = board ? board->Width() : 0;
    const int h = board ? board->Height() : 0;
    if (board) {
        for (const Color& c : board->Palette()) {
            const float v = PixelCross::GrayValue(c);
            _greyOfPalette.push_back({v, v, v, 1});
        }
    }
    // Rounds up, so a last partial chunk is counted: if CHUNK were 16, 33 cells would take (33 +
    // 15) / 16 = 3 chunks.
    _chunksX = (w + CHUNK - 1) / CHUNK;
    _chunksY = (h + CHUNK - 1) / CHUNK;
    _chunks.clear();
    _chunks.resize(static_cast<size_t>(_chunksX) * static_cast<size_t>(_chunksY));

    _texels.name = "board";
    _texels.width = w;
    _texels.height = h;
    // A texel that no cell maps to stays transparent.
    _texels.pixels.assign(static_cast<size_t>(w) * static_cast<size_t>(h), Color{0, 0, 0, 0});
    _thumbnail = _texels;
    _thumbnail.name = "board-thumbnail";
    if (board) {
        for (int cell = 0; cell < board->CellCount(); ++cell) {
            const auto at = static_cast<size_t>(board->CellY(cell) * w + board->CellX(cell));
            _texels.pixels[at] = TexelOf(cell);
            // The thumbnail knows only stitched colour and grey; warnings and marked looks appear
            // in _texels alone.
            _thumbnail.pixels[at] = board->IsStitched(cell) ? board->ColorOf(cell) : GreyOf(cell);
        }
    }
    _allTexelsDirty = true;
    _textureQuadRevision = ++_revision;
    // Makes the next Refresh treat the board as moved even if its placement is the same as before.
    _placed = false;
}

// Lists each texture once; LayerOf gives the list's size when the texture is not in it. Sprites
// that share a texture therefore share a layer, which saves draw calls.
void BoardSurface::CollectTextures() {
    _imageTextures.clear();
    _labelTextures.clear();
    for (const SpritePtr& s : {_square, _cross}) {
        if (s && LayerOf(_imageTextures, s->texture) == _imageTextures.size()) {
            _imageTextures.push_back(s->texture);
        }
    }
    for (const SpritePtr& s : _labels) {
        if (s && LayerOf(_labelTextures, s->texture) == _labelTextures.size()) {
            _labelTextures.push_back(s->texture);
        }
    }
}

// Resets chunks to unbuilt and frees their vertices but keeps their number, which only SetBoard
// changes.
void BoardSurface::DropChunks() {
    for (Chunk& chunk : _chunks) {
        chunk = Chunk{};
    }
}

void BoardSurface::SetLabelSprites(std::vector<SpritePtr> byPaletteIndex) {
    _labels = std::move(byPaletteIndex);
    CollectTextures();
    DropChunks();
}

void BoardSurface::SetLabelSprite(int paletteIndex, const SpritePtr& sprite) {
    if (paletteIndex < 0) {
        return;
    }
    const auto k = static_cast<size_t>(paletteIndex);
    // Setting the same sprite again must stay cheap, since any real change drops every chunk.
    if (k < _labels.size() && _labels[k] == sprite) {
        return;
    }
    if (k >= _labels.size()) {
        // The gap is filled with null sprites: index 5 on a list of 3 makes it 6 long, with 3 and
        // 4 empty.
        _labels.resize(k + 1);
    }
    _labels[k] = sprite;
    CollectTextures();
    DropChunks();
}

// An index out of range gives a reference to a shared null sprite. A reference into the list does
// not survive a later change of the label sprites, so copy the pointer to keep it.
const SpritePtr& BoardSurface::LabelSprite(int paletteIndex) const {
    static const SpritePtr none;
    return paletteIndex >= 0 && static_cast<size_t>(paletteIndex) < _labels.size()
               ? _labels[static_cast<size_t>(paletteIndex)]
               : none;
}

// Only stored here; Submit compares the resulting alpha with the drawn one and marks the chunks
// when it differs.
void BoardSurface::SetLabelAlpha(float alpha) {
    _labelAlpha = alpha;
}

void BoardSurface::SetGridHighContrast(bool on) {
    if (on != _highContrast) {
        _highContrast = on;
        _gridGeneration += 1;
    }
}

// The grid fades together with the labels: its alpha is the labels' drawn alpha, and the alpha of
// the wired grid colour is not used. High contrast raises it by a gain, capped at 1.
Color BoardSurface::GridDrawn() const {
    Color drawn = _gridColor;
    drawn.a = _drawnAlpha;
    if (_highContrast) {
        drawn = GridMesh::HIGH_CONTRAST_COLOR;
        drawn.a = std::min(1.0f, _drawnAlpha * GridMesh::HIGH_CONTRAST_GAIN);
    }
    return drawn;
}

Color BoardSurface::GreyOf(int cell) const {
    return _greyOfPalette[static_cast<size_t>(_board->PaletteIndexOf(cell))];
}

// An empty _unstitched means that no cell was ever marked on this board, so the arrays cost
// nothing until the first mark.
Color BoardSurface::UnstitchedColor(int cell) const {
    if (!_unstitched.empty()) {
        return _unstitched[static_cast<size_t>(cell)];
    }
    return GreyOf(cell);
}

float BoardSurface::LabelFade(int cell) const {
    return _labelFade.empty() ? 1.0f : _labelFade[static_cast<size_t>(cell)];
}

void BoardSurface::SetUnstitchedLook(int cell, Color image, float labelFade) {
    if (_board == nullptr || cell < 0 || cell >= _board->CellCount()) {
        return;
    }
    if (_unstitched.empty()) {
        // The first marked cell: every other keeps its grey.
        _unstitched.resize(static_cast<size_t>(_board->CellCount()));
        for (int c = 0; c < _board->CellCount(); ++c) {
            _unstitched[static_cast<size_t>(c)] = GreyOf(c);
        }
        _labelFade.assign(static_cast<size_t>(_board->CellCount()), 1.0f);
    }
    const auto k = static_cast<size_t>(cell);
    if (_unstitched[k] == image && _labelFade[k] == labelFade) {
        return;
    }
    _unstitched[k] = image;
    _labelFade[k] = labelFade;
    // The look is stored for a stitched or wrong cell too, but shows only when the cell is empty,
    // so nothing is redrawn for the others now.
    if (_board->StatusOf(cell) == PixelStatus::Empty) {
        CellChanged(cell);
    }
}

void BoardSurface::ResetUnstitchedLook(int cell) {
    if (_board == nullptr || cell < 0 || cell >= _board->CellCount()) {
        return;
    }
    // Going through SetUnstitchedLook means a cell that already has its plain look is not redrawn.
    SetUnstitchedLook(cell, GreyOf(cell), 1);
}

Color BoardSurface::TexelOf(int cell) const {
    const Board::Look& look = _board->LookOf(cell);
    switch (look.status) {
        case PixelStatus::Filled:
            return _board->ColorOf(cell);
        case PixelStatus::Warning: {
            Color c = look.wrong;
            // The texel is opaque whatever alpha the wrong colour carries.
            c.a = 1;
            return c;
        }
        case PixelStatus::Empty:
            break;
    }
    return UnstitchedColor(cell);
}

// Call this after the board has changed, as the new state is read from it. An unbuilt chunk needs
// no work here, since its quads do not exist yet. The settling animation is for filled cells only;
// other changes appear at full size even with `settle` set.
void BoardSurface::CellChanged(int cell, bool settle) {
    if (_board == nullptr || cell < 0 || cell >= _board->CellCount()) {
        return;
    }
    const int x = _board->CellX(cell);
    const int y = _board->CellY(cell);
    const auto at = static_cast<size_t>(y * _texels.width + x);
    _texels.pixels[at] = TexelOf(cell);
    _thumbnail.pixels[at] = _board->IsStitched(cell) ? _board->ColorOf(cell) : GreyOf(cell);
    // With the whole picture waiting to be sent, a list of single cells would add nothing. A cell
    // may be listed twice; its current texel is then simply sent again.
    if (!_allTexelsDirty) {
        _dirtyTexels.push_back(cell);
    }
    Chunk& chunk = _chunks[static_cast<size_t>(ChunkOf(x, y))];
    if (chunk.built) {
        const bool settles = settle && _board->StatusOf(cell) == PixelStatus::Filled;
        WriteCell(chunk, x, y, cell, settles ? PixelCross::CROSS_ANIM_START_SCALE : 1.0f);
        chunk.revision = ++_revision;
        _cellsBuilt += 1;
        if (settles) {
            _settling.push_back({cell, 0, true});
        }
    }
}

// Moves the growing crosses on by one step and packs those still running to the front of the same
// list. SetBoard empties the list, so an entry implies a board.
void BoardSurface::Settle() {
    if (_settling.empty()) {
        return;
    }
    const float dt = Time().unscaledDeltaTime;
    size_t kept = 0;
    for (Settling& s : _settling) {
        // A new entry waits one pass with no time added, so the cross is drawn at its start scale
        // first instead of jumping ahead by the length of the frame that stitched it.
        if (s.fresh) {
            s.fresh = false;
            _settling[kept++] = s;
            continue;
        }
        s.elapsed += dt;
        if (s.cell >= _board->CellCount()) {
            continue;
        }
        const int x = _board->CellX(s.cell);
        const int y = _board->CellY(s.cell);
        Chunk& chunk = _chunks[static_cast<size_t>(ChunkOf(x, y))];
        // Ends when the time is up, when the cell is no longer filled, or when its chunk was
        // dropped. The last write uses scale 1, so a cell cleared halfway does not stay small.
        const bool done = s.elapsed >= PixelCross::CROSS_ANIM_DURATION ||
                          _board->StatusOf(s.cell) != PixelStatus::Filled || !chunk.built;
        // Ease-out, as the cell pool's cross: the thread pulls tight quickly.
        const float t = std::clamp(s.elapsed / PixelCross::CROSS_ANIM_DURATION, 0.0f, 1.0f);
        // Halfway through, t = 0.5 gives 1 - 0.25 = 0.75, so three quarters of the growth is
        // already done.
        const float eased = 1 - (1 - t) * (1 - t);
        const float grow = done ? 1.0f
                                : PixelCross::CROSS_ANIM_START_SCALE +
                                      (1 - PixelCross::CROSS_ANIM_START_SCALE) * eased;
        if (chunk.built) {
            WriteCell(chunk, x, y, s.cell, grow);
            chunk.revision = ++_revision;
        }
        if (!done) {
            _settling[kept++] = s;
        }
    }
    _settling.resize(kept);
}

// For changes to many cells at once: one full upload and a rebuild of the chunks in view replace a
// per-cell update, and single texels still waiting are covered by it.
void BoardSurface::AllCellsChanged() {
    if (_board == nullptr) {
        return;
    }
    for (int cell = 0; cell < _board->CellCount(); ++cell) {
        const auto at =
            static_cast<size_t>(_board->CellY(cell) * _texels.width + _board->CellX(cell));
        _texels.pixels[at] = TexelOf(cell);
        _thumbnail.pixels[at] = _board->IsStitched(cell) ? _board->ColorOf(cell) : GreyOf(cell);
    }
    _allTexelsDirty = true;
    _dirtyTexels.clear();
    DropChunks();
}

Renderer* BoardSurface::GetRenderer() const {
    return GetScene().GetServices().renderer;
}

// Makes the texture on first use and sends pending texels on later calls, so the caller gets a
// current picture. Returns 0 when there is no renderer to make it with.
TextureId BoardSurface::BoardTexture() {
    Renderer* renderer = _textureOwner.Get();
    // The id means something only to the renderer that made it; once that is gone, the id is
    // forgotten and a new texture is made below.
    if (_texture != 0 && renderer == nullptr) {
        _texture = 0;  // went with its renderer
    }
    if (_texels.width <= 0 || _texels.height <= 0) {
        return _texture;
    }
    if (_texture == 0) {
        renderer = GetRenderer();
        if (renderer == nullptr) {
            return 0;
        }
        _texture = renderer->CreateTexture(_texels, TextureFilter::Nearest);
        _textureOwner = Ref<Renderer>(renderer);
        // Creation sent every texel, so nothing is left to update.
        _allTexelsDirty = false;
        _dirtyTexels.clear();
        return _texture;
    }
    FlushTexels();
    return _texture;
}

// Does nothing before the texture exists; the marks just wait. After that it sends the whole
// picture, single texels, or one rectangle around the changed cells, depending on how much has
// changed.
void BoardSurface::FlushTexels() {
    Renderer* renderer = _textureOwner.Get();
    if (_texture == 0 || renderer == nullptr) {
        return;
    }
    if (_allTexelsDirty) {
        renderer->UpdateTexture(_texture, _texels);
        _allTexelsDirty = false;
        _dirtyTexels.clear();
        _texelUpdates += 1;
        return;
    }
    if (_dirtyTexels.empty()) {
        return;
    }
    Texture region;
    region.name = "board";
    if (_dirtyTexels.size() <= TEXELS_ONE_BY_ONE) {
        region.width = region.height = 1;
        region.pixels.resize(1);
        for (int cell : _dirtyTexels) {
            const int x = _board->CellX(cell);
            const int y = _board->CellY(cell);
            region.pixels[0] = _texels.GetPixel(x, y);
            renderer->UpdateTextureRegion(_texture, x, y, region);
            _texelUpdates += 1;
        }
    } else {
        // The bounds start inverted so that the first cell sets all four. Cells (2, 3) and (10, 5)
        // give a region of 9 by 3 at (2, 3). The unchanged texels between them are sent as well,
        // with their current values from _texels.
        int x0 = _texels.width, y0 = _texels.height, x1 = -1, y1 = -1;
        for (int cell : _dirtyTexels) {
            x0 = std::min(x0, _board->CellX(cell));
            x1 = std::max(x1, _board->CellX(cell));
            y0 = std::min(y0, _board->CellY(cell));
            y1 = std::max(y1, _board->CellY(cell));
        }
        region.width = x1 - x0 + 1;
        region.height = y1 - y0 + 1;
        region.pixels.resize(static_cast<size_t>(region.width) * region.height);
        for (int y = 0; y < region.height; ++y) {
            // Copied row by row, because a row of the region is shorter than a row of the picture.
            std::copy_n(&_texels.pixels[static_cast<size_t>((y0 + y) * _texels.width + x0)],
                        region.width, &region.pixels[static_cast<size_t>(y * region.width)]);
        }
        renderer->UpdateTextureRegion(_texture, x0, y0, region);
        _texelUpdates += 1;
    }
    _dirtyTexels.clear();
}

// The texture goes back to the renderer that made it, and only if that renderer still exists.
void BoardSurface::OnDestroyed() {
    if (Renderer* renderer = _textureOwner.Get(); renderer && _texture != 0) {
        renderer->DestroyTexture(_texture);
    }
    _texture = 0;
}

Vec2 BoardSurface::Origin() const {
    // Grid point (0, 0) is the outer corner of the bottom-left cell.
    const float w = static_cast<float>(_texels.width);
    const float h = static_cast<float>(_texels.height);
    // A board 4 cells wide at x 0 with scale 1 starts at -0.5 - 1.5 = -2, its left edge.
    return {_placement.position.x + (-0.5f - (w - 1) * 0.5f) * _placement.scale.x,
            _placement.position.y + (-0.5f - (h - 1) * 0.5f) * _placement.scale.y};
}

void BoardSurface::Refresh(WorldFrameStats& stats) {
    if (_grid) {
        SetGridHighContrast(_grid->IsHighContrast());
    }
    // UpdatePlacement stands first so that it runs even when _placed is false; in the other order
    // the first pass would drop the chunks with an old placement. This also comes before Settle,
    // which then finds the dropped chunks unbuilt and does not write to them.
    if (UpdatePlacement(_placement) || !_placed) {
        // Every corner moves with the board.
        _placed = true;
        DropChunks();
        _textureQuadRevision = ++_revision;
        stats.geometryRebuilds += 1;
    }
    FlushTexels();
    Settle();
}

// Picks the drawing mode from the zoom, then sends only what the screen shows. It relies on the
// placement and texels that Refresh has prepared.
void BoardSurface::Submit(Renderer& renderer, const ViewTransform& view, WorldFrameStats& stats) {
    _quadsDrawn = 0;
    if (_board == nullptr || _board->CellCount() == 0 || _texels.width <= 0) {
        _lastMode = Mode::Nothing;
        return;
    }
    // Screen pixels per cell; the absolute value keeps a mirrored axis from counting as tiny.
    const float cellPx = std::abs(view.scale.x * _placement.scale.x);
    // Labels fade in over a range of zoom: with limits of 8 and 16 pixels, say, 12 pixels give
    // 0.5. The smaller of this and the set label alpha is drawn, not their product.
    const float legible =
        std::clamp((cellPx - LEGIBLE_FROM_PX) / (LEGIBLE_AT_PX - LEGIBLE_FROM_PX), 0.0f, 1.0f);
    const float drawn = std::min(_labelAlpha, legible);
    // Only the counters move here. Each chunk updates its colours when it is next drawn, so chunks
    // out of view cost nothing while zooming.
    if (drawn != _drawnAlpha) {
        _drawnAlpha = drawn;
        _labelGeneration += 1;
        _gridGeneration += 1;
    }
    // The texture has no labels or grid, so it takes over only once both have faded out
    // completely.
    const bool texture = _drawnAlpha <= 0 && cellPx < TEXTURE_BELOW_PX;
    // The cells the screen shows, in grid units.
    const ScreenInfo& screen = GetScene().GetServices().screen;
    const Vec2 origin = Origin();
    auto gridX = [&](float sx) {
        // Undoes the view, then the placement: with offset 100, view scale 10, origin -2 and board
        // scale 1, screen x 130 is world 3 and grid 5.
        return ((sx - view.offset.x) / view.scale.x - origin.x) / _placement.scale.x;
    };
    auto gridY = [&](float sy) {
        return ((sy - view.offset.y) / view.scale.y - origin.y) / _placement.scale.y;
    };
    float gx0 = gridX(0), gx1 = gridX(static_cast<float>(screen.width));
    float gy0 = gridY(0), gy1 = gridY(static_cast<float>(screen.height));
    // A negative scale on an axis turns the range round, and the code below needs it ascending.
    if (gx0 > gx1) {
        std::swap(gx0, gx1);
    }
    if (gy0 > gy1) {
        std::swap(gy0, gy1);
    }
    if (texture) {
        _lastMode = Mode::Texture;
        const TextureId id = BoardTexture();
        if (id == 0) {
            return;
        }
        // Only the part in view, in whole texels: a quad reaching far past the screen is
        // sampled unevenly by software rasterisers (a seam along its diagonal).
        const float w = static_cast<float>(_texels.width);
        const float h = static_cast<float>(_texels.height);
        // On a board 200 cells wide, a view from 10.4 to 50.2 becomes 10 to 51, with texture
        // coordinates 0.05 to 0.255.
        const float cx0 = std::clamp(std::floor(gx0), 0.0f, w);
        const float cx1 = std::clamp(std::ceil(gx1), 0.0f, w);
        const float cy0 = std::clamp(std::floor(gy0), 0.0f, h);
        const float cy1 = std::clamp(std::ceil(gy1), 0.0f, h);
        // Written as a negation so that NaN bounds are turned away along with an empty range.
        if (!(cx1 > cx0 && cy1 > cy0)) {
            return;  // the board is out of view
        }
        const float x0 = origin.x + cx0 * _placement.scale.x;
        const float x1 = origin.x + cx1 * _placement.scale.x;
        const float y0 = origin.y + cy0 * _placement.scale.y;
        const float y1 = origin.y + cy1 * _placement.scale.y;
        const Color white{1, 1, 1, 1};
        const std::array<Vertex, 4> quad{Vertex{{x0, y0}, {cx0 / w, cy0 / h}, white},
                                         Vertex{{x1, y0}, {cx1 / w, cy0 / h}, white},
                                         Vertex{{x1, y1}, {cx1 / w, cy1 / h}, white},
                                         Vertex{{x0, y1}, {cx0 / w, cy1 / h}, white}};
        // The revision moves only when a corner does, so a still view keeps the same one. Colours
        // are left out of the comparison because they are always white.
        if (_textureQuad.size() != 4 || !std::equal(quad.begin(), quad.end(), _textureQuad.begin(),
                                                    [](const Vertex& a, const Vertex& b) {
                                                        return a.position == b.position &&
                                                               a.uv == b.uv;
                                                    })) {
            _textureQuad.assign(quad.begin(), quad.end());
            _textureQuadRevision = ++_revision;
        }
        DrawBatch batch;
        batch.texture = id;
        batch.vertices = _textureQuad.data();
        batch.vertexCount = 4;
        batch.indices = _textureQuadIndices.data();
        batch.indexCount = 6;
        batch.view = view;
        // The texels under the quad change through the renderer's own texture revision.
        batch.contentRevision = _textureQuadRevision;
        renderer.Draw(batch);
        stats.drawCalls += 1;
        stats.vertices += 4;
        _quadsDrawn = 1;
        return;
    }
    _lastMode = Mode::Quads;

    // A cell's sprite may reach a little past its square (the cross): one cell of slack.
    auto chunkRange = [](float from, float to, int cells, int chunks, int& first, int& last) {
        const float lo = std::floor(from) - 1;
        const float hi = std::ceil(to) + 1;
        if (!(hi >= 0 && lo < static_cast<float>(cells))) {
            // An empty range, first above last, so the drawing loops below run zero times.
            first = 0;
            last = -1;
            return;
        }
        // Values are limited to the board as floats before the cast, since a far-off view could
        // exceed the range of int. If CHUNK were 16, a view from 20.3 to 40.7 would widen to 19 to
        // 42 and need chunks 1 and 2.
        first = std::clamp(static_cast<int>(std::max(lo, 0.0f)) / CHUNK, 0, chunks - 1);
        last = std::clamp(static_cast<int>(std::min(hi, static_cast<float>(cells - 1))) / CHUNK, 0,
                          chunks - 1);
    };
    int firstX, lastX, firstY, lastY;
    chunkRange(gx0, gx1, _texels.width, _chunksX, firstX, lastX);
    chunkRange(gy0, gy1, _texels.height, _chunksY, firstY, lastY);

    // Chunks well out of view give their memory back.
    for (int cy = 0; cy < _chunksY; ++cy) {
        for (int cx = 0; cx < _chunksX; ++cx) {
            Chunk& chunk = _chunks[static_cast<size_t>(cy * _chunksX + cx)];
            // One ring of chunks around the view is kept, so small pans back and forth do not
            // rebuild them. Texture mode returns before this point and leaves built chunks as they
            // are.
            if (chunk.built &&
                (cx < firstX - 1 || cx > lastX + 1 || cy < firstY - 1 || cy > lastY + 1)) {
                chunk = Chunk{};
            }
        }
    }
    const size_t quadsPerChunk = CHUNK_CELLS;
    // One index list serves every layer of every chunk, so it is filled once. Each quad has four
    // vertices and two triangles; quad 1 uses 4, 5, 6 and 4, 6, 7.
    if (_quadIndices.size() < quadsPerChunk * 6) {
        _quadIndices.clear();
        _quadIndices.reserve(quadsPerChunk * 6);
        for (size_t q = 0; q < quadsPerChunk; ++q) {
            const auto base = static_cast<uint32_t>(q * 4);
            for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) {
                _quadIndices.push_back(base + i);
            }
        }
    }
    for (int cy = firstY; cy <= lastY; ++cy) {
        for (int cx = firstX; cx <= lastX; ++cx) {
            const int index = cy * _chunksX + cx;
            Chunk& chunk = _chunks[static_cast<size_t>(index)];
            if (!chunk.built) {
                BuildChunk(index);
                stats.geometryRebuilds += 1;
            } else if (chunk.labelGeneration != _labelGeneration) {
                WriteLabels(chunk, index);
            }
            // Only the colour of the lines changes, not their corners. Lines have a revision of
            // their own, so a changed cell does not mark them as new, nor the other way round.
            if (chunk.gridGeneration != _gridGeneration) {
                const Color color = GridDrawn();
                for (Vertex& v : chunk.lines) {
                    v.color = color;
                }
                chunk.gridGeneration = _gridGeneration;
                chunk.lineRevision = ++_revision;
            }
            // Images first, then labels: one batch per texture of each.
            for (const Layer& layer : chunk.layers) {
                DrawBatch batch;
                batch.texture = layer.texture;
                batch.vertices = layer.vertices.data();
                batch.vertexCount = layer.vertices.size();
                batch.indices = _quadIndices.data();
                // The count is that of a full chunk even at the board's edge, so every layer must
                // hold CHUNK_CELLS * 4 vertices or the indices would run past its end.
                batch.indexCount = quadsPerChunk * 6;
                batch.view = view;
                batch.contentRevision = chunk.revision;
                renderer.Draw(batch);
                stats.drawCalls += 1;
                stats.vertices += batch.vertexCount;
            }
            _quadsDrawn += chunk.quads;
        }
    }
    // Lines get a second pass after all the chunks: a sprite can reach past its square into the
    // next chunk, and images drawn later would cover lines already there. A fully faded grid skips
    // the pass.
    if (GridDrawn().a <= 0) {
        return;
    }
    // The grid over every chunk's cells and labels.
    for (int cy = firstY; cy <= lastY; ++cy) {
        for (int cx = firstX; cx <= lastX; ++cx) {
            const Chunk& chunk = _chunks[static_cast<size_t>(cy * _chunksX + cx)];
            if (chunk.lineIndices.empty()) {
                continue;
            }
            DrawBatch batch;
            batch.primitive = Primitive::Lines;
            batch.vertices = chunk.lines.data();
            batch.vertexCount = chunk.lines.size();
            batch.indices = chunk.lineIndices.data();
            batch.indexCount = chunk.lineIndices.size();
            batch.view = view;
            batch.contentRevision = chunk.lineRevision;
            renderer.Draw(batch);
            stats.drawCalls += 1;
            stats.vertices += batch.vertexCount;
        }
    }
}
