/*
 * Exercises the event bus through scene components that subscribe when activated, unsubscribe when
 * deactivated and write each call to a shared journal, so the order of the entries is the order of
 * delivery. The bus is a component reached through static functions, so it must be in the scene
 * before anything subscribes. The tests change the subscriptions before and during a raise, nest
 * raises, take the bus away and send an event with an argument.
 */
#include "core/EventManager.h"

#include <gtest/gtest.h>

#include "core/Events.h"
#include "engine/Scene.h"
#include "engine/headless/LogCapture.h"
#include "support/Journal.h"

namespace {

using Entries = std::vector<std::string>;

// Subscribes to "CLICK_MENU" while active, like the game's components do.
class Listener : public Component {
public:
    Listener(Journal& journal, std::string listenerName) : j(journal), name(std::move(listenerName)) {}
    Journal& j;
    std::string name;
    Listener* deactivates = nullptr;  // made inactive by this one's handler
    // Only a view: the characters must outlive the listener, as the event name constants do.
    std::string_view raises;          // raised by this one's handler

    void OnClickMenu() {
        // Written before anything else happens, so this entry precedes those of a nested raise.
        j.Add(name);
        if (deactivates) {
            // Disabling the other listener runs its OnDeactivated, which removes its subscriptions
            // while the bus is still in the middle of a raise.
            deactivates->SetEnabled(false);
        }
        if (!raises.empty()) {
            EventManager::TriggerEvent(raises);
        }
    }
    void OnClickHelp() { j.Add(name + ".help"); }

protected:
    void OnActivated() override {
        EventManager::AddListener(Events::CLICK_MENU, Callback::Of<&Listener::OnClickMenu>(this));
        EventManager::AddListener(Events::CLICK_HELP, Callback::Of<&Listener::OnClickHelp>(this));
    }
    void OnDeactivated() override {
        // The callback is built anew here, so removal depends on callbacks being equal when they
        // have the same object and method.
        EventManager::RemoveListener(Events::CLICK_MENU, Callback::Of<&Listener::OnClickMenu>(this));
        EventManager::RemoveListener(Events::CLICK_HELP, Callback::Of<&Listener::OnClickHelp>(this));
    }
};

class EventBusTest : public ::testing::Test {
protected:
    LogCapture log;
    Journal j;  // outlives the scene, whose shutdown still writes to it
    Scene scene;
    // Members are initialised from top to bottom: the bus comes before the listeners that need it,
    // and a before b, which gives the order the tests expect.
    SceneObject* busObject = scene.CreateObject("bus");
    EventManager* bus = busObject->AddComponent<EventManager>();
    Listener* a = scene.CreateObject("a")->AddComponent<Listener>(j, "a");
    Listener* b = scene.CreateObject("b")->AddComponent<Listener>(j, "b");
    void SetUp() override { scene.Frame(0.016f); }
};

}  // namespace

TEST_F(EventBusTest, SubscribersRunInSubscriptionOrder) {
    EventManager::TriggerEvent(Events::CLICK_MENU);
    EXPECT_EQ(j.entries, (Entries{"a", "b"}));
}

TEST_F(EventBusTest, UnknownOrMiscasedNameDoesNothingAndLogsNothing) {
    EventManager::TriggerEvent("NOBODY_LISTENS");
    // Event names are matched with their case, so this is a different event from "CLICK_MENU".
    EventManager::TriggerEvent("click_menu");
    EventManager::RemoveListener("NOBODY_LISTENS", Callback::Of<&Listener::OnClickMenu>(a));
    EXPECT_TRUE(j.entries.empty());
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(EventBusTest, CallbackAddedTwiceRunsTwiceAndOneRemovalTakesBoth) {
    EventManager::AddListener(Events::CLICK_MENU, Callback::Of<&Listener::OnClickMenu>(a));
    EventManager::TriggerEvent(Events::CLICK_MENU);
    // The second subscription goes to the end of the list and does not replace the first.
    EXPECT_EQ(j.entries, (Entries{"a", "b", "a"}));
    j.Clear();
    EventManager::RemoveListener(Events::CLICK_MENU, Callback::Of<&Listener::OnClickMenu>(a));
    EventManager::TriggerEvent(Events::CLICK_MENU);
    EXPECT_EQ(j.entries, (Entries{"b"}));
}

TEST_F(EventBusTest, ReactivatedComponentHearsEachRaiseOnce) {
    a->SetEnabled(false);
    // Coming back means subscribing anew at the end, so a now runs after b.
    a->SetEnabled(true);
    EventManager::TriggerEvent(Events::CLICK_MENU);
    EXPECT_EQ(j.entries, (Entries{"b", "a"}));
}

TEST_F(EventBusTest, SubscriberRemovedDuringARaiseStillRunsInThatRaiseOnly) {
    a->deactivates = b;
    EventManager::TriggerEvent(Events::CLICK_MENU);
    // The raise works from the subscribers it had at its start. b is removed by a's handler and
    // still gets this call, so a handler must cope with being called just after its component was
    // disabled.
    EXPECT_EQ(j.entries, (Entries{"a", "b"}));
    j.Clear();
    EventManager::TriggerEvent(Events::CLICK_MENU);
    EXPECT_EQ(j.entries, (Entries{"a"}));
}

TEST_F(EventBusTest, SubscriberAddedDuringARaiseRunsFromTheNextRaise) {
    b->SetEnabled(false);
    a->deactivates = nullptr;
    struct Enabler : Component {
        Listener* target = nullptr;
        void OnClickMenu() { target->SetEnabled(true); }
    };
    auto* enabler = scene.CreateObject("enabler")->AddComponent<Enabler>();
    enabler->target = b;
    // Subscribed after a, and b is off, so b's new subscription is made while the raise is under
    // way. The enabler writes nothing to the journal.
    EventManager::AddListener(Events::CLICK_MENU, Callback::Of<&Enabler::OnClickMenu>(enabler));
    EventManager::TriggerEvent(Events::CLICK_MENU);
    EXPECT_EQ(j.entries, (Entries{"a"}));
    j.Clear();
    EventManager::TriggerEvent(Events::CLICK_MENU);
    EXPECT_EQ(j.entries, (Entries{"a", "b"}));
}

TEST_F(EventBusTest, NestedRaiseCompletesBeforeTheOuterContinues) {
    a->raises = Events::CLICK_HELP;
    EventManager::TriggerEvent(Events::CLICK_MENU);
    // a's handler raises the help event before it returns: both help handlers run inside that
    // call, and only then does b get the menu event.
    EXPECT_EQ(j.entries, (Entries{"a", "a.help", "b.help", "b"}));
}

TEST_F(EventBusTest, RemovalAfterTheBusIsDestroyedDoesNothingAndLogsNothing) {
    scene.Destroy(busObject);
    scene.Frame(0.016f);
    // Drops whatever the destruction logged, so only the removal below is judged.
    log.Clear();
    a->SetEnabled(false);  // removes its subscriptions
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(EventBusTest, NoActiveBusLogsAnErrorOnEveryLookup) {
    busObject->SetActive(false);
    scene.Destroy(busObject);
    scene.Frame(0.016f);
    log.Clear();
    EventManager::TriggerEvent(Events::CLICK_MENU);
    EventManager::AddListener(Events::CLICK_MENU, Callback::Of<&Listener::OnClickMenu>(a));
    // One error for the raise and one for the subscription: the message is repeated, not given
    // just once. Removal, as the test above shows, stays silent.
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
    EXPECT_TRUE(j.entries.empty());
}

TEST_F(EventBusTest, TypedEventsPassTheirArgument) {
    struct Receiver {
        int got = 0;
        // any_cast throws unless the stored type is exactly int, so raiser and receiver must agree
        // on the type.
        void On(const std::any& value) { got = std::any_cast<int>(value); }
    } receiver;
    EventManager::AddListener("TYPED", TypedCallback::Of<&Receiver::On>(&receiver));
    EventManager::TriggerEvent("TYPED", std::any(42));
    EXPECT_EQ(receiver.got, 42);
    EventManager::TriggerEvent(Events::CLICK_MENU);  // the plain channel is separate
    EXPECT_EQ(j.entries, (Entries{"a", "b"}));
}
