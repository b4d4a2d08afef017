#include "game/LayoutReporter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <utility>
#include <vector>

#include "ads/FullScreenAd.h"
#include "aids/AidsSettingsRows.h"
#include "aids/PlayAidsButtons.h"
#include "board/Board.h"
#include "board/ColorPalette.h"
#include "board/ColorsPanel.h"
#include "board/PixelsController.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiButton.h"
#include "game/ExportDialog.h"
#include "input/ButtonMinus.h"
#include "input/ButtonPlus.h"
#include "menu/ButtonMore.h"
#include "menu/CollectionPanel.h"
#include "menu/LevelPanel.h"
#include "menu/MenuPanel.h"
#include "screens/CanvasController.h"
#include "screens/GamePanel.h"
#include "screens/HelpPanel.h"
#include "screens/SettingsPanel.h"
#include "uikit/MyButton.h"

namespace {

// Gives six lowercase hex digits and drops alpha. Each channel is clamped to 0..1, scaled to 255
// and rounded, so 0.5 gives 127.5, then 128, then "80". The clamp also keeps each channel to two
// digits, which with the closing null fits the eight-byte buffer.
std::string Hex(const Color& c) {
    auto byte = [](float v) {
        return static_cast<int>(std::lround(std::fmin(1, std::fmax(0, v)) * 255));
    };
    char text[8];
    std::snprintf(text, sizeof text, "%02x%02x%02x", byte(c.r), byte(c.g), byte(c.b));
    return text;
}

// Writes a space before each number and no newline, so a caller can put a name in front and append
// more fields behind.
void PutRect(std::ostringstream& out, const RectTransform& rect) {
    const UiRect r = rect.ScreenRect();
    out << ' ' << std::lround(r.x) << ' ' << std::lround(r.y) << ' ' << std::lround(r.width) << ' '
        << std::lround(r.height);
}

}  // namespace

std::string LayoutReporter::Describe() const {
    std::ostringstream out;
    out.setf(std::ios::fixed);
    out.precision(1);
    if (_w.camera) {
        const Vec2 screen = _w.camera->ScreenSize();
        out << "screen " << std::lround(screen.x) << ' ' << std::lround(screen.y) << '\n';
    }
    if (_w.camera && _w.pixelsController) {
        const PixelsController& board = *_w.pixelsController;
        const int w = board.WidthImage();
        const int h = board.HeightImage();
        // Cells sit one world unit apart around the pool's centre.
        const WorldPlacement pool = board.PoolPlacement();
        const Vec3 first = pool.ToWorld({-(w - 1) * 0.5f, -(h - 1) * 0.5f, 0});
        const Vec3 next = pool.ToWorld({-(w - 1) * 0.5f + 1, -(h - 1) * 0.5f, 0});
        const Vec3 at = _w.camera->WorldToScreen(first);
        const Vec3 step = _w.camera->WorldToScreen(next);
        out << "board " << w << ' ' << h << ' ' << at.x << ' ' << at.y << ' ' << step.x - at.x
            << '\n';
        // Which palette entry each cell wants, row by row from the bottom; "-" where the
        // picture is transparent.
        const Board& cells = board.GetBoard();
        for (int y = 0; y < h; ++y) {
            out << "row " << y;
            for (int x = 0; x < w; ++x) {
                const int cell = cells.CellAt(x, y);
                out << ' ';
                if (cell == Board::NO_CELL) {
                    out << '-';
                } else {
                    out << cells.PaletteIndexOf(cell);
                }
            }
            out << '\n';
        }
    }
    if (_w.colorsPanel) {
        for (size_t i = 0; i < _w.colorsPanel->EntryCount(); ++i) {
            const ColorPalette* entry = _w.colorsPanel->Entry(i);
            if (entry == nullptr || entry->Transform() == nullptr ||
                !entry->Object().ActiveInHierarchy()) {
                continue;
            }
            out << "colour " << i << ' ' << Hex(entry->GetColor());
            PutRect(out, *entry->Transform());
            out << '\n';
        }
    }
    if (_w.progressBar) {
        out << "progress";
        PutRect(out, *_w.progressBar);
        out << '\n';
    }
    DescribeMenu(out);
    DescribeButtons(out);
    return out.str();
}

void LayoutReporter::DescribeMenu(std::ostringstream& out) const {
    const MenuPanel* menu = _w.menuPanel;
    // A root that is active but faded out to zero alpha counts as hidden; a menu without a group
    // is judged by its root alone.
    if (menu == nullptr || menu->Root() == nullptr || !menu->Root()->Object().ActiveInHierarchy() ||
        (menu->Group() && menu->Group()->Alpha() <= 0)) {
        return;
    }
    if (RectTransform* view = menu->LevelScrollView()) {
        out << "menu";
        PutRect(out, *view);
        out << '\n';
    }
    for (const Ref<LevelPanel>& ref : menu->Panels()) {
        const LevelPanel* tile = ref.Get();
        if (tile == nullptr || tile->Panel() == nullptr || !tile->Object().ActiveInHierarchy()) {
            continue;
        }
        out << "tile " << menu->CollectionIndex() << ' ' << tile->IndexLevel();
        PutRect(out, *RectTransform::Find(tile->Object()));
        // An unavailable picture reports -1, which no real share can be mistaken for, while others
        // use the same Percent rounding as the tile's progress bar.
        out << ' ' << (tile->IsLocked() ? 1 : 0) << ' '
            << (tile->IsUnavailable() ? -1 : LevelPanel::Percent(tile->ProgressAmount())) << '\n';
    }
    if (const ButtonMore* more = menu->GetButtonMore(); more && more->Object().ActiveInHierarchy()) {
        out << "more";
        PutRect(out, *RectTransform::Find(more->Object()));
        out << '\n';
    }
    for (const Ref<CollectionPanel>& ref : menu->Collections()) {
        const CollectionPanel* tab = ref.Get();
        if (tab == nullptr || !tab->Object().ActiveInHierarchy()) {
            continue;
        }
        out << "tab " << tab->Index();
        PutRect(out, *RectTransform::Find(tab->Object()));
        out << ' ' << (tab->IsSelected() ? 1 : 0) << '\n';
    }
    const std::pair<const char*, MyButton*> buttons[] = {
        {"collections", menu->ButtonCollections()}, {"options", menu->ButtonOptions()},
        {"help", menu->ButtonHelp()},               {"settings", menu->ButtonSettings()},
        {"exit", menu->ButtonExit()},               {"my-pictures", menu->ButtonMyPictures()}};
    for (const auto& [name, button] : buttons) {
        if (button == nullptr || !button->Object().ActiveInHierarchy()) {
            continue;
        }
        out << "button " << name;
        PutRect(out, *RectTransform::Find(button->Object()));
        out << '\n';
    }
}

void LayoutReporter::DescribeButtons(std::ostringstream& out) const {
    std::vector<std::pair<const char*, const Component*>> buttons;
    auto add = [&buttons](const char* name, const Component* button) {
        buttons.emplace_back(name, button);
    };
    if (const GamePanel* game = _w.gamePanel) {
        add("hand", game->ButtonHand());
        add("pen", game->ButtonPen());
        add("plus", game->GetButtonPlus());
        add("minus", game->GetButtonMinus());
        add("back", game->ButtonMenu());
        add("clear", game->ButtonClear());
        add("clear-yes", game->ButtonClearYes());
        add("clear-no", game->ButtonClearNo());
    }
    if (const SettingsPanel* settings = _w.settingsPanel) {
        add("settings-back", settings->BackButton());
        add("settings-switch", settings->SoundToggleButton());
        add("settings-privacy", settings->PrivacyButton());
    }
    if (const AidsSettingsRows* rows = _w.aidsRows) {
        add("settings-highlight", rows->Button(AidsSettingsRows::HIGHLIGHT));
        add("settings-symbols", rows->Button(AidsSettingsRows::SYMBOLS));
    }
    if (const PlayAidsButtons* aids = _w.aidsButtons) {
        add("find", aids->FindButton());
        add("undo", aids->UndoButton());
        add("redo", aids->RedoButton());
    }
    if (const ExportDialog* share = _w.exportDialog) {
        add("share", share->ShareButton());
    }
    if (const FullScreenAd* ad = _w.fullScreenAd) {
        add("ad-close", ad->CloseButton());
    }
    add("exit-yes", _w.exitYes);
    add("exit-no", _w.exitNo);
    if (const HelpPanel* help =
            _w.canvasController ? _w.canvasController->CurrentHelpPanel() : nullptr) {
        add("help-next", help->NextButton());
        add("help-previous", help->PreviousButton());
        add("help-skip", help->SkipButton());
        add("help-sound", help->SoundButton());
    }
    for (const auto& [name, button] : buttons) {
        // Only what shows: a closed dialog hides its box or fades its group out.
        if (button == nullptr || !button->Object().ActiveInHierarchy() ||
            CanvasGroup::EffectiveAlpha(button->Object()) <= 0) {
            continue;
        }
        const RectTransform* rect = RectTransform::Find(button->Object());
        if (rect == nullptr) {
            continue;
        }
        out << "button " << name;
        PutRect(out, *rect);
        out << '\n';
    }
}

void LayoutReporter::OnFrame() {
    std::string now = Describe();
    // Any difference restarts the count, so a moving or animated view keeps putting the block off.
    if (now != _seen) {
        _seen = std::move(now);
        _stillFor = 0;
        GetScene().RequestFrame();  // an idle window would otherwise not count the still frames
        return;
    }
    // Once the block is logged no more frames are requested from here. A view that changes and
    // returns to the logged state before settling elsewhere also stops here, without a second
    // copy.
    if (_seen == _written) {
        return;
    }
    // With STILL_FRAMES at 6, the changed frame sets the count to 0, the next five unchanged
    // frames raise it to 5 and ask for another, and the sixth writes.
    if (++_stillFor < STILL_FRAMES) {
        GetScene().RequestFrame();
        return;
    }
    _written = _seen;
    // The block is split so that each line gets its own log entry and prefix; the closing "end"
    // line tells a reader that the block is complete.
    std::istringstream lines(_written);
    std::string line;
    while (std::getline(lines, line)) {
        Log::Info("Layout: " + line);
    }
    Log::Info("Layout: end");
}
