// The settings dialog over the menu: the sound switch, which turns every game sound on or off
// and changes the saved setting at once, a button that opens the privacy page, and a back
// button. It marks the change in the catalogue (WasChangeSettings), which then writes the save
// data when the dialog closes. The screen state machine grows and fades it in and out and switches
// its root; the component sits on an object that is never switched off, so it hears every
// "CLICK_SETTINGS". The scene owns it.
#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Sequence.h"
#include "engine/render/Sprite.h"
#include "uikit/ToggleSwitch.h"

class AnimationController;
class CanvasGroup;
class LocalizationController;
class ModelController;
class MyButton;
class RectTransform;
class UiButton;
class UiImage;
class UiSlider;
class UiText;

class SettingsPanel : public Component {
public:
    struct Wiring {
        ModelController* modelController = nullptr;
        AnimationController* animationController = nullptr;
        LocalizationController* localizationController = nullptr;
        MyButton* backButton = nullptr;
        UiButton* soundToggleButton = nullptr;  // the clickable area of the switch
        MyButton* privacyButton = nullptr;
        UiImage* soundButtonIcon = nullptr;
        RectTransform* tPanel = nullptr;  // the dialog's root, switched on and off
        RectTransform* tSoundToggle = nullptr;
        CanvasGroup* canvasGroup = nullptr;
        UiSlider* soundToggle = nullptr;  // 0 off, 1 on; moved only by this component
        SpritePtr spriteSoundOn;
        SpritePtr spriteSoundOff;
        UiText* textSound = nullptr;
    };

    // The switch's knob slides in this many seconds.
    static constexpr float TOGGLE_DURATION = ToggleSwitch::DURATION;
    // Each half of the speaker icon's squeeze takes this long, down to this scale.
    static constexpr float ICON_PHASE = 0.1f;
    static constexpr float ICON_SQUEEZE = 0.85f;

    // Called by game/ before start-up.
    void Wire(const Wiring& wiring);

    // The dialog's group (alpha, pointer input), for the screen state machine's transitions.
    CanvasGroup* Group() const { return _canvasGroup.Get(); }
    // The dialog's controls (for tests and scripts aimed at them).
    UiButton* SoundToggleButton() const { return _soundToggleButton.Get(); }
    MyButton* BackButton() const { return _backButton.Get(); }
    MyButton* PrivacyButton() const { return _privacyButton.Get(); }
    UiSlider* SoundToggle() const { return _soundToggle.Get(); }
    RectTransform* Root() const { return _tPanel.Get(); }
    RectTransform* SoundToggleRect() const { return _tSoundToggle.Get(); }
    // Switch the dialog's root on and off (the screen state machine).
    void EnablePanel();
    void DisablePanel();

    // The address the privacy button opens: PRIVACY_URL unchanged when it names a scheme
    // ("https://..."), otherwise a file of the assets folder as a file:// address.
    static std::string PrivacyAddress(const std::string& setting, const std::string& assetsPath);

protected:
    void OnActivated() override;
    void OnFirstFrame() override;
    void OnDeactivated() override;

private:
    void OnClickSettings();
    void OnClickBackSettings();
    void OnClickSoundToggle();
    void OnClickPrivacy();
    bool IsSoundOn() const;
    void ShowSoundIcon(bool on);

    Sequence IconAnim(Ref<UiImage> icon);

    Ref<ModelController> _modelController;
    Ref<AnimationController> _animationController;
    Ref<LocalizationController> _localizationController;
    Ref<MyButton> _backButton;
    Ref<UiButton> _soundToggleButton;
    Ref<MyButton> _privacyButton;
    Ref<UiImage> _soundButtonIcon;
    Ref<RectTransform> _tPanel;
    Ref<RectTransform> _tSoundToggle;
    Ref<CanvasGroup> _canvasGroup;
    Ref<UiSlider> _soundToggle;
    SpritePtr _spriteSoundOn;
    SpritePtr _spriteSoundOff;
    Ref<UiText> _textSound;
    SequenceHandle _animSound;
    SequenceHandle _animSoundIcon;
};
