// Writes down the names of chosen game events as they are raised, in raise order: into its own
// list, into a shared Journal when given one (so events interleave with clicks and sounds), and
// through an optional hook. Subscribes while active, like the game's components.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/EventManager.h"
#include "engine/Callback.h"
#include "engine/Component.h"
#include "support/Journal.h"

class EventRecorder : public Component {
public:
    explicit EventRecorder(std::vector<std::string_view> watched, Journal* journal = nullptr)
        : _watched(std::move(watched)), _journal(journal) {}

    std::vector<std::string> raised;
    std::function<void(std::string_view)> onEvent;

    // How many times `name` was heard.
    int Count(std::string_view name) const {
        int n = 0;
        for (const std::string& e : raised) {
            n += e == name ? 1 : 0;
        }
        return n;
    }

protected:
    void OnActivated() override {
        for (std::string_view name : _watched) {
            _thunks.push_back(std::make_unique<Thunk>(Thunk{this, std::string(name)}));
            EventManager::AddListener(name, Callback::Of<&Thunk::Heard>(_thunks.back().get()));
        }
    }
    void OnDeactivated() override {
        for (const auto& thunk : _thunks) {
            EventManager::RemoveListener(thunk->name, Callback::Of<&Thunk::Heard>(thunk.get()));
        }
        _thunks.clear();
    }

private:
    struct Thunk {
        EventRecorder* owner;
        std::string name;
        void Heard() { owner->Record(name); }
    };
    void Record(const std::string& name) {
        raised.push_back(name);
        if (_journal) {
            _journal->Add(name);
        }
        if (onEvent) {
            onEvent(name);
        }
    }

    std::vector<std::string_view> _watched;
    Journal* _journal;
    std::vector<std::unique_ptr<Thunk>> _thunks;
};
