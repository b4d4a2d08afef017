// A shared list of what happened, in order, for tests that check the order of lifecycle calls,
// event handlers and sequence steps.
#pragma once

#include <string>
#include <vector>

#include "engine/Component.h"

struct Journal {
    std::vector<std::string> entries;
    void Add(std::string entry) { entries.push_back(std::move(entry)); }
    void Clear() { entries.clear(); }
};

// Writes "<name>.<call>" for every lifecycle call it receives.
class LifecycleRecorder : public Component {
public:
    LifecycleRecorder(Journal& journal, std::string name) : _journal(journal), _name(std::move(name)) {}
    bool disableOnCreate = false;

protected:
    void OnCreated() override {
        _journal.Add(_name + ".created");
        if (disableOnCreate) {
            SetEnabled(false);
        }
    }
    void OnActivated() override { _journal.Add(_name + ".active"); }
    void OnFirstFrame() override { _journal.Add(_name + ".first"); }
    void OnFrame() override { _journal.Add(_name + ".frame"); }
    void OnDeactivated() override { _journal.Add(_name + ".inactive"); }
    void OnDestroyed() override { _journal.Add(_name + ".destroyed"); }

private:
    Journal& _journal;
    std::string _name;
};
