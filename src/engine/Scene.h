// The scene: owner of every object and component, of the frame clock and of the sequence
// runner. A backend calls Frame() once per frame; nothing else in the game loops. The first
// frame starts the scene up: components are created and become active in the order they were
// added, which game/ keeps as one visible list.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Clock.h"
#include "engine/SceneObject.h"
#include "engine/Sequence.h"
#include "engine/input/InputState.h"
#include "engine/services/Services.h"

// Work the scene runs at fixed points of every frame (pointer dispatch, layout, rendering).
enum class FrameStage { PointerDispatch, Layout, Render };

class Scene {
public:
    Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    // Shutdown: every component becomes inactive and is destroyed; the order is not promised.
    ~Scene();

    // The scene the game runs in (the last one constructed and still alive); class-wide lookups
    // such as the event bus search it.
    static Scene* Current();

    // A new object under `parent` (nullptr: top level). `active` false builds it inactive, so a
    // builder can wire a subtree before its components are created.
    SceneObject* CreateObject(std::string name, SceneObject* parent = nullptr, bool active = true);
    // Deferred to the end of the frame; the object keeps running until then.
    void Destroy(SceneObject* object);

    // One frame with the given real frame time, in the game's fixed order: start-up (first
    // frame only), first-frame calls, pointer dispatch, per-frame calls, due sequences, layout,
    // render, end-of-frame waits, deferred destruction.
    void Frame(float unscaledDeltaTime);
    // Creates and activates the components without running a frame; Frame() calls it once.
    void StartUp();
    bool IsStarted() const { return _started; }

    const Clock& Time() const { return _clock; }
    void SetTimeScale(float scale) { _clock.timeScale = scale; }
    SequenceRunner& Sequences() { return _sequences; }
    Services& GetServices() { return _services; }
    // This frame's input; the backend fills it before calling Frame().
    InputState& GetInput() { return _input; }
    const InputState& GetInput() const { return _input; }

    void SetStage(FrameStage stage, std::function<void()> work);

    // Idle rules. A backend runs the next frame at once while WantsFrameNow() is true; otherwise
    // it may wait for input, a window event or NextDueTime(), whichever comes first, and tell the
    // clock how long it waited with PassIdleTime before the next Frame.
    //
    // True before start-up, while a sequence waits for the next frame, while a component waits
    // for its first frame, after a frame with input activity (a pointer moved, is held or went
    // up, a key, the wheel) and after RequestFrame.
    bool WantsFrameNow() const;
    // The real time (Time().realtimeSinceStartup) at which the next timer comes due; infinity
    // when none waits.
    double NextDueTime() const { return _sequences.NextDueTime(); }
    // Asks for the next frame at once: something changes over the coming frames (a picture that
    // just changed may be moving). Cleared when the next frame begins.
    void RequestFrame() { _frameRequested = true; }
    // `seconds` of real time went by with no frame (the loop slept); the clock catches up
    // without a frame, so timers keep to real time and the next frame's time stays one frame.
    void PassIdleTime(double seconds);
    // This frame's input did something (a pointer moved, pressed, held or went up, a key went
    // down, the wheel turned): the next frame follows at once.
    bool InputActiveThisFrame() const { return _inputActive; }
    // The same without pointers merely held still: something happened, so this frame is drawn.
    bool InputEventThisFrame() const { return _inputEvent; }

    // The objects marked as possibly moved (their writable transform was handed out or their
    // parent changed) since the last call, in marking order, into `out`; their marks are
    // cleared. The world renderer re-places what is below them.
    void TakeMarkedTransforms(std::vector<SceneObject*>& out);

    // The first component of type T that is enabled on an object active in the hierarchy.
    template <class T>
    T* FindActive() const {
        for (Component* c : _components) {
            if (c && !c->_destroyed && c->_enabled && c->_object->ActiveInHierarchy()) {
                if (auto* typed = dynamic_cast<T*>(c)) {
                    return typed;
                }
            }
        }
        return nullptr;
    }

private:
    friend class SceneObject;
    friend class Component;

    void Register(Component* component);
    void Refresh(Component& component);
    // Runs the lifecycle of `components` (those of the objects whose active-in-hierarchy flag
    // just changed, in tree order; `entered`: they all came into the hierarchy) and stops the
    // sequences of the ones that left.
    void RefreshComponents(const std::vector<Component*>& components, bool entered);
    void DestroyNow(SceneObject& object);
    // Drops the nulls from _components once they are as many as the rest, keeping the order.
    void CompactComponents();
    // Lends out the scratch list (empty) and takes it back.
    std::vector<Component*> BorrowChangedList();
    void ReturnChangedList(std::vector<Component*>& list);
    void RunStage(FrameStage stage);

    // Before _root, so that objects freed with the scene can still leave the list.
    std::vector<SceneObject*> _markedTransforms;  // null where a marked object was freed
    std::unique_ptr<SceneObject> _root;
    std::vector<Component*> _components;  // creation order; null where one was destroyed
    size_t _destroyedSlots = 0;           // the nulls in _components
    // The list of components whose object changed state in a flag change, kept for its memory
    // (a pool of thousands of cells switched on fills it in one call).
    std::vector<Component*> _changedScratch;
    // The components with first-frame or per-frame work, in creation order; those still
    // waiting for their first frame.
    std::vector<Component*> _frameComponents;
    std::vector<Component*> _firstFramePending;
    std::vector<Ref<SceneObject>> _destroyQueue;
    std::function<void()> _stages[3];
    Clock _clock;
    SequenceRunner _sequences;
    Services _services;
    InputState _input;
    Scene* _previousCurrent = nullptr;
    bool _started = false;
    bool _shuttingDown = false;
    bool _frameRequested = false;
    bool _inputActive = false;
    bool _inputEvent = false;
    Vec2 _lastMousePosition{-1e9f, -1e9f};
    bool _lastMousePresent = false;
};
