/*
 * Holds the aids settings in memory and mirrors them to disk. They are loaded once on creation;
 * after that a real change to a switch or a view updates memory first and then rewrites the whole
 * file through Write. Switch changes also raise an event, while remembering a view is silent.
 */
#include "aids/AidsController.h"

#include "core/EventManager.h"
#include "core/Events.h"
#include "engine/Scene.h"

void AidsController::OnCreated() {
    const Services& services = GetScene().GetServices();
    // Without a file store or data path the defaults stay, and Write skips under the same test, so
    // changes then last only for this run.
    if (services.files && !services.dataPath.empty()) {
        _settings = AidsSettings::Load(*services.files, services.dataPath);
    }
}

void AidsController::SetHighlight(bool on) {
    if (_settings.highlight == on) {
        return;
    }
    _settings.highlight = on;
    Write();
    // Raised after the field is set, so listeners that read the settings back see the new value.
    EventManager::TriggerEvent(Events::AIDS_CHANGED);
}

void AidsController::SetSymbols(bool on) {
    if (_settings.symbols == on) {
        return;
    }
    _settings.symbols = on;
    Write();
    EventManager::TriggerEvent(Events::AIDS_CHANGED);
}

void AidsController::SetFillTool(bool on) {
    if (_settings.fill == on) {
        return;
    }
    _settings.fill = on;
    Write();
    EventManager::TriggerEvent(Events::AIDS_CHANGED);
}

std::optional<PictureView> AidsController::ViewOf(const std::string& key) const {
    auto it = _settings.views.find(key);
    if (it == _settings.views.end()) {
        return std::nullopt;
    }
    return it->second;
}

void AidsController::RememberView(const std::string& key, const PictureView& view) {
    // The same key bounds as in AidsSettings::Parse: a key outside them would be dropped at the
    // next load.
    if (key.empty() || key.size() > AidsSettings::MAX_KEY_LENGTH) {
        return;
    }
    auto it = _settings.views.find(key);
    if (it != _settings.views.end() && it->second == view) {
        return;
    }
    // At the limit a new picture is refused and no older one is evicted, but a picture already in
    // the map can still be updated.
    if (it == _settings.views.end() && _settings.views.size() >= AidsSettings::MAX_VIEWS) {
        return;
    }
    _settings.views[key] = view;
    Write();
}

void AidsController::Write() {
    const Services& services = GetScene().GetServices();
    if (services.files && !services.dataPath.empty()) {
        _settings.Save(*services.files, services.dataPath);
    }
}
