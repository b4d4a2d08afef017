/*
 * Keeps a picture's zoom, position and selected colour under a folder/name key and puts them back
 * when it is opened again. OnLevelSelected sets _openKey, restores a stored view if the picture is
 * begun, notes the result in _openedWith and starts the timed sequence. The timer, the quit hook
 * and OnLeave all write through Remember, which does nothing while _openKey is empty. Clearing
 * that key is therefore what ends remembering for a picture.
 */
#include "aids/ViewResume.h"

#include <cmath>
#include <filesystem>

#include "aids/AidsController.h"
#include "aids/BoardViewMover.h"
#include "board/ColorPalette.h"
#include "board/ColorsPanel.h"
#include "core/EventManager.h"
#include "core/Events.h"
#include "core/ModelController.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/services/QuitRequest.h"
#include "input/MainCamera.h"

namespace {

// Colours are compared and stored as 8 bits a channel, red highest, so tiny float differences do
// not matter. For example (1, 0.5, 0, 1) gives 0xFF8000FF, as 127.5 rounds to 128. fmax turns a
// NaN channel into 0 before lround sees it.
uint32_t Pack(Color c) {
    auto byte = [](float v) {
        return static_cast<uint32_t>(std::lround(std::fmin(std::fmax(v, 0.0f), 1.0f) * 255.0f));
    };
    return (byte(c.r) << 24) | (byte(c.g) << 16) | (byte(c.b) << 8) | byte(c.a);
}

}  // namespace

void ViewResume::Wire(Wiring wiring) {
    _w = std::move(wiring);
}

void ViewResume::OnActivated() {
    EventManager::AddListener(Events::LEVEL_SELECTED,
                              Callback::Of<&ViewResume::OnLevelSelected>(this));
    EventManager::AddListener(Events::CLICK_MENU, Callback::Of<&ViewResume::OnLeave>(this));
    EventManager::AddListener(Events::CLICK_HELP, Callback::Of<&ViewResume::OnClickHelp>(this));
    if (QuitRequest* quit = GetScene().GetServices().quit) {
        quit->AddHook(Callback::Of<&ViewResume::Remember>(this));
    }
}

void ViewResume::OnDeactivated() {
    EventManager::RemoveListener(Events::LEVEL_SELECTED,
                                 Callback::Of<&ViewResume::OnLevelSelected>(this));
    EventManager::RemoveListener(Events::CLICK_MENU, Callback::Of<&ViewResume::OnLeave>(this));
    EventManager::RemoveListener(Events::CLICK_HELP,
                                 Callback::Of<&ViewResume::OnClickHelp>(this));
    if (QuitRequest* quit = GetScene().GetServices().quit) {
        quit->RemoveHook(Callback::Of<&ViewResume::Remember>(this));
    }
}

std::string ViewResume::CurrentKey() const {
    if (!_w.modelController || _w.modelController->IsTutorial ||
        !_w.modelController->ImageCurrent()) {
        return {};
    }
    const int collection = _w.modelController->Data().CollectionIndex;
    if (collection < 0 || collection >= static_cast<int>(_w.collections.size())) {
        return {};
    }
    // Takes the last part of the path, so "x/01-animals" gives "01-animals". A path ending in a
    // slash has an empty last part, which yields no key.
    const std::string folder =
        std::filesystem::path(_w.collections[static_cast<size_t>(collection)]).filename().string();
    const std::string& name = _w.modelController->ImageCurrent()->name;
    if (folder.empty() || name.empty()) {
        return {};
    }
    return folder + "/" + name + ".png";
}

PictureView ViewResume::CurrentView() const {
    PictureView view;
    if (_w.view) {
        view.zoom = _w.view->Zoom();
        view.x = _w.view->Position().x;
        view.y = _w.view->Position().y;
    }
    // With no palette entry selected, the colour is left unset and Restore then leaves the
    // selection alone.
    if (_w.colorsPanel && _w.colorsPanel->CurrentColorPalette()) {
        view.color = Pack(_w.colorsPanel->SelectedColor());
    }
    return view;
}

void ViewResume::Remember() {
    if (_openKey.empty() || !_w.aidsController || !_w.view || !_w.view->IsReady()) {
        return;
    }
    if (!IsBegun()) {
        return;  // nothing to come back to
    }
    const PictureView now = CurrentView();
    if (!(now == _openedWith)) {
        _w.aidsController->RememberView(_openKey, now);
        // From here on _openedWith is the last view written, so the next call writes again only if
        // something has changed since.
        _openedWith = now;
    }
}

bool ViewResume::IsBegun() const {
    const float progress =
        _w.modelController ? _w.modelController->Data().CurrentImageProgress() : 0;
    // Both ends are excluded: 0 is an untouched or cleared picture, 1 a finished one. A missing
    // model controller counts as 0.
    return progress > 0 && progress < 1;
}

void ViewResume::OnLevelSelected() {
    // The previous picture's timer stops first, so it cannot go on beside the one started below.
    StopSequence(_rememberEvery);
    _openKey = CurrentKey();
    if (_openKey.empty() || !_w.aidsController) {
        return;
    }
    std::optional<PictureView> view = _w.aidsController->ViewOf(_openKey);
    if (view && IsBegun()) {
        Restore(*view);
    }
    // Read after Restore, so a restored view counts as unchanged. Read earlier, it would be
    // written again at the next tick.
    _openedWith = CurrentView();
    if (!_delay) {
        _delay.emplace(REMEMBER_SECONDS);
    }
    _delay->Reset();
    _rememberEvery = StartSequence(RememberEvery());
}

void ViewResume::OnLeave() {
    // Has to come before the key is cleared, because Remember returns at once on an empty key.
    Remember();
    _openKey.clear();
    StopSequence(_rememberEvery);
}

void ViewResume::OnClickHelp() {
    // Unlike OnLeave, this writes nothing: a move made since the last write is not kept.
    _openKey.clear();
    StopSequence(_rememberEvery);
}

Sequence ViewResume::RememberEvery() {
    while (true) {
        // Waits first, so the first write comes after a full delay. _delay must be filled before
        // the sequence starts. The loop has no end of its own and runs until StopSequence.
        co_await *_delay;
        Remember();
    }
}

void ViewResume::Restore(const PictureView& view) {
    // The colour is handled before the view and apart from it, so it comes back even when the
    // position or zoom is refused below.
    if (view.color && _w.colorsPanel) {
        for (size_t i = 0; i < _w.colorsPanel->EntryCount(); ++i) {
            ColorPalette* entry = _w.colorsPanel->Entry(i);
            if (entry && Pack(entry->GetColor()) == *view.color) {
                _w.colorsPanel->SetColorPalette(entry);
                break;
            }
        }
    }
    const MainCamera* camera = _w.view ? _w.view->GetMainCamera() : nullptr;
    if (!camera || !_w.view->IsReady()) {
        return;
    }
    // NaN passes both range comparisons, since any comparison with it is false, so finiteness is
    // tested separately.
    if (!std::isfinite(view.zoom) || !std::isfinite(view.x) || !std::isfinite(view.y) ||
        view.zoom < camera->MinZoom() || view.zoom > camera->MaxZoom()) {
        Log::Info("The view this picture was left with does not fit this screen; it opens framed");
        return;
    }
    const Vec3 framed = _w.view->Position();
    const float framedZoom = _w.view->Zoom();
    // The depth comes from the framed position, as the stored view has only x, y and zoom.
    _w.view->Place({view.x, view.y, framed.z}, view.zoom);
    // The limits are read with the stored zoom already in place and are symmetric about 0. With a
    // limit of 3, an x of -4 is refused and the framed view saved above is put back.
    if (std::fabs(view.x) > camera->GetClampX() || std::fabs(view.y) > camera->GetClampY()) {
        _w.view->Place(framed, framedZoom);
        Log::Info("The view this picture was left with lies off the picture; it opens framed");
    }
}
