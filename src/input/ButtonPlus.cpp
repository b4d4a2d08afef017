/*
 * Passes each step of the shared hold logic on as an event.
 */
#include "input/ButtonPlus.h"

#include "core/EventManager.h"
#include "core/Events.h"

void ButtonPlus::OnClick() {
    EventManager::TriggerEvent(Events::CLICK_PLUS);
}
