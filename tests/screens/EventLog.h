// Writes the names of chosen game events into a Journal as they are raised, so a test can see
// them in order with the other things that happened (clicks, sounds).
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/EventManager.h"
#include "engine/Callback.h"
#include "engine/Component.h"
#include "support/Journal.h"

class EventLog : public Component {
public:
    EventLog(Journal& journal, std::vector<std::string_view> events)
        : _journal(journal), _events(std::move(events)) {}

protected:
    void OnActivated() override {
        for (std::string_view name : _events) {
            _thunks.push_back(std::make_unique<Thunk>(Thunk{&_journal, std::string(name)}));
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
        Journal* journal;
        std::string name;
        void Heard() { journal->Add(name); }
    };
    Journal& _journal;
    std::vector<std::string_view> _events;
    std::vector<std::unique_ptr<Thunk>> _thunks;
};
