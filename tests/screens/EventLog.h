// The screens' tests log chosen game events into the journal they share with clicks and sounds.
#pragma once

#include <string_view>
#include <vector>

#include "support/EventRecorder.h"

// Logs `events` into `journal` as they are raised.
class EventLog : public EventRecorder {
public:
    EventLog(Journal& journal, std::vector<std::string_view> events)
        : EventRecorder(std::move(events), &journal) {}
};
