/*
 * Passes each step of the shared hold logic on as an event.
 */
#include "input/ButtonMinus.h"

#include "core/EventManager.h"
#include "core/Events.h"

void ButtonMinus::OnClick() {
    EventManager::TriggerEvent(Events::CLICK_MINUS);
}
