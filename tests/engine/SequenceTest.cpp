/*
 * Runs coroutine sequences on a component and checks which part of each runs in which frame. The
 * host's coroutines log their steps to a journal; the fixture runs one start-up frame, then a test
 * starts a sequence and advances the scene with Frame. The first step runs inside StartSequence,
 * and what the coroutine awaits decides when it goes on: the next frame, the end of the frame,
 * real time, a nested sequence or a service's result. Sequences end by finishing, by being stopped
 * through their handle, or when their object is switched off or destroyed.
 */
#include <gtest/gtest.h>

#include "engine/Scene.h"
#include "support/Journal.h"

namespace {

using Entries = std::vector<std::string>;

// Hosts the sequences under test and records their steps.
class Host : public Component {
public:
    explicit Host(Journal& journal) : j(journal) {}
    Journal& j;
    // Kept in the component so that StopsItself can reach its own handle from inside the
    // coroutine.
    SequenceHandle handle;

    // The name is taken by value because the coroutine outlives the call that made it; a reference
    // to a temporary would dangle after the first wait.
    Sequence Steps(std::string name, int count) {
        for (int i = 0; i < count; ++i) {
            j.Add(name + std::to_string(i));
            co_await NextFrame{};
        }
        j.Add(name + ".end");
    }
    Sequence Outer() {
        j.Add("outer.begin");
        co_await Steps("inner", 2);
        j.Add("outer.end");
    }
    Sequence Waits(float seconds) {
        j.Add("wait.begin");
        co_await WaitRealtime{seconds};
        j.Add("wait.end@" + std::to_string(Time().frameCount));
    }
    Sequence StopsItself() {
        co_await NextFrame{};  // by now the caller holds the handle
        j.Add("self.before");
        StopSequence(handle);
        j.Add("self.after-stop");  // the step goes on to its next wait
        co_await NextFrame{};
        j.Add("self.never");
    }
    Sequence AtEndOfFrame(std::string name) {
        co_await EndOfFrame{};
        j.Add(name);
    }
    // A member rather than a temporary, so each round of Repeats awaits the same object and it
    // must start afresh every time.
    RealtimeWait every{1.0f};
    Sequence Repeats() {
        while (true) {
            co_await every;
            j.Add("tick@" + std::to_string(Time().frameCount));
        }
    }
    // The test plays the service: Complete supplies the value that the co_await yields.
    Pending<int> pending;
    Sequence AwaitsService() {
        int value = co_await pending;
        j.Add("service=" + std::to_string(value));
    }
};

class SequenceTest : public ::testing::Test {
protected:
    Journal j;  // outlives the scene, whose shutdown still writes to it
    Scene scene;
    SceneObject* object = scene.CreateObject("host");
    Host* host = object->AddComponent<Host>(j);
    // The start-up frame is frame 1 at time 0; the frame numbers expected in the tests count from
    // it.
    void SetUp() override { scene.Frame(0.016f); }
};

}  // namespace

TEST_F(SequenceTest, FirstStepRunsAtOnceAndEachNextFrameWaitsOneFrame) {
    host->handle = host->StartSequence(host->Steps("s", 2));
    EXPECT_EQ(j.entries, (Entries{"s0"}));
    scene.Frame(0.016f);
    EXPECT_EQ(j.entries, (Entries{"s0", "s1"}));
    scene.Frame(0.016f);
    EXPECT_EQ(j.entries, (Entries{"s0", "s1", "s.end"}));
    EXPECT_FALSE(host->IsRunning(host->handle));
}

TEST_F(SequenceTest, StopEndsWithoutRunningTheRestAndIsSafeTwice) {
    host->handle = host->StartSequence(host->Steps("s", 5));
    // StopSequence clears the handle it is given, so a copy is needed to try stopping a sequence
    // that has already ended.
    SequenceHandle copy = host->handle;
    host->StopSequence(host->handle);
    EXPECT_FALSE(host->handle);
    host->StopSequence(copy);  // already stopped
    SequenceHandle empty;
    host->StopSequence(empty);
    scene.Frame(0.016f);
    EXPECT_EQ(j.entries, (Entries{"s0"}));
}

TEST_F(SequenceTest, NestedSequenceRunsInTheSameFrameAndStopsWithItsChain) {
    host->handle = host->StartSequence(host->Outer());
    EXPECT_EQ(j.entries, (Entries{"outer.begin", "inner0"}));
    scene.Frame(0.016f);
    scene.Frame(0.016f);
    // The second frame ends the inner sequence and resumes the outer one at once, so nesting costs
    // no extra frame.
    EXPECT_EQ(j.entries, (Entries{"outer.begin", "inner0", "inner1", "inner.end", "outer.end"}));

    j.Clear();
    host->handle = host->StartSequence(host->Outer());
    // The handle belongs to the outer sequence, yet the inner one it awaits stops too: inner1 is
    // never logged.
    host->StopSequence(host->handle);
    scene.Frame(0.016f);
    EXPECT_EQ(j.entries, (Entries{"outer.begin", "inner0"}));
}

TEST_F(SequenceTest, StoppingTheRunningSequenceFinishesOnlyItsCurrentStep) {
    host->handle = host->StartSequence(host->StopsItself());
    scene.Frame(0.016f);
    EXPECT_EQ(j.entries, (Entries{"self.before", "self.after-stop"}));
    EXPECT_EQ(scene.Sequences().RunningCount(), 0u);
}

TEST_F(SequenceTest, HostObjectLeavingTheHierarchyStopsButDisablingTheHostDoesNot) {
    host->handle = host->StartSequence(host->Steps("s", 5));
    host->SetEnabled(false);
    scene.Frame(0.016f);
    EXPECT_EQ(j.entries, (Entries{"s0", "s1"}));
    // Off and on again without a frame between is enough to end the sequence; coming back does not
    // resume it.
    object->SetActive(false);
    object->SetActive(true);
    scene.Frame(0.016f);
    EXPECT_EQ(j.entries, (Entries{"s0", "s1"}));
    EXPECT_FALSE(host->IsRunning(host->handle));
}

TEST_F(SequenceTest, SequenceCannotStartOnInactiveObject) {
    object->SetActive(false);
    // Steps is called before StartSequence gets its result, yet s0 is not logged: a coroutine's
    // body does not run until it is started. The refusal shows as an empty handle.
    EXPECT_FALSE(host->StartSequence(host->Steps("s", 1)));
    EXPECT_TRUE(j.entries.empty());
}

TEST_F(SequenceTest, RealtimeWaitCountsUnscaledTimeAcrossIrregularFrames) {
    scene.SetTimeScale(0.0f);  // paused game time must not hold up real-time waits
    host->StartSequence(host->Waits(1.0f));
    const float frames[] = {0.3f, 0.05f, 0.5f, 0.1f, 0.2f};
    for (float dt : frames) {
        scene.Frame(dt);
    }
    // Started at t = 0 after frame 1: 0.3 + 0.05 + 0.5 + 0.1 = 0.95 < 1, then 1.15 in frame 6.
    EXPECT_EQ(j.entries, (Entries{"wait.begin", "wait.end@6"}));
}

TEST_F(SequenceTest, ReusableWaitWaitsItsFullDurationOnEveryAwait) {
    host->StartSequence(host->Repeats());
    // 0.125 is exact in binary, so the times carry no rounding error. The loop runs frames 2 to
    // 26, one past the third tick, when the wait is under way again.
    for (int i = 0; i < 25; ++i) {
        scene.Frame(0.125f);
    }
    // Started after frame 1 at t = 0; frame k is at t = (k - 1) / 8: ticks at 1, 2 and 3 s.
    EXPECT_EQ(j.entries, (Entries{"tick@9", "tick@17", "tick@25"}));
    EXPECT_TRUE(host->every.IsWaiting());
    host->every.Reset();
    EXPECT_FALSE(host->every.IsWaiting());
}

TEST_F(SequenceTest, EndOfFrameWaitersResumeAfterTheFrameInTheirOrder) {
    host->StartSequence(host->AtEndOfFrame("first"));
    host->StartSequence(host->AtEndOfFrame("second"));
    EXPECT_TRUE(j.entries.empty());
    scene.Frame(0.016f);
    EXPECT_EQ(j.entries, (Entries{"first", "second"}));
}

TEST_F(SequenceTest, ServiceResultResumesTheSequenceInTheNextStep) {
    host->StartSequence(host->AwaitsService());
    // A frame without a result leaves the sequence waiting; it does not resume with a default
    // value.
    scene.Frame(0.016f);
    EXPECT_TRUE(j.entries.empty());
    host->pending.Complete(7);
    EXPECT_TRUE(j.entries.empty()) << "completion does not resume inside the service's call";
    scene.Frame(0.016f);
    EXPECT_EQ(j.entries, (Entries{"service=7"}));
}

TEST_F(SequenceTest, DestroyingTheHostStopsItsSequencesAtTheEndOfTheFrame) {
    host->handle = host->StartSequence(host->Steps("s", 5));
    scene.Destroy(object);
    scene.Frame(0.016f);  // still runs this frame
    scene.Frame(0.016f);
    EXPECT_EQ(j.entries, (Entries{"s0", "s1"}));
    EXPECT_EQ(scene.Sequences().RunningCount(), 0u);
}
