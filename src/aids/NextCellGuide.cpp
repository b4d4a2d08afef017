/*
 * Turns a request for the next cell, from a key or a FindNext() call, into a camera glide, a flash
 * on the cell, a colour choice and a cursor move. NextCell() only looks, building its cell list
 * afresh from the board on each call, and FindNext() acts on the answer. Glide and flash are
 * separate sequences spread over several frames, kept by handle so that a newer request or
 * StopAll() can cut them short.
 */
#include "aids/NextCellGuide.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "aids/BoardViewMover.h"
#include "aids/CellCursor.h"
#include "board/Board.h"
#include "board/ColorPalette.h"
#include "board/ColorsPanel.h"
#include "board/PixelsController.h"
#include "core/EventManager.h"
#include "core/Events.h"
#include "core/ModelController.h"
#include "engine/AnimationCurve.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/render/SpriteRenderer.h"
#include "input/InputController.h"
#include "input/MainCamera.h"

void NextCellGuide::Wire(const Wiring& wiring) {
    WireMark(wiring.board);
    _colorsPanel = wiring.colorsPanel;
    _cursor = wiring.cursor;
}

void NextCellGuide::OnCreated() {
    _flashObject = MakeMark("NextCellFlash");
    _flashRenderer = AddSquare(_flashObject, Color{1, 1, 1, 0}, ORDER, {0, 0, 0},
                               {FLASH_SIZE, FLASH_SIZE, 1});
}

void NextCellGuide::OnActivated() {
    for (std::string_view event :
         {Events::LEVEL_SELECTED, Events::CLICK_HELP, Events::CLICK_MENU, Events::LEVEL_COMPLETED}) {
        EventManager::AddListener(event, Callback::Of<&NextCellGuide::StopAll>(this));
    }
}

void NextCellGuide::OnDeactivated() {
    // The same events as in OnActivated(), so no listener stays behind; an event added there has
    // to be added here too.
    for (std::string_view event :
         {Events::LEVEL_SELECTED, Events::CLICK_HELP, Events::CLICK_MENU, Events::LEVEL_COMPLETED}) {
        EventManager::RemoveListener(event, Callback::Of<&NextCellGuide::StopAll>(this));
    }
}

// A stopped glide leaves the view where it was at that moment, without jumping to its target.
void NextCellGuide::StopAll() {
    // The camera belongs to whoever frames the picture now (a new picture, the completion).
    StopSequence(_glide);
    StopSequence(_flash);
    // A stopped flash never reaches its own last line, so the square is switched off here.
    if (_flashObject) {
        _flashObject->SetActive(false);
    }
}

void NextCellGuide::OnFrame() {
    if (!TakesKeys()) {
        return;
    }
    for (const KeyEvent& e : GetScene().GetInput().keyEvents) {
        // Repeats are skipped, so holding Tab makes one search, not a run of glides.
        const bool key = !e.repeat && ((e.key == Key::Tab && !e.mods.ctrl) ||
                                       (e.key == Key::F && e.mods.ctrl));
        if (key && FindNext()) {
            EventManager::TriggerEvent(Events::BUTTON_PRESS);
        }
    }
}

int NextCellGuide::CellsLeft() const {
    if (!_pixelsController) {
        return 0;
    }
    return std::max(0, static_cast<int>(_pixelsController->PixelCount()) -
                           _pixelsController->PixelsReady());
}

bool NextCellGuide::ShouldPulse() const {
    if (!_view || !_view->IsReady() || IsTutorial()) {
        return false;
    }
    const int left = CellsLeft();
    // True for 1 to 9 cells left; a finished picture gives 0 and does not pulse.
    return left > 0 && left < PULSE_BELOW;
}

std::optional<NextCellFinder::Cell> NextCellGuide::NextCell() const {
    if (!_view || !_view->IsReady()) {
        return std::nullopt;
    }
    const bool anySelected = _colorsPanel && _colorsPanel->CurrentColorPalette() != nullptr;
    const Color selected = anySelected ? _colorsPanel->SelectedColor() : Color{};
    // Cells are numbered row by row from the bottom, the order the finder breaks ties in.
    const Board& board = _pixelsController->GetBoard();
    // With no colour chosen the index is -1, and the >= 0 test below then keeps every cell from
    // counting as selected.
    const int selectedIndex = anySelected ? board.PaletteIndexOf(selected) : -1;
    std::vector<NextCellFinder::Cell> cells;
    cells.reserve(static_cast<size_t>(board.CellCount()));
    for (int cell = 0; cell < board.CellCount(); ++cell) {
        cells.push_back({board.CellX(cell), board.CellY(cell), board.IsStitched(cell),
                         selectedIndex >= 0 && board.PaletteIndexOf(cell) == selectedIndex});
    }
    return NextCellFinder::Choose(cells, _view->ViewCentreCell());
}

bool NextCellGuide::FindNext() {
    const std::optional<NextCellFinder::Cell> next = NextCell();
    if (!next) {
        return false;
    }
    const float zoom = _view->Zoom();
    float target = zoom;
    if (const MainCamera* camera = _view->GetMainCamera(); camera && zoom > camera->MinZoomAppear()) {
        // A larger zoom value shows more of the board. The upper limit is the present zoom, so the
        // guide does not zoom out to reach 8: with a MinZoom of 3, a view at 20 comes in to 8 and
        // one at 6 stays at 6. The inner max keeps that limit from falling below the lower one,
        // which std::clamp requires.
        target = std::clamp(GUIDE_ZOOM, camera->MinZoom(), std::max(camera->MinZoom(), zoom));
    }
    const Vec3 cell = _view->CellCentre(next->x, next->y);
    // The old glide goes first, since two at once would both place the view each frame. The new
    // one starts from wherever the view is now.
    StopSequence(_glide);
    _glide = StartSequence(Glide(_view->Position(), zoom, _view->PositionShowing(cell, target), target));
    _flashObject->GetTransform().localPosition = cell;
    StopSequence(_flash);
    _flash = StartSequence(Flash());
    SelectColourOf(next->x, next->y);
    if (_cursor) {
        _cursor->ShowAt(next->x, next->y);  // the cursor waits on the cell: Space stitches it
    }
    return true;
}

void NextCellGuide::SelectColourOf(int x, int y) {
    // Once the chosen colour is done the guide leads to a cell of another one: that colour
    // becomes the chosen one, so the next stitch there is right.
    const int cell =
        _pixelsController ? _pixelsController->GetBoard().CellAt(x, y) : Board::NO_CELL;
    if (cell == Board::NO_CELL || _colorsPanel == nullptr) {
        return;
    }
    const Color own = _pixelsController->GetBoard().ColorOf(cell);
    if (_colorsPanel->CurrentColorPalette() != nullptr && _colorsPanel->SelectedColor() == own) {
        return;
    }
    for (size_t i = 0; i < _colorsPanel->EntryCount(); ++i) {
        const ColorPalette* entry = _colorsPanel->Entry(i);
        if (entry && entry->GetColor() == own) {
            _colorsPanel->SetColorPalette(static_cast<int>(i));
            return;
        }
    }
}

// The arguments are taken by value because the sequence outlives the call that starts it.
Sequence NextCellGuide::Glide(Vec3 from, float fromZoom, Vec3 to, float toZoom) {
    const AnimationCurve curve = AnimationCurve::EaseInOut();
    float elapsed = 0;
    while (elapsed < GLIDE_DURATION) {
        elapsed += Time().unscaledDeltaTime;
        const float u = std::clamp(elapsed / GLIDE_DURATION, 0.0f, 1.0f);
        // The end uses exactly 1 rather than the curve's value, so the view lands on the target
        // itself.
        const float e = u >= 1 ? 1 : curve.Evaluate(u);
        _view->Place(from + (to - from) * e, fromZoom + (toZoom - fromZoom) * e);
        if (u >= 1) {
            co_return;
        }
        co_await NextFrame{};
    }
    _view->Place(to, toZoom);
}

Sequence NextCellGuide::Flash() {
    _flashObject->SetActive(true);
    float elapsed = 0;
    while (elapsed < FLASH_DURATION) {
        const float u = elapsed / FLASH_DURATION;
        // Three half waves of the sine: alpha is 0 at the start, peaks at 0.85 after 0.15, 0.45
        // and 0.75 seconds, and drops to 0 between the peaks.
        const float wave = std::fabs(std::sin(u * static_cast<float>(FLASH_BLINKS) * 3.14159265f));
        _flashRenderer->SetColor({1, 1, 1, 0.85f * wave});
        co_await NextFrame{};
        elapsed += Time().unscaledDeltaTime;
    }
    _flashObject->SetActive(false);
}
