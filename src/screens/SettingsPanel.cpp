/*
 * Runs the settings panel: its sound switch, speaker icon, back button and privacy page. The saved
 * IsSoundOn value is the truth, and the switch and icon are drawn from it: set at once when the
 * settings open, animated when the player toggles. Each toggle writes the value first and sends
 * its events afterwards. Wire has to come before activation, because OnActivated hooks up only the
 * buttons it finds. Missing parts are skipped.
 */
#include "screens/SettingsPanel.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "core/EventManager.h"
#include "core/Events.h"
#include "core/ModelController.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/services/Platform.h"
#include "engine/text/TextStyle.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSlider.h"
#include "engine/ui/UiText.h"
#include "localization/LocalizationController.h"
#include "uikit/AnimationController.h"
#include "uikit/MyButton.h"
#include "uikit/ToggleSwitch.h"

namespace {

// The sound row: the label at the reading side, the switch at the other, the speaker just
// inside the switch. Canvas units.
constexpr float TOGGLE_INSET = 75;  // from the row's edge to the switch's centre
constexpr float ICON_INSET = 222;   // from the row's edge to the speaker's centre
// Vertical offset of the speaker from the row's middle line.
constexpr float ICON_RISE = 2;

}  // namespace

void SettingsPanel::Wire(const Wiring& w) {
    _modelController = w.modelController;
    _animationController = w.animationController;
    _localizationController = w.localizationController;
    _backButton = w.backButton;
    _soundToggleButton = w.soundToggleButton;
    _privacyButton = w.privacyButton;
    _soundButtonIcon = w.soundButtonIcon;
    _tPanel = w.tPanel;
    _tSoundToggle = w.tSoundToggle;
    _canvasGroup = w.canvasGroup;
    _soundToggle = w.soundToggle;
    _spriteSoundOn = w.spriteSoundOn;
    _spriteSoundOff = w.spriteSoundOff;
    _textSound = w.textSound;
}

// Switches the object of _tPanel; the listeners follow this component's own activation instead.
void SettingsPanel::EnablePanel() {
    if (_tPanel) {
        _tPanel->Object().SetActive(true);
    }
}

void SettingsPanel::DisablePanel() {
    if (_tPanel) {
        _tPanel->Object().SetActive(false);
    }
}

// Adds and removes are paired with OnDeactivated, so that switching the component off and on does
// not leave a button calling its handler twice.
void SettingsPanel::OnActivated() {
    EventManager::AddListener(Events::CLICK_SETTINGS,
                              Callback::Of<&SettingsPanel::OnClickSettings>(this));
    if (_backButton) {
        _backButton->onClick.Add<&SettingsPanel::OnClickBackSettings>(this);
    }
    if (_soundToggleButton) {
        _soundToggleButton->onClick.Add<&SettingsPanel::OnClickSoundToggle>(this);
    }
    if (_privacyButton) {
        _privacyButton->onClick.Add<&SettingsPanel::OnClickPrivacy>(this);
    }
}

void SettingsPanel::OnDeactivated() {
    EventManager::RemoveListener(Events::CLICK_SETTINGS,
                                 Callback::Of<&SettingsPanel::OnClickSettings>(this));
    if (_backButton) {
        _backButton->onClick.Remove<&SettingsPanel::OnClickBackSettings>(this);
    }
    if (_soundToggleButton) {
        _soundToggleButton->onClick.Remove<&SettingsPanel::OnClickSoundToggle>(this);
    }
    if (_privacyButton) {
        _privacyButton->onClick.Remove<&SettingsPanel::OnClickPrivacy>(this);
    }
}

// Lays the sound row out for the reading direction known at this moment. Left to right, the
// speaker sits 222 units in from the right edge and the switch 75, which leaves 147 between their
// centres; right to left, the speaker's anchor and sign flip.
void SettingsPanel::OnFirstFrame() {
    const bool ltr = !_localizationController || _localizationController->IsLTR();
    if (UiImage* icon = _soundButtonIcon.Get(); icon && icon->Rect()) {
        const Vec2 anchor = ltr ? Vec2{1, 0.5f} : Vec2{0, 0.5f};
        icon->Rect()->SetAnchors(anchor, anchor);
        icon->Rect()->SetAnchoredPosition({ltr ? -ICON_INSET : ICON_INSET, ICON_RISE});
    }
    ToggleSwitch::PlaceRow(_textSound.Get(), _tSoundToggle.Get(), ltr, TOGGLE_INSET);
}

// Without a model controller the sound reads as off.
bool SettingsPanel::IsSoundOn() const {
    return _modelController && _modelController->Data().IsSoundOn;
}

void SettingsPanel::ShowSoundIcon(bool on) {
    if (_soundButtonIcon) {
        _soundButtonIcon->SetSprite(on ? _spriteSoundOn : _spriteSoundOff);
    }
}

// Brings the panel in line with the save data each time the settings open, and clears the mark
// that something was changed.
void SettingsPanel::OnClickSettings() {
    if (_modelController) {
        _modelController->WasChangeSettings = false;
    }
    const bool on = IsSoundOn();
    // A switch animation still running would go on moving the slider after the value is set below.
    StopSequence(_animSound);
    if (_soundToggle) {
        // Set without notifying, since this only shows the saved state and is not a change by the
        // player.
        _soundToggle->SetValueWithoutNotify(on ? 1.0f : 0.0f);
    }
    ShowSoundIcon(on);
}

void SettingsPanel::OnClickSoundToggle() {
    if (!_modelController) {
        Log::Warning("The sound switch has no save data to change");
        return;
    }
    _modelController->WasChangeSettings = true;
    // Taken from the save data and not from the slider, which may still be moving from the last
    // press. Two quick presses therefore bring the setting back to where it was.
    const bool nowOn = !IsSoundOn();
    StopSequence(_animSound);
    _animSound = StartSequence(ToggleSwitch::ToggleAnim(
        &Time(), _soundToggle, nowOn,
        _animationController ? _animationController->EaseOut() : AnimationCurve::EaseOut()));
    StopSequence(_animSoundIcon);
    _animSoundIcon = StartSequence(IconAnim(_soundButtonIcon));
    // Written before the events go out, so that listeners reading the save data find the new
    // value.
    _modelController->Data().IsSoundOn = nowOn;
    ShowSoundIcon(nowOn);
    EventManager::TriggerEvent(nowOn ? Events::TOGGLE_ON : Events::TOGGLE_OFF);
    EventManager::TriggerEvent(Events::SETTINGS_CHANGE);
}

void SettingsPanel::OnClickBackSettings() {
    EventManager::TriggerEvent(Events::CLICK_BACK_SETTINGS);
}

// Turns the setting into something a browser can open: text with a scheme is returned unchanged,
// and anything else is taken as a file path relative to the assets folder.
std::string SettingsPanel::PrivacyAddress(const std::string& setting,
                                          const std::string& assetsPath) {
    if (setting.find("://") != std::string::npos) {
        return setting;
    }
    namespace fs = std::filesystem;
    // With an error code, a failed lookup does not throw; the joined path is then used as it
    // stands. On success the dots are resolved: /game/assets joined with ../p.html becomes
    // /game/p.html.
    std::error_code ec;
    fs::path page = fs::path(assetsPath) / setting;
    fs::path absolute = fs::absolute(page, ec);
    if (!ec) {
        page = absolute.lexically_normal();
    }
    return "file://" + page.generic_string();
}

void SettingsPanel::OnClickPrivacy() {
    Services& services = GetScene().GetServices();
    // Built before the platform test so that the warning can name the page.
    const std::string address = PrivacyAddress(ModelController::PRIVACY_URL, services.assetsPath);
    if (!services.platform) {
        Log::Warning(FormatText("Nothing can open the privacy page {0}", {address}));
        return;
    }
    Log::Info(FormatText("Opening the privacy page {0}", {address}));
    // A desktop without a browser for the address logs the failure; the game carries on.
    services.platform->OpenUrl(address);
}

// The speaker squeezes a little and springs back, linearly, in two short phases.
Sequence SettingsPanel::IconAnim(Ref<UiImage> icon) {
    // This pointer serves only to read the starting scale before the first wait. Later steps fetch
    // the rect again through the checked reference, as the icon may go between frames.
    RectTransform* rect = icon ? icon->Rect() : nullptr;
    const Vec3 start = rect ? rect->LocalScale() : Vec3{1, 1, 1};
    const Vec3 squeezed{ICON_SQUEEZE, ICON_SQUEEZE, ICON_SQUEEZE};
    const Vec3 rest{1, 1, 1};
    for (int phase = 0; phase < 2; ++phase) {
        // Starting from the present scale lets a press during a running squeeze carry on without a
        // jump. The second phase can start from the squeezed size because the first one's last
        // step has t clamped to 1.
        const Vec3 from = phase == 0 ? start : squeezed;
        const Vec3 to = phase == 0 ? squeezed : rest;
        float elapsed = 0;
        bool first = true;
        while (first || elapsed < ICON_PHASE) {
            first = false;
            elapsed += Time().unscaledDeltaTime;
            const float t = std::clamp(elapsed / ICON_PHASE, 0.0f, 1.0f);
            if (icon && icon->Rect()) {
                icon->Rect()->SetLocalScale(from + (to - from) * t);
            }
            co_await NextFrame{};
        }
    }
    if (icon && icon->Rect()) {
        icon->Rect()->SetLocalScale(rest);
    }
}
