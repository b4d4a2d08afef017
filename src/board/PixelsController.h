// The board: the pool of stitch cells, the layout of the current picture, painting and
// completion. At creation it makes a fixed pool of cells from its cell template; every time a
// level is opened ("LEVEL_SELECTED") or the tutorial starts ("CLICK_HELP") it lays out one cell
// per opaque pixel of the current picture, builds the picture's state as a Board value (its
// cells, hue-sorted palette and the saved stitches), hands the runs of cells to the grid lines and
// the palette to the palette bar. The Board is the one place the picture's progress lives: every
// stitch, wrong stitch, fill, undo step and clear is one of its operations, and what follows a
// change (the count, the save record, the aids, the announcement, completion) is read from it;
// the cells only show the looks it hands them, so other views can show the same Board. While a
// picture is on the board it turns world points from pointer input into stitches; it clears the
// picture on request, fades the labels with the zoom and hides itself when the menu is
// reached. The pool is as large as the scene asks for, or larger when the catalogue holds a
// larger picture (up to the scene's limit, and never past MAX_CELL_POOL_SIDE a side); its cells
// and their labels are drawn by two sprite groups on the pool parent, each in a draw call or so.
// A picture larger than the pool, or above MAX_CELL_POOL_SIDE a side, is drawn by the board
// surface instead (no cell objects: the Board value and a drawing whose cost follows the
// screen), with the same stitching, counting, saving and completion. One per scene; the scene
// owns it and gives it its references and the cell template.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <unordered_map>
#include <vector>

#include "board/Board.h"
#include "board/PixelCross.h"
#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Vec.h"
#include "engine/render/Sprite.h"
#include "engine/render/WorldSpace.h"

class BoardSurface;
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
    // The cell pool grows to the catalogue's largest picture up to this side and no further.
    static constexpr int MAX_CELL_POOL_SIDE = 128;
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
        // Draws the pictures the pool cannot hold (on the pool parent's object, so it comes and
        // goes with the board); null: such pictures are refused.
        BoardSurface* surface = nullptr;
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
    // The same for cell index `cell` (the keyboard's and the gamepad's cursor).
    void DrawCell(int cell);
    // Stitches, as DrawPixel does, every cell that the segment from `from` to `to` (world
    // points) passes through, each once, in order from `from`: a pointer that moves more than a
    // cell between two frames leaves no gap. A segment of no length is DrawPixel(to).
    void DrawLine(Vec3 from, Vec3 to);
    // Fills from the cell under the world point `point` with the palette bar's selected colour
    // (Board::Fill): on a cell of that colour, the whole region of it joined through the four
    // neighbours; on another, one stitch. One stroke: the stroke watcher hears it whole, the
    // stitch sounds once, and a fill that stitches the last cells completes the picture as the
    // pen does. Nothing without a selected entry or outside the picture.
    void FillAt(Vec3 point);
    // Stitches cell `cell` with `colour` (luminance `grayscale`) as the pen does, told to the
    // stitch watcher; nothing for an index outside the board.
    void StitchCell(int cell, Color colour, float grayscale);
    // Stitches cell `index` with its own colour (as StitchCell).
    void SetPixel(int index);
    // Takes a cell's stitch away, right or wrong: counted down, recorded, the count announced
    // and a picture that was complete shows it is not any more.
    void UnstitchCell(int cell);
    // Told after every stitch the pen (DrawPixel, DrawLine, StitchCell) gives a cell that
    // changes it: the cell index and the board's change (its look before and after).
    using StitchWatcher = std::function<void(int cell, const Board::Change& change)>;
    void SetStitchWatcher(StitchWatcher watcher) { _stitchWatcher = std::move(watcher); }
    // Told of every stroke the board makes at once (a fill), with the changes it made.
    using StrokeWatcher = std::function<void(const Board::Stroke& stroke)>;
    void SetStrokeWatcher(StrokeWatcher watcher) { _strokeWatcher = std::move(watcher); }
    // Applies a recorded stroke to the board: its `after` looks in order, or with `undo` its
    // `before` looks last change first. Cells, counts, the save record, the progress bar and
    // the restart button follow as for the pen (a stroke that finishes the picture completes
    // it; one that takes a finished picture out of completion says so); the count is
    // announced and the stitch sounds once per stroke. The watchers are not told.
    void ApplyStroke(const Board::Stroke& stroke, bool undo);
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

    // The state of the picture on the board: its cells, palette, looks and counts. Every
    // change goes through it; the cells show it.
    const Board& GetBoard() const { return _board; }
    // Whether the picture on the board is drawn by the surface (then no cell has a pool cell),
    // and the surface (null when none was wired).
    bool OnSurface() const { return _onSurface; }
    BoardSurface* Surface() const { return _surface; }
    // Cells of the picture on the board.
    float PixelCount() const { return static_cast<float>(_board.CellCount()); }
    // Cells stitched with their own colour.
    int PixelsReady() const { return _board.StitchedCount(); }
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
    // The sprite views of the cells, by cell index; for the board's own parts and tests (the
    // rest of the game speaks cell indices and reads GetBoard()).
    const std::vector<PixelCross*>& Pixels() const { return _pixels; }
    // The cell index under the world point `point`, or Board::NO_CELL.
    int CellIndexAt(Vec3 point) const;
    // The world position of a cell's centre (whatever the pool parent's place); the origin for
    // an index outside the board.
    Vec3 CellWorldPosition(int cell) const;
    // What the player aids do to a cell's unstitched look (see PixelCross::SetUnstitchedLook);
    // nothing for an index outside the board.
    void SetUnstitchedLook(int cell, Color image, float labelFade);
    void ResetUnstitchedLook(int cell);
    // The same for many cells at once (a colour's cells): each shows `look` of its grey with its
    // label at `labelFade`, or with no `look` its plain grey again. Indices outside the board
    // are skipped.
    using UnstitchedLookOf = Color (*)(Color grey);
    void SetUnstitchedLooks(const std::vector<int32_t>& cells, UnstitchedLookOf look,
                            float labelFade);
    // The unstitched look a cell shows and its label's share of the label alpha.
    Color UnstitchedColor(int cell) const;
    float LabelFade(int cell) const;
    // The grey of a cell's own colour, (v, v, v, 1).
    Color CellGrey(int cell) const;
    // Gives a cell its label (a letter or a symbol); the label stays hidden on a right stitch.
    void SetCellLabel(int cell, const SpritePtr& sprite);
    const SpritePtr& CellLabel(int cell) const;
    // Size of the picture on the board, in pixels.
    int WidthImage() const { return _widthImage; }
    int HeightImage() const { return _heightImage; }
    // The sprite view of column x, row y (row 0 = bottom); null over a transparent pixel or
    // outside. As Pixels(): GetBoard().CellAt gives the cell index.
    PixelCross* CellAt(int x, int y) const;
    // The palette of the picture on the board, in hue order.
    const std::vector<Color>& PaletteColors() const { return _board.Palette(); }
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
    // The rest of the layout for a picture the surface draws.
    void LayOutOnSurface();
    // The view of a cell index, or null.
    PixelCross* View(int cell) const;
    // One cell's stitch from the pointer, told to the stitch watcher.
    void Stitch(int cell, Color color, float grayscale);
    // What follows a change the board made: the count, the save record, the aids and the
    // completion, then the cell's view. `single`: a change of its own (the pen), whose count
    // and sound are announced at once; in a stroke FinishStroke announces them.
    void Follow(const Board::Change& change, bool single);
    // After the changes of a stroke were followed: the count announced once, the completion
    // when the stroke finished the picture or the restart button told when it took the picture
    // out of completion, and the stitch sound once.
    void FinishStroke(const Board::Stroke& stroke, bool wasComplete);
    // The picture was just finished: the restart button and LEVEL_COMPLETED.
    void Complete();
    // The cell is recorded in the save data (levels only).
    void Record(int cell, bool stitched);
    // Makes cells [count, end of the enabled prefix) inactive.
    void DisablePixelsFrom(int count);
    void OnClickClearYes();
    void OnClickHelp();
    void OnReachMenu();

    int _dimension = DEFAULT_DIMENSION;
    int _maxDimension = 0;
    BoardSurface* _surface = nullptr;
    bool _onSurface = false;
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
    Board _board;
    // Whether the count was announced since the last change to it (a stroke in progress).
    bool _countAnnounced = true;
    bool _laidOut = false;
    bool _inLayout = false;
    // Whether the picture on the board has a save record (levels do, the tutorial does not).
    bool _hasLevel = false;
    std::vector<Run> _horizontals;
    std::vector<Run> _verticals;
    StitchWatcher _stitchWatcher;
    StrokeWatcher _strokeWatcher;
    float _numberAlpha = 0;
    std::unordered_map<uint64_t, LegibleLabel> _legible;  // by both colours in 8 bits a channel
    Color _lastLegibleLabel{}, _lastLegibleLook{};
    std::optional<LegibleLabel> _lastLegible;
    LegibleLabel LegibleOf(Color label, Color look);
};
