// The board drawn at a cost set by the screen rather than by the picture: the view of a large
// picture (up to 500 x 500 cells) that a pool of one scene object per cell cannot hold. It reads a
// `Board` value and draws it in one of two ways, chosen each frame from the zoom. Zoomed out past
// the point where the labels have faded and cells are small, the whole picture is one texture of
// one texel per cell (stitched cells in their colour, wrong stitches in theirs, the others in
// their unstitched look), drawn as a single quad and updated texel by texel when a cell changes.
// Zoomed in, the board is cut into square chunks of cells; only the chunks in view are built, as
// batched quads of the cells' squares or crosses with their labels above, and the grid lines over
// both, each kept until the view leaves it or one of its cells changes. The looks are the cell
// pool's: the same grey for an unstitched cell, the same label colours and legibility floor, the
// same grid lines (drawn twice inside the picture, as the four grid meshes draw them). The owner
// tells it of every change to the board by cell index; the player aids give cells their
// unstitched look through it. It lives on the object the board is centred on (cell (x, y) at
// (x - (w - 1) / 2, y - (h - 1) / 2) in that object's space); the scene owns it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "board/Board.h"
#include "engine/Color.h"
#include "engine/Ref.h"
#include "engine/Texture.h"
#include "engine/render/Sprite.h"
#include "engine/render/WorldDrawable.h"
#include "engine/render/WorldSpace.h"

class GridMesh;

class BoardSurface final : public WorldDrawable {
public:
    // Cells per chunk side.
    static constexpr int CHUNK = 32;
    // With the labels faded, cells smaller than this on screen (pixels) are drawn from the
    // texture; larger ones keep their cloth square and cross.
    static constexpr float TEXTURE_BELOW_PX = 24;

    // Labels and grid lines never show on cells smaller than the camera lets them (its
    // legibility fade over the cell side in pixels), whatever alpha the zoom gave: a glide
    // towards a close zoom sets the fade of where it is going before the cells get there.
    static constexpr float LEGIBLE_FROM_PX = 9;
    static constexpr float LEGIBLE_AT_PX = 13;

    enum class Mode : uint8_t { Nothing, Texture, Quads };

    // The scene values: the cell art (as the pool's cells use it) and the grid lines' colour
    // (its alpha is replaced by the fade).
    struct Wiring {
        SpritePtr square;
        SpritePtr cross;
        Color gridColor{0, 0, 0, 1};
        // The grid lines of the cell pool, whose high contrast (symbol mode) the surface's grid
        // follows; null: as SetGridHighContrast sets it.
        const GridMesh* grid = nullptr;
    };
    void Wire(Wiring wiring);

    // Shows `board` (null: nothing) and lays it out afresh; call again after the board was
    // replaced in place. The board must outlive the surface or be taken away first.
    void SetBoard(const Board* board);
    const Board* GetBoard() const { return _board; }
    // One cell's look changed on the board (stitch, wrong stitch, erase, undo). With `settle`
    // a new cross settles in as the cell pool's does (growing over a short time) when its chunk
    // is in view.
    void CellChanged(int cell, bool settle = false);
    // Crosses settling in now.
    size_t SettlingCount() const { return _settling.size(); }
    // Every cell may have changed (a cleared board, a stroke of thousands).
    void AllCellsChanged();

    // The unstitched look the player aids give a cell: `image` instead of its grey, its label at
    // `labelFade` times the board's label alpha. Shown while the cell is unstitched.
    void SetUnstitchedLook(int cell, Color image, float labelFade);
    void ResetUnstitchedLook(int cell);
    Color UnstitchedColor(int cell) const;
    float LabelFade(int cell) const;
    // The cell's grey while unstitched: (v, v, v, 1) for PixelCross::GrayValue of its colour.
    Color GreyOf(int cell) const;

    // The label sprite of every palette position (null or missing: no label).
    void SetLabelSprites(std::vector<SpritePtr> byPaletteIndex);
    // One palette position's label (symbol mode gives every colour its symbol); nothing is
    // built again when it is the one shown.
    void SetLabelSprite(int paletteIndex, const SpritePtr& sprite);
    const SpritePtr& LabelSprite(int paletteIndex) const;
    // The fade of every label and grid line (0 .. 1), as the camera's zoom sets it.
    void SetLabelAlpha(float alpha);
    float LabelAlpha() const { return _labelAlpha; }
    // The fade the last frame drew with: LabelAlpha, held down on small cells.
    float DrawnAlpha() const { return _drawnAlpha; }
    // Symbol mode's stronger grid (as GridMesh::SetHighContrast).
    void SetGridHighContrast(bool on);

    // The one-texel-per-cell picture (row 0 = the board's bottom row; transparent where there is
    // no cell), kept current; and its texture, made on first ask (0 without a renderer).
    const Texture& Texels() const { return _texels; }
    TextureId BoardTexture();
    // The texel a cell shows in the texture.
    Color TexelOf(int cell) const;
    // The picture as the menu's thumbnails show it, kept current alongside the texture: right
    // stitches in their colour, every other cell in its grey (no wrong stitches, no marks).
    const Texture& ThumbnailTexels() const { return _thumbnail; }

    // For tests and benchmarks: how the last frame was drawn, the cells written into quads so
    // far (a chunk's build writes all of its cells, a change one), the quads drawn in the last
    // frame, the chunks holding geometry, and whether a cell's chunk is built.
    Mode LastMode() const { return _lastMode; }
    size_t CellsBuilt() const { return _cellsBuilt; }
    size_t QuadsDrawn() const { return _quadsDrawn; }
    size_t ChunksHeld() const;
    bool IsCellBuilt(int cell) const;
    size_t TexelUpdates() const { return _texelUpdates; }

protected:
    void OnDestroyed() override;

private:
    struct Layer {
        TextureId texture = 0;
        std::vector<Vertex> vertices;  // CHUNK² quads, slot = cell's place in the chunk
    };
    struct Chunk {
        bool built = false;
        uint32_t labelGeneration = 0;
        uint32_t gridGeneration = 0;
        uint64_t revision = 0;
        std::vector<Layer> layers;  // image layers, then label layers
        std::vector<Vertex> lines;
        std::vector<uint32_t> lineIndices;
        uint64_t lineRevision = 0;
        size_t quads = 0;  // quads with area
    };
    struct LabelLook {
        Color color;
        float floor;
    };

    void Refresh(WorldFrameStats& stats) override;
    float SortDepth() const override { return _placement.position.z; }
    TextureId SortTexture() const override { return _square ? _square->texture : 0; }
    void Submit(Renderer& renderer, const ViewTransform& view, WorldFrameStats& stats) override;

    Renderer* GetRenderer() const;
    void FlushTexels();
    void DropChunks();
    void CollectTextures();
    int ChunkOf(int x, int y) const { return (y / CHUNK) * _chunksX + x / CHUNK; }
    void BuildChunk(int index);
    void BuildLines(int index);
    // Writes a cell's image and label quads into its chunk's layers.
    void WriteCell(Chunk& chunk, int x, int y, int cell, float grow = 1);
    // Grows the settling crosses by this frame's time.
    void Settle();
    void WriteLabels(Chunk& chunk, int index);
    Color GridDrawn() const;
    LabelLook Legible(Color label, Color look);
    // The lower-left corner of grid point (0, 0) in world space.
    Vec2 Origin() const;

    const Board* _board = nullptr;
    SpritePtr _square;
    SpritePtr _cross;
    Color _gridColor{0, 0, 0, 1};
    bool _highContrast = false;
    const GridMesh* _grid = nullptr;
    std::vector<SpritePtr> _labels;
    std::vector<Color> _greyOfPalette;
    std::vector<Color> _unstitched;  // by cell; empty until the aids mark one
    std::vector<float> _labelFade;
    float _labelAlpha = 0;
    float _drawnAlpha = 0;
    uint32_t _labelGeneration = 1;
    uint32_t _gridGeneration = 1;
    uint64_t _revision = 1ull << 62;  // apart from other drawables' numbers

    std::vector<TextureId> _imageTextures;
    std::vector<TextureId> _labelTextures;
    std::vector<Chunk> _chunks;
    int _chunksX = 0;
    int _chunksY = 0;
    std::vector<uint32_t> _quadIndices;

    Texture _texels;
    Texture _thumbnail;
    TextureId _texture = 0;
    Ref<Renderer> _textureOwner;
    std::vector<int> _dirtyTexels;
    bool _allTexelsDirty = false;
    std::vector<Vertex> _textureQuad;
    std::vector<uint32_t> _textureQuadIndices{0, 1, 2, 0, 2, 3};
    uint64_t _textureQuadRevision = 0;

    struct Settling {
        int cell;
        float elapsed;
        bool fresh;  // stitched this frame: drawn at the start scale first
    };
    std::vector<Settling> _settling;
    std::unordered_map<uint64_t, LabelLook> _legible;
    WorldPlacement _placement{};
    bool _placed = false;
    Mode _lastMode = Mode::Nothing;
    size_t _cellsBuilt = 0;
    size_t _quadsDrawn = 0;
    size_t _texelUpdates = 0;
};
