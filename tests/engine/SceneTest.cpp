/*
 * Drives a scene frame by frame and compares the calls its components receive, logged in order to
 * a journal, with the exact list expected. Objects and components are built first, and the first
 * Frame creates and activates them. After that, switching, reparenting and adding act inside the
 * call, while destruction waits for the end of a frame. The journal accumulates, so tests clear it
 * to look at one step alone. Further tests cover the clock, the list of marked transforms and the
 * order in which components are found.
 */
#include <gtest/gtest.h>

#include "engine/Scene.h"
#include "support/Journal.h"

using Entries = std::vector<std::string>;

TEST(SceneLifecycle, StartUpCreatesAndActivatesEachComponentBeforeTheNext) {
    Journal j;  // outlives the scene, whose shutdown still writes to it
    Scene scene;
    SceneObject* a = scene.CreateObject("a");
    a->AddComponent<LifecycleRecorder>(j, "A");
    SceneObject* b = scene.CreateObject("b");
    b->AddComponent<LifecycleRecorder>(j, "B");
    EXPECT_TRUE(j.entries.empty()) << "building the scene runs no lifecycle call";

    scene.Frame(0.016f);
    // Creation and activation are paired per component, but first-frame calls wait until both
    // components are active. A's first-frame call can therefore count on B being created, while
    // A's creation call cannot.
    EXPECT_EQ(j.entries, (Entries{"A.created", "A.active", "B.created", "B.active", "A.first",
                                  "B.first", "A.frame", "B.frame"}));
    j.Clear();
    scene.Frame(0.016f);
    EXPECT_EQ(j.entries, (Entries{"A.frame", "B.frame"}));
}

TEST(SceneLifecycle, ComponentThatDisablesItselfAtCreationNeverBecomesActive) {
    Journal j;  // outlives the scene, whose shutdown still writes to it
    Scene scene;
    auto* rec = scene.CreateObject("a")->AddComponent<LifecycleRecorder>(j, "A");
    // Setting the flag after AddComponent is still in time, because creation waits for the first
    // Frame.
    rec->disableOnCreate = true;
    scene.Frame(0.016f);
    EXPECT_EQ(j.entries, (Entries{"A.created"}));
    j.Clear();
    rec->SetEnabled(true);
    scene.Frame(0.016f);
    // Enabling does not create the component again; it only brings the activation and the
    // first-frame call that were held back.
    EXPECT_EQ(j.entries, (Entries{"A.active", "A.first", "A.frame"}));
}

TEST(SceneLifecycle, InactiveObjectIsCreatedWhenFirstActiveAndFirstFrameWaitsForIt) {
    Journal j;  // outlives the scene, whose shutdown still writes to it
    Scene scene;
    SceneObject* parent = scene.CreateObject("parent", nullptr, false);
    // The child's own flag is on, but an inactive ancestor keeps it out of the hierarchy, so the
    // frame below does not even create its component.
    SceneObject* child = scene.CreateObject("child", parent);
    child->AddComponent<LifecycleRecorder>(j, "C");
    scene.Frame(0.016f);
    EXPECT_TRUE(j.entries.empty());
    EXPECT_TRUE(child->ActiveSelf());
    EXPECT_FALSE(child->ActiveInHierarchy());

    parent->SetActive(true);
    EXPECT_EQ(j.entries, (Entries{"C.created", "C.active"})) << "runs inside SetActive";
    // Going off and on again before a frame has run repeats the activation, but the pending
    // first-frame call is still made just once.
    parent->SetActive(false);
    parent->SetActive(true);
    scene.Frame(0.016f);
    EXPECT_EQ(j.entries, (Entries{"C.created", "C.active", "C.inactive", "C.active", "C.first",
                                  "C.frame"}));
}

TEST(SceneLifecycle, DisabledComponentIsStillCreatedWithItsObject) {
    Journal j;  // outlives the scene, whose shutdown still writes to it
    Scene scene;
    auto* rec = scene.CreateObject("a")->AddComponent<LifecycleRecorder>(j, "A");
    rec->SetEnabled(false);
    scene.Frame(0.016f);
    // Creation depends on the object being active, not on the component being enabled; activation
    // and the frame calls need both.
    EXPECT_EQ(j.entries, (Entries{"A.created"}));
}

TEST(SceneLifecycle, AddedToActiveObjectAfterStartUpIsCreatedInsideTheCall) {
    Journal j;  // outlives the scene, whose shutdown still writes to it
    Scene scene;
    SceneObject* a = scene.CreateObject("a");
    // This frame completes start-up while the object is still empty. From here on AddComponent
    // runs creation and activation itself instead of leaving them to the next Frame.
    scene.Frame(0.016f);
    a->AddComponent<LifecycleRecorder>(j, "A");
    EXPECT_EQ(j.entries, (Entries{"A.created", "A.active"}));
}

TEST(SceneLifecycle, DestructionIsDeferredToTheEndOfTheFrame) {
    Journal j;  // outlives the scene, whose shutdown still writes to it
    Scene scene;
    SceneObject* a = scene.CreateObject("a");
    SceneObject* child = scene.CreateObject("child", a);
    child->AddComponent<LifecycleRecorder>(j, "C");
    Ref<SceneObject> ref(a);
    scene.Frame(0.016f);
    j.Clear();

    scene.Destroy(a);
    EXPECT_TRUE(ref) << "still there until the frame ends";
    EXPECT_TRUE(j.entries.empty());
    scene.Frame(0.016f);
    // The child goes with its destroyed parent. It still gets its ordinary frame call, then is
    // deactivated and destroyed before Frame returns, which is also when the Ref turns false.
    EXPECT_EQ(j.entries, (Entries{"C.frame", "C.inactive", "C.destroyed"}));
    EXPECT_FALSE(ref);
    j.Clear();
    scene.Frame(0.016f);
    EXPECT_TRUE(j.entries.empty());
}

TEST(SceneLifecycle, ReparentingUnderInactiveParentDeactivatesAtOnce) {
    Journal j;  // outlives the scene, whose shutdown still writes to it
    Scene scene;
    SceneObject* hidden = scene.CreateObject("hidden", nullptr, false);
    SceneObject* a = scene.CreateObject("a");
    a->AddComponent<LifecycleRecorder>(j, "A");
    scene.Frame(0.016f);
    j.Clear();
    a->SetParent(hidden);
    EXPECT_EQ(j.entries, (Entries{"A.inactive"}));
    // A null parent makes the object a root again. Its own active flag was never cleared, so it
    // becomes active without a SetActive call.
    a->SetParent(nullptr);
    EXPECT_EQ(j.entries, (Entries{"A.inactive", "A.active"}));
}

TEST(SceneLifecycle, SiblingOrderChangesAtOnce) {
    Scene scene;
    SceneObject* parent = scene.CreateObject("p");
    SceneObject* a = scene.CreateObject("a", parent);
    SceneObject* b = scene.CreateObject("b", parent);
    SceneObject* c = scene.CreateObject("c", parent);
    // The index is the final position, counted with the moved object already taken out: a, b, c
    // becomes b, c, a.
    a->SetSiblingIndex(2);
    EXPECT_EQ(parent->Child(0), b);
    EXPECT_EQ(parent->Child(1), c);
    EXPECT_EQ(parent->Child(2), a);
    EXPECT_EQ(a->SiblingIndex(), 2u);
}

TEST(SceneLifecycle, ShutdownDeactivatesThenDestroysEverything) {
    Journal j;
    {
        Scene scene;
        scene.CreateObject("a")->AddComponent<LifecycleRecorder>(j, "A");
        scene.CreateObject("b")->AddComponent<LifecycleRecorder>(j, "B");
        scene.Frame(0.016f);
        j.Clear();
    }
    // Shutdown makes two passes: both components are deactivated before the first one is
    // destroyed, so an inactive handler never meets a component that is already gone.
    EXPECT_EQ(j.entries, (Entries{"A.inactive", "B.inactive", "A.destroyed", "B.destroyed"}));
}

TEST(SceneClock, SamplesRealAndFrameTimeOncePerFrame) {
    Scene scene;
    scene.SetTimeScale(0.5f);
    scene.Frame(0.1f);
    EXPECT_DOUBLE_EQ(scene.Time().realtimeSinceStartup, 0.0) << "time starts with the first frame";
    // The first frame's 0.1 s is not counted, so real time now stands at 0.25. The scale of 0.5
    // halves only deltaTime, to 0.125; the real-time values ignore it.
    scene.Frame(0.25f);
    EXPECT_NEAR(scene.Time().realtimeSinceStartup, 0.25, 1e-9);
    EXPECT_FLOAT_EQ(scene.Time().unscaledDeltaTime, 0.25f);
    EXPECT_FLOAT_EQ(scene.Time().deltaTime, 0.125f);
    EXPECT_EQ(scene.Time().frameCount, 2u);
}

namespace {

// Per-frame work declared two classes down, and hidden (protected) as the game's components do:
// the scene must still call it, though it skips classes that have no frame work at all.
class FrameCounterBase : public Component {
public:
    int frames = 0;
    int firstFrames = 0;

protected:
    void OnFirstFrame() override { ++firstFrames; }
    void OnFrame() override { ++frames; }
};
class InheritsFrameWork : public FrameCounterBase {};
class NoFrameWork : public Component {};

}  // namespace

TEST(SceneLifecycle, InheritedFrameWorkIsCalledAndComponentsWithoutAnyStayOutOfTheLoop) {
    Scene scene;
    SceneObject* object = scene.CreateObject("o");
    auto* counter = object->AddComponent<InheritsFrameWork>();
    object->AddComponent<NoFrameWork>();
    scene.Frame(0.016f);
    scene.Frame(0.016f);
    // Frames 1, 2 and 4 are counted and the third is missed while the object is off, which gives
    // 3. Switching it on again does not repeat the first-frame call.
    object->SetActive(false);
    scene.Frame(0.016f);
    object->SetActive(true);
    scene.Frame(0.016f);
    EXPECT_EQ(counter->firstFrames, 1);
    EXPECT_EQ(counter->frames, 3);
}

TEST(SceneLifecycle, ABranchSwitchedOffOnItsOwnStaysSilentWhileItsParentSwitches) {
    Journal j;  // outlives the scene, whose shutdown still writes to it
    Scene scene;
    SceneObject* parent = scene.CreateObject("parent");
    SceneObject* off = scene.CreateObject("off", parent, false);
    scene.CreateObject("below", off)->AddComponent<LifecycleRecorder>(j, "B");
    scene.CreateObject("on", parent)->AddComponent<LifecycleRecorder>(j, "O");
    scene.Frame(0.016f);
    j.Clear();

    parent->SetActive(false);
    parent->SetActive(true);
    // Only O follows the parent's switch. The object "off" has its own flag cleared, so B below it
    // has not even been created yet.
    EXPECT_EQ(j.entries, (Entries{"O.inactive", "O.active"}));
    EXPECT_FALSE(off->Child(0)->ActiveInHierarchy());
    off->SetActive(true);
    EXPECT_TRUE(off->Child(0)->ActiveInHierarchy());
    EXPECT_EQ(j.entries, (Entries{"O.inactive", "O.active", "B.created", "B.active"}));
    // Switched on below a hidden parent: still out of the hierarchy, and silent.
    parent->SetActive(false);
    j.Clear();
    off->SetActive(false);
    off->SetActive(true);
    EXPECT_TRUE(j.entries.empty());
    parent->SetActive(true);
    // B was created earlier, so it is only activated now. It comes before O because "off" was
    // added to the parent before "on".
    EXPECT_EQ(j.entries, (Entries{"B.active", "O.active"})) << "tree order";
}

TEST(SceneTransformMarks, WritableTransformsAndNewParentsAreListedOnceUntilTaken) {
    Scene scene;
    SceneObject* a = scene.CreateObject("a");
    SceneObject* b = scene.CreateObject("b");
    SceneObject* c = scene.CreateObject("c");
    std::vector<SceneObject*> marked;
    // Creating objects leaves no marks, so the entries found later come from the changes below
    // alone.
    scene.TakeMarkedTransforms(marked);
    ASSERT_TRUE(marked.empty());

    b->GetTransform().localPosition.x = 1;
    b->GetTransform().localScale.y = 2;
    // The const reference matters: a itself is a pointer to non-const, and reading through it
    // would pick the writable overload and mark the object.
    const SceneObject& readOnly = *a;
    EXPECT_EQ(readOnly.GetTransform().localPosition.x, 0) << "a const read marks nothing";
    c->SetParent(a);
    scene.TakeMarkedTransforms(marked);
    // b was fetched twice for writing but is listed once, and c is listed for its new parent
    // alone. The order is that of first marking.
    EXPECT_EQ(marked, (std::vector<SceneObject*>{b, c}));
    EXPECT_FALSE(b->IsTransformMarked());
    // Taking replaces what the vector held, so b and c from the previous call do not linger.
    scene.TakeMarkedTransforms(marked);
    EXPECT_TRUE(marked.empty()) << "taking clears the marks";

    // A marked object that is freed leaves an empty place, not a dangling one.
    a->GetTransform().localPosition.y = 3;
    scene.Destroy(a);  // c goes with it
    scene.Frame(0.016f);
    scene.TakeMarkedTransforms(marked);
    // The freed object's place comes back as null, so whoever takes the list must check each entry
    // before using it.
    EXPECT_EQ(marked, (std::vector<SceneObject*>{nullptr}));
}

namespace {
// A component with no per-frame work, found by FindActive in creation order.
class Marker : public Component {
public:
    explicit Marker(int markerId) : id(markerId) {}
    int id;
};
}  // namespace

TEST(SceneLifecycle, ComponentsLeftAfterDestructionsKeepTheirCreationOrder) {
    Scene scene;
    std::vector<SceneObject*> objects;
    // Each id equals the object's index in the vector, which the steps below rely on. Pointers to
    // destroyed objects stay in place to keep that match and must not be used again.
    auto add = [&](int id) {
        objects.push_back(scene.CreateObject("m" + std::to_string(id)));
        objects.back()->AddComponent<Marker>(id);
    };
    for (int id = 0; id < 10; ++id) {
        add(id);
    }
    scene.Frame(0.016f);
    // Gives -1 when no active Marker is left, a value no id takes.
    auto first = [&] {
        const Marker* m = scene.FindActive<Marker>();
        return m ? m->id : -1;
    };
    // A few at a time, then most of them at once, with new ones made in between.
    const std::vector<std::pair<std::vector<int>, int>> steps = {
        {{1}, 0}, {{0, 2, 3, 4, 5, 6}, 7}, {{7, 8}, 9}, {{9}, 10}, {{10, 12}, 11}};
    // Each step adds one object, with ids 10 to 14 in turn. Destroying 9 in the fourth step leaves
    // 10 first; destroying 10 and 12 in the fifth leaves 11, 13 and 14.
    for (const auto& [gone, expected] : steps) {
        for (int id : gone) {
            scene.Destroy(objects[static_cast<size_t>(id)]);
        }
        // The new object is made before the Frame that removes the destroyed ones, so the removal
        // has to keep it in its place behind the older ones.
        add(static_cast<int>(objects.size()));
        scene.Frame(0.016f);
        EXPECT_EQ(first(), expected);
    }
    // 12 is already destroyed, so hiding 11 makes 13 the first. The search sees the switch at
    // once, without a frame in between.
    objects[11]->SetActive(false);
    EXPECT_EQ(first(), 13) << "the next one made";
}
