// The board surface's zoomed-in drawing: a chunk of CHUNK x CHUNK cells built as quads (each
// cell's square or cross, its label in a colour that reads on it, the grid lines as the four
// grid meshes draw them), rebuilt only when a cell in it or the labels changed.
#include <algorithm>
#include <array>
#include <cmath>

#include "board/BoardSurface.h"
#include "board/BoardSurfaceQuads.h"
#include "board/GridMesh.h"
#include "board/LabelContrast.h"
#include "board/PixelCross.h"

using namespace board_surface;

// Remembers the readable colour and floor for each pair of label and background, so cells that
// repeat a few colours ask LabelContrast once per pair. The key holds both colours rounded to
// bytes and leaves out alpha, so two backgrounds that round to the same bytes share the first
// one's answer.
BoardSurface::LabelLook BoardSurface::Legible(Color label, Color look) {
    const uint64_t key = Byte(label.r) << 40 | Byte(label.g) << 32 | Byte(label.b) << 24 |
                         Byte(look.r) << 16 | Byte(look.g) << 8 | Byte(look.b);
    if (auto it = _legible.find(key); it != _legible.end()) {
        return it->second;
    }
    // Keeps the map bounded: with 4096 pairs stored, the next new pair empties it and answers are
    // worked out again as cells need them. Callers get copies, so clearing leaves none of them
    // with a dangling entry.
    if (_legible.size() >= 4096) {
        _legible.clear();
    }
    // As the cell pool chooses.
    const LabelContrast::Legible chosen = LabelContrast::LegibleOn(label, look);
    const LabelLook legible{chosen.color, chosen.floor};
    _legible.emplace(key, legible);
    return legible;
}

// Writes the cell's four vertices into the same slot of every layer: a real quad where the texture
// matches, a degenerate one elsewhere. That is how a cell going from square to cross loses its old
// square without a rebuild of the chunk. The layers must already have the order and sizes
// BuildChunk gives them, and raising chunk.revision is left to the caller. `grow` scales the image
// only, never the label.
void BoardSurface::WriteCell(Chunk& chunk, int x, int y, int cell, float grow) {
    // With CHUNK at 32, cell (70, 33) is column 6, row 1 of its chunk: slot 1 * 32 + 6 = 38, whose
    // vertices start at 152.
    const size_t slot = static_cast<size_t>((y % CHUNK) * CHUNK + (x % CHUNK));
    const Board::Look& look = _board->LookOf(cell);
    const Vec2 scale{_placement.scale.x, _placement.scale.y};
    // Half the distance between the first and last cell centres, which puts the middle of the
    // board on the placement: in a picture 5 wide halfW is 2, so x = 0 lies two cells left of it
    // and x = 4 two cells right.
    const float halfW = static_cast<float>(_texels.width - 1) * 0.5f;
    const float halfH = static_cast<float>(_texels.height - 1) * 0.5f;
    const float px = _placement.position.x + (static_cast<float>(x) - halfW) * scale.x;
    const float py = _placement.position.y + (static_cast<float>(y) - halfH) * scale.y;

    const Sprite* image = look.status == PixelStatus::Filled ? _cross.get() : _square.get();
    Color imageColor;
    Color label{0, 0, 0, 0};
    float labelAlpha = 0;
    switch (look.status) {
        // A filled cell shows no label: labelAlpha stays 0, so its slot is degenerated in the
        // label layers.
        case PixelStatus::Filled:
            imageColor = _board->ColorOf(cell);
            break;
        case PixelStatus::Warning:
            imageColor = look.wrong;
            label = look.wrongGrayscale > PixelCross::LABEL_DARK_LIMIT ? LABEL_BLACK : LABEL_WHITE;
            labelAlpha = _drawnAlpha;
            break;
        case PixelStatus::Empty: {
            imageColor = UnstitchedColor(cell);
            const Color grey = GreyOf(cell);
            // A plain grey is its own shade; the weighted sum could round to the other side of the
            // limit and flip the label colour. A coloured mark needs the sum: (1, 1, 0) gives
            // 0.886.
            const float shade = imageColor == grey ? grey.r
                                                   : 0.299f * imageColor.r + 0.587f * imageColor.g +
                                                         0.114f * imageColor.b;
            label = shade > PixelCross::LABEL_DARK_LIMIT ? LABEL_BLACK : LABEL_WHITE;
            labelAlpha = _drawnAlpha * LabelFade(cell);
            break;
        }
    }
    const size_t images = _imageTextures.size();
    for (size_t k = 0; k < images; ++k) {
        Vertex* out = &chunk.layers[k].vertices[slot * 4];
        if (image != nullptr && _imageTextures[k] == image->texture) {
            SpriteQuad(out, *image, px, py, {scale.x * grow, scale.y * grow}, imageColor);
        } else {
            Degenerate(out);
        }
    }
    const int palette = _board->PaletteIndexOf(cell);
    const Sprite* sprite = palette >= 0 && static_cast<size_t>(palette) < _labels.size()
                               ? _labels[static_cast<size_t>(palette)].get()
                               : nullptr;
    Color drawn{0, 0, 0, 0};
    // drawn.a stays 0 without a sprite or a visible fade, so the loop below reads sprite->texture
    // only when there is a sprite.
    if (sprite != nullptr && labelAlpha > 0) {
        const LabelLook legible = Legible(label, imageColor);
        drawn = legible.color;
        drawn.a = LabelContrast::Drawn(labelAlpha, legible.floor);
    }
    for (size_t k = 0; k < _labelTextures.size(); ++k) {
        Vertex* out = &chunk.layers[images + k].vertices[slot * 4];
        if (drawn.a > 0 && _labelTextures[k] == sprite->texture) {
            SpriteQuad(out, *sprite, px, py, scale, drawn);
        } else {
            Degenerate(out);
        }
    }
}

// Lays out the layers, images first and labels after, because WriteCell finds label layer k at
// images + k. Crosses are written at full size, and the lines are built last, so both generations
// are current on return.
void BoardSurface::BuildChunk(int index) {
    Chunk& chunk = _chunks[static_cast<size_t>(index)];
    const size_t layers = _imageTextures.size() + _labelTextures.size();
    chunk.layers.resize(layers);
    for (size_t k = 0; k < layers; ++k) {
        chunk.layers[k].texture = k < _imageTextures.size()
                                      ? _imageTextures[k]
                                      : _labelTextures[k - _imageTextures.size()];
        chunk.layers[k].vertices.resize(CHUNK_CELLS * 4);
    }
    // Turns the index back into the chunk's first cell, the reverse of ChunkOf: with 3 chunks per
    // row, index 5 starts at x = 2 * 32 = 64, y = 1 * 32 = 32.
    const int cx = (index % _chunksX) * CHUNK;
    const int cy = (index / _chunksX) * CHUNK;
    chunk.quads = 0;
    // Runs over the full square even where an edge chunk reaches past the picture, counting on
    // CellAt to give NO_CELL there, so that every slot is written and no quad of an earlier build
    // stays behind.
    for (int y = cy; y < cy + CHUNK; ++y) {
        for (int x = cx; x < cx + CHUNK; ++x) {
            const int cell = _board->CellAt(x, y);
            if (cell == Board::NO_CELL) {
                const size_t slot = static_cast<size_t>((y - cy) * CHUNK + (x - cx));
                for (Layer& layer : chunk.layers) {
                    Degenerate(&layer.vertices[slot * 4]);
                }
                continue;
            }
            WriteCell(chunk, x, y, cell);
            chunk.quads += 1;
            _cellsBuilt += 1;
        }
    }
    chunk.built = true;
    chunk.labelGeneration = _labelGeneration;
    // Quads and lines take their numbers from one counter, so a new number is never one this
    // surface has already given out.
    chunk.revision = ++_revision;
    BuildLines(index);
}

// Needs a chunk that BuildChunk has filled, since the layers are written in place. Slots without a
// cell are skipped and keep their degenerate quads; the lines and their generation are left alone.
void BoardSurface::WriteLabels(Chunk& chunk, int index) {
    // The fade changed: every cell's label again (their images stay as they are).
    const int cx = (index % _chunksX) * CHUNK;
    const int cy = (index / _chunksX) * CHUNK;
    for (int y = cy; y < std::min(cy + CHUNK, _texels.height); ++y) {
        for (int x = cx; x < std::min(cx + CHUNK, _texels.width); ++x) {
            const int cell = _board->CellAt(x, y);
            if (cell != Board::NO_CELL) {
                WriteCell(chunk, x, y, cell);
            }
        }
    }
    chunk.labelGeneration = _labelGeneration;
    chunk.revision = ++_revision;
}

void BoardSurface::BuildLines(int index) {
    // The grid meshes' segments inside this chunk: along every row's runs of cells their bottom
    // and top edges, along every column's their left and right edges, and the top and right
    // borders once more.
    Chunk& chunk = _chunks[static_cast<size_t>(index)];
    chunk.lines.clear();
    chunk.lineIndices.clear();
    const Color color = GridDrawn();
    const Vec2 origin = Origin();
    const Vec2 scale{_placement.scale.x, _placement.scale.y};
    const int w = _texels.width;
    const int h = _texels.height;
    const int cx0 = (index % _chunksX) * CHUNK;
    const int cy0 = (index / _chunksX) * CHUNK;
    const int cx1 = std::min(cx0 + CHUNK, w);
    const int cy1 = std::min(cy0 + CHUNK, h);
    // Takes its ends in grid points, where cell (x, y) spans x to x + 1 and y to y + 1, and adds
    // two vertices of its own, so `base` must be read before they are pushed.
    auto segment = [&](float ax, float ay, float bx, float by) {
        const auto base = static_cast<uint32_t>(chunk.lines.size());
        chunk.lines.push_back({{origin.x + ax * scale.x, origin.y + ay * scale.y}, {0, 0}, color});
        chunk.lines.push_back({{origin.x + bx * scale.x, origin.y + by * scale.y}, {0, 0}, color});
        chunk.lineIndices.push_back(base);
        chunk.lineIndices.push_back(base + 1);
    };
    for (int y = cy0; y < cy1; ++y) {
        int x = cx0;
        while (x < cx1) {
            if (_board->CellAt(x, y) == Board::NO_CELL) {
                ++x;
                continue;
            }
            // A run stops at a gap or at the chunk's edge, with x one past its last cell, which is
            // that cell's right side. Cells 3 to 5 of row 2 give (3, 2)-(6, 2) and (3, 3)-(6, 3).
            const int from = x;
            while (x < cx1 && _board->CellAt(x, y) != Board::NO_CELL) {
                ++x;
            }
            const auto a = static_cast<float>(from), b = static_cast<float>(x);
            const auto line = static_cast<float>(y);
            segment(a, line, b, line);
            segment(a, line + 1, b, line + 1);
            // Between two rows the line comes twice, as the top of one and the bottom of the next.
            // The last row has none above it, so its top edge is repeated here.
            if (y == h - 1) {
                segment(a, line + 1, b, line + 1);
            }
        }
    }
    for (int x = cx0; x < cx1; ++x) {
        int y = cy0;
        while (y < cy1) {
            if (_board->CellAt(x, y) == Board::NO_CELL) {
                ++y;
                continue;
            }
            const int from = y;
            while (y < cy1 && _board->CellAt(x, y) != Board::NO_CELL) {
                ++y;
            }
            const auto a = static_cast<float>(from), b = static_cast<float>(y);
            const auto line = static_cast<float>(x);
            segment(line, a, line, b);
            segment(line + 1, a, line + 1, b);
            if (x == w - 1) {
                segment(line + 1, a, line + 1, b);
            }
        }
    }
    chunk.gridGeneration = _gridGeneration;
    // Separate from chunk.revision, so new lines do not mark the chunk's quads as changed.
    chunk.lineRevision = ++_revision;
}

size_t BoardSurface::ChunksHeld() const {
    return static_cast<size_t>(
        std::count_if(_chunks.begin(), _chunks.end(), [](const Chunk& c) { return c.built; }));
}

// The range test comes before the cell's position is asked for. With 4 chunks per row, a cell at
// (40, 70) is looked up in chunk 2 * 4 + 1 = 9.
bool BoardSurface::IsCellBuilt(int cell) const {
    if (_board == nullptr || cell < 0 || cell >= _board->CellCount()) {
        return false;
    }
    return _chunks[static_cast<size_t>(ChunkOf(_board->CellX(cell), _board->CellY(cell)))].built;
}
