/*
 * Sounds are prepared, routed and muted here. LoadClips turns a folder into a set of clips, which
 * reach the controller inside the wiring. Subscriptions pairs each event name with a handler, and
 * activation and deactivation both walk that one list. A sound handler picks its clip and volume
 * and hands them to Play, while OnSaveLoaded sets the mute flag on the same source. Nothing is
 * played until Wire has supplied an audio source.
 */
#include "screens/AudioController.h"

#include <array>
#include <filesystem>
#include <map>
#include <string_view>
#include <system_error>
#include <utility>

#include "core/EventManager.h"
#include "core/Events.h"
#include "core/ModelController.h"
#include "engine/Callback.h"
#include "engine/Log.h"
#include "engine/audio/AudioPlayer.h"

AudioController::Clips AudioController::LoadClips(AudioPlayer& audio, const std::string& folder) {
    Clips clips;
    // With an error code passed in, a missing or unreadable path gives false instead of an
    // exception, so the caller still gets its empty set.
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) {
        // An install without sounds (a model-only or test build) plays silently; a folder that
        // lacks some clips is a broken install and is warned about below.
        Log::Info(FormatText("No sound folder at '{0}': the game plays silently", {folder}));
        return clips;
    }
    // The map is keyed by file name without the ending, as the lookups below show: click_down.wav
    // is found as "click_down".
    std::map<std::string, AudioClipPtr> found = audio.LoadFolder(folder);
    // Each lookup fails on its own: with win.wav absent, clips.win is null and one warning is
    // logged, while the other nine are still looked up.
    auto take = [&](const char* name) -> AudioClipPtr {
        auto it = found.find(name);
        if (it == found.end()) {
            Log::Warning(FormatText("Sound '{0}.wav' is missing from '{1}'; it stays silent",
                                    {name, folder}));
            return nullptr;
        }
        return it->second;
    };
    clips.clickDown = take("click_down");
    clips.clickUp = take("click_up");
    clips.toggleOn = take("toggle_on");
    clips.toggleOff = take("toggle_off");
    clips.minimize = take("minimize");
    clips.maximize = take("maximize");
    clips.transitionIn = take("transition_in");
    clips.transitionOut = take("transition_out");
    clips.win = take("win");
    clips.fillCross = take("fill_cross");
    return clips;
}

void AudioController::Wire(Wiring wiring) {
    _w = std::move(wiring);
}

// Two events share OnSaveLoaded, so the twelve entries lead to eleven handlers. The count is part
// of the return type: a new event needs it raised here and in the header, as a thirteenth entry
// would not compile.
std::array<std::pair<std::string_view, Callback>, 12> AudioController::Subscriptions() {
    return {{
        {Events::SAVE_LOADED, Callback::Of<&AudioController::OnSaveLoaded>(this)},
        {Events::SETTINGS_CHANGE, Callback::Of<&AudioController::OnSaveLoaded>(this)},
        {Events::BUTTON_PRESS, Callback::Of<&AudioController::OnButtonPress>(this)},
        {Events::BUTTON_RELEASE, Callback::Of<&AudioController::OnButtonRelease>(this)},
        {Events::TOGGLE_ON, Callback::Of<&AudioController::OnToggleOn>(this)},
        {Events::TOGGLE_OFF, Callback::Of<&AudioController::OnToggleOff>(this)},
        {Events::MAXIMIZE, Callback::Of<&AudioController::OnMaximize>(this)},
        {Events::MINIMIZE, Callback::Of<&AudioController::OnMinimize>(this)},
        {Events::TRANSITION_IN, Callback::Of<&AudioController::OnTransitionIn>(this)},
        {Events::TRANSITION_OUT, Callback::Of<&AudioController::OnTransitionOut>(this)},
        {Events::LEVEL_COMPLETED, Callback::Of<&AudioController::OnLevelCompleted>(this)},
        {Events::FILL_CROSS, Callback::Of<&AudioController::OnFillCross>(this)},
    }};
}

void AudioController::OnActivated() {
    for (const auto& [event, callback] : Subscriptions()) {
        EventManager::AddListener(event, callback);
    }
}

// Builds the list afresh with the same names, methods and object as on activation, so that each
// listener added there has its removal here.
void AudioController::OnDeactivated() {
    for (const auto& [event, callback] : Subscriptions()) {
        EventManager::RemoveListener(event, callback);
    }
}

void AudioController::Play(const AudioClipPtr& clip, float volumeScale) {
    // A play-once call: sounds overlap, and a muted source still takes the call.
    if (_w.audioSource) {
        _w.audioSource->PlayOneShot(clip, volumeScale);
    }
}

// Runs for a loaded save and for changed settings alike, and reads the flag anew each time.
// Without a model the source keeps the mute state it had.
void AudioController::OnSaveLoaded() {
    if (!_w.audioSource) {
        return;
    }
    if (!_w.modelController) {
        Log::Warning("The sound setting cannot be read: no model in the scene");
        return;
    }
    // The save stores "sound on" and the source takes "muted", hence the negation: IsSoundOn false
    // gives SetMute(true).
    _w.audioSource->SetMute(!_w.modelController->Data().IsSoundOn);
}

void AudioController::OnButtonPress() {
    Play(_w.clips.clickDown, CLICK_DOWN_VOLUME);
}
void AudioController::OnButtonRelease() {
    Play(_w.clips.clickUp, CLICK_UP_VOLUME);
}
void AudioController::OnToggleOn() {
    Play(_w.clips.toggleOn, TOGGLE_VOLUME);
}
void AudioController::OnToggleOff() {
    Play(_w.clips.toggleOff, TOGGLE_VOLUME);
}
void AudioController::OnMaximize() {
    Play(_w.clips.maximize, DIALOG_VOLUME);
}
void AudioController::OnMinimize() {
    Play(_w.clips.minimize, DIALOG_VOLUME);
}
void AudioController::OnTransitionIn() {
    Play(_w.clips.transitionIn, TRANSITION_VOLUME);
}
void AudioController::OnTransitionOut() {
    Play(_w.clips.transitionOut, TRANSITION_VOLUME);
}
void AudioController::OnLevelCompleted() {
    Play(_w.clips.win, WIN_VOLUME);
}
void AudioController::OnFillCross() {
    Play(_w.clips.fillCross, FILL_CROSS_VOLUME);
}
