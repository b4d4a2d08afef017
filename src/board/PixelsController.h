// The board: the pool of stitch cells, the layout of the current picture, painting and
// completion. At creation it makes a fixed pool of cells from its cell template; every time a
// level is opened ("LEVEL_SELECTED") or the tutorial starts ("CLICK_HELP") it lays out one cell
// per opaque pixel of the current picture, restores the saved stitches, hands the runs of cells
// to the grid lines and the hue-sorted palette to the palette bar. While a picture is on the
// board it turns world points from pointer input into stitches, counts right stitches, records
// them in the save data, announces every change of the count and detects completion; it clears
// the picture on request, fades the labels with the zoom and hides itself when the menu is
// reached. The pool is as large as the scene asks for, or larger when the catalogue holds a
// larger picture (up to the scene's limit); its cells and their labels are drawn by two sprite
// groups on the pool parent, each in a draw call or so. One per scene; the scene owns it and gives
// it its references and the cell template.
#pragma once

#include <array>
#include <functional>
#include <unordered_set>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "board/PixelCross.h"
#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Vec.h"
#include "engine/render/Sprite.h"
#include "engine/render/WorldSpace.h"

class ColorsPanel;
class GridMesh;
class ModelController;
class PixelCross;
class ProgressBar;
class SceneObject;
class SpriteGroup;

class PixelsController : public Component {
public:
    // Pairs of label and cell colours whose legible look is kept at a time.
    static constexpr size_t MAX_LEGIBLE_PAIRS = 4096;
    // A run of opaque cells: [x0, x1, y] in a row or [y0, y1, x] in a column (end exclusive).
    using Run = std::array<int, 3>;
    // Builds one fresh cell under `parent` (the pool parent); the pool calls it _dimension²
    // times at creation. The object may come back inactive.
    using CellTemplate = std::function<PixelCross*(SceneObject* parent)>;

    static constexpr int DEFAULT_DIMENSION = 64;
    // How many cells ahead a layout asks for the next cells' memory.
    static constexpr size_t PREFETCH_AHEAD = 16;
    // Label colours on light and on dark cells.
    static constexpr Color ColorBlack{0, 0, 0, 1};
    static constexpr Color ColorWhite{1, 1, 1, 1};

    // What the scene gives the board.
    struct Wiring {
        int dimension = DEFAULT_DIMENSION;  // the pool holds at least dimension² cells
        // Not above `dimension`: the pool stays dimension². Above it: the pool grows, up to this
        // side, until the largest picture of the catalogue fits (width x height cells).
        int maxDimension = 0;
        ModelController* modelController = nullptr;
        // Shows the restart button for the board's progress (0 .. 1: only a finished picture
        // offers it); empty: nothing shows it.
        std::function<void(float)> showRestart;
        ProgressBar* progressBar = nullptr;
        ColorsPanel* colorsPanel = nullptr;
        CellTemplate templatePixel;
        SceneObject* parentPool = nullptr;  // parent of every cell; shown while a picture is on
        GridMesh* gridMesh = nullptr;
        SpritePtr cross;   // a stitched cell
        SpritePtr square;  // an unstitched cell
    };
    // Sets the scene values; called by the scene builder before start-up.
    void Wire(Wiring wiring);

    // Lays out the current picture of the catalogue (on "LEVEL_SELECTED" and for the tutorial).
    void OnLevelSelected();
    // Makes every pool cell inactive.
    void DisablePixels();
    // Stitches the cell under the world point `point` (x, y) with the palette bar's selected
    // colour; nothing without a selected entry or outside the picture.
    void DrawPixel(Vec3 point);
    // Stitches, as DrawPixel does, every cell that the segment from `from` to `to` (world
    // points) passes through, each once, in order from `from`: a pointer that moves more than a
    // cell between two frames leaves no gap. A segment of no length is DrawPixel(to).
    void DrawLine(Vec3 from, Vec3 to);
    // The fill tool's tap at the world point `point`: on an unstitched cell of the selected
    // colour, stitches it and every such cell joined to it (FillRegion) as DrawPixel would, with
    // one stitch sound for them all; on any other cell does what DrawPixel does. Returns the
    // cells it stitched right.
    int FillAt(Vec3 point);
    // A fill is stitching its cells (they make no sound of their own).
    bool IsFilling() const { return _filling; }
    // A cell was just stitched with its own colour: counts it, records it and may complete the
    // picture. Called by the cell before it changes its look.
    void SetPixel(int index);
    // A stitched cell was erased: records it as unstitched.
    void ErasePixel(int index);
    // Told after every stitch DrawPixel or DrawLine gives a cell that was not stitched right
    // yet: the cell, its status before, and the colour and luminance it was stitched with.
    using StitchWatcher =
        std::function<void(PixelCross& cell, PixelStatus before, Color color, float grayscale)>;
    void SetStitchWatcher(StitchWatcher watcher) { _stitchWatcher = std::move(watcher); }
    // Takes back the right stitch of cell (x, y) (an undo): one stitched cell fewer, the cell
    // unstitched in the save data and on the board, the count announced, and a picture that was
    // complete shows it is not any more. Nothing for a cell that is not stitched right.
    void UnstitchPixel(int x, int y);
    // Fades every cell label to `alpha`; nothing before the first layout.
    void SetPixelsAlpha(float alpha);
    // Told of every cell that becomes stitched with its own colour (true) or is erased from
    // that state (false), with its cell index, as soon as the board has counted it: the player
    // aids keep their per-colour counts from it. One listener; empty for none.
    std::function<void(int index, bool stitched)> onCellChanged;

    // Cells of the picture on the board.
    float PixelCount() const { return _pixelCount; }
    // Cells stitched with their own colour.
    int PixelsReady() const { return _pixelsReady; }
    // PixelsReady / PixelCount, and 0 for a picture without cells.
    float Progress() const;
    // Alpha of every cell label; 0 until first set.
    float NumberAlpha() const { return _numberAlpha; }
    // How a label of colour `label` is drawn on a cell drawn `look` so that it reads 3:1
    // (LabelContrast): the colour (the other label colour where `label` cannot reach it) and
    // its least alpha. Measured once per pair of colours: a picture has few of them and
    // thousands of cells.
    struct LegibleLabel {
        Color color;
        float floor;
    };
    LegibleLabel Legible(Color label, Color look);
    const SpritePtr& SpriteCross() const { return _cross; }
    const SpritePtr& SpriteSquare() const { return _square; }
    // The pool parent and its world placement (read once per layout while one runs).
    SceneObject* ParentPool() const { return _parentPool; }
    WorldPlacement PoolPlacement() const;

    // The pool, _dimension² cells in cell-index order (the side chosen at creation).
    int Dimension() const { return _dimension; }
    // The groups that draw the cells' images and labels (null without cells).
    SpriteGroup* ImageGroup() const { return _imageGroup; }
    SpriteGroup* LabelGroup() const { return _labelGroup; }
    const std::vector<PixelCross*>& Pixels() const { return _pixels; }
    // Size of the picture on the board, in pixels.
    int WidthImage() const { return _widthImage; }
    int HeightImage() const { return _heightImage; }
    // The cell of column x, row y (row 0 = bottom); null over a transparent pixel or outside.
    PixelCross* CellAt(int x, int y) const;
    // The palette of the picture on the board, in hue order.
    const std::vector<Color>& PaletteColors() const { return _paletteColors; }
    // The runs of the last layout, as given to the grid lines (edge copies last).
    const std::vector<Run>& Horizontals() const { return _horizontals; }
    const std::vector<Run>& Verticals() const { return _verticals; }

protected:
    void OnCreated() override;
    void OnActivated() override;
    void OnDeactivated() override;

private:
    // The pool side for the catalogue: the wired side, grown to the largest picture's.
    int PoolSideForCatalogue() const;
    // The layout proper (OnLevelSelected sets the cell groups up around it).
    void LayOut();
    // The cell under a world point, or null.
    PixelCross* GetPixel(Vec3 point) const;
    // One cell's stitch from the pointer, told to the stitch watcher.
    void Stitch(PixelCross& cell, Color color, float grayscale);
    // Makes cells [count, end of the enabled prefix) inactive.
    void DisablePixelsFrom(int count);
    void OnClickClearYes();
    void OnClickHelp();
    void OnReachMenu();

    int _dimension = DEFAULT_DIMENSION;
    int _maxDimension = 0;
    SpriteGroup* _imageGroup = nullptr;
    SpriteGroup* _labelGroup = nullptr;
    ModelController* _modelController = nullptr;
    std::function<void(float)> _showRestart;
    ProgressBar* _progressBar = nullptr;
    ColorsPanel* _colorsPanel = nullptr;
    CellTemplate _templatePixel;
    SceneObject* _parentPool = nullptr;
    WorldPlacement _poolPlacement{};
    GridMesh* _gridMesh = nullptr;
    SpritePtr _cross;
    SpritePtr _square;

    int _widthImage = 0;
    int _heightImage = 0;
    std::vector<PixelCross*> _pixels;
    // Cells [0, _enabledCount) of the pool may be active; every later one is inactive.
    int _enabledCount = 0;
    // _imagePixels[x * _heightImage + y]: the cell of each pixel, null where it is transparent.
    std::vector<PixelCross*> _imagePixels;
    bool _laidOut = false;
    bool _inLayout = false;
    // Whether the picture on the board has a save record (levels do, the tutorial does not).
    bool _hasLevel = false;
    std::vector<Color> _paletteColors;
    std::unordered_set<Color, ColorHash> _rawPaletteColors;
    std::vector<Run> _horizontals;
    std::vector<Run> _verticals;
    StitchWatcher _stitchWatcher;
    float _pixelCount = 0;
    float _numberAlpha = 0;
    std::unordered_map<uint64_t, LegibleLabel> _legible;  // by both colours in 8 bits a channel
    Color _lastLegibleLabel{}, _lastLegibleLook{};
    std::optional<LegibleLabel> _lastLegible;
    LegibleLabel LegibleOf(Color label, Color look);
    int _pixelsReady = 0;
    bool _filling = false;
};
