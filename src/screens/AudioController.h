// The game's one sound player: it listens to the event bus and plays one fixed clip at one fixed
// volume scale for each sound event (button press and release, the sound switch, dialogs opening
// and closing, the game screen coming and going, a finished picture, a stitched cell), and it
// mutes the sound source to follow the saved sound setting whenever the save is loaded or the
// settings change. Every interface sound goes through it. One per scene; the scene owns it and
// gives it the model, the ten clips and the sound source (owned by the backend).
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <utility>

#include "engine/Callback.h"
#include "engine/Component.h"
#include "engine/audio/AudioClip.h"

class AudioPlayer;
class ModelController;

class AudioController final : public Component {
public:
    // The ten clips, one per sound event.
    struct Clips {
        AudioClipPtr clickDown, clickUp, toggleOn, toggleOff, minimize, maximize, transitionIn,
            transitionOut, win, fillCross;
    };

    // What the scene gives the controller.
    struct Wiring {
        ModelController* modelController = nullptr;  // its save data holds IsSoundOn
        Clips clips;
        AudioPlayer* audioSource = nullptr;  // plays every clip and carries the mute flag
    };

    // The volume scale of each clip.
    static constexpr float CLICK_DOWN_VOLUME = 0.5f;
    static constexpr float CLICK_UP_VOLUME = 0.55f;
    static constexpr float TOGGLE_VOLUME = 0.5f;
    static constexpr float DIALOG_VOLUME = 0.65f;
    static constexpr float TRANSITION_VOLUME = 0.65f;
    static constexpr float WIN_VOLUME = 0.75f;
    static constexpr float FILL_CROSS_VOLUME = 0.9f;

    // The clips of the sound folder `folder` (click_down.wav, click_up.wav, toggle_on.wav,
    // toggle_off.wav, minimize.wav, maximize.wav, transition_in.wav, transition_out.wav,
    // win.wav, fill_cross.wav), loaded by `audio`; a missing one is warned about and stays
    // silent, and a missing folder gives no clips and an info line.
    static Clips LoadClips(AudioPlayer& audio, const std::string& folder);

    // Sets the scene values; called by the scene builder before start-up.
    void Wire(Wiring wiring);

protected:
    void OnActivated() override;
    void OnDeactivated() override;

private:
    // The twelve events it hears, each with its handler.
    std::array<std::pair<std::string_view, Callback>, 12> Subscriptions();
    void Play(const AudioClipPtr& clip, float volumeScale);

    void OnSaveLoaded();
    void OnButtonPress();
    void OnButtonRelease();
    void OnToggleOn();
    void OnToggleOff();
    void OnMaximize();
    void OnMinimize();
    void OnTransitionIn();
    void OnTransitionOut();
    void OnLevelCompleted();
    void OnFillCross();

    Wiring _w;
};
