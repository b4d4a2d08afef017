// Timed sequences: the game's animations and timers, written as C++20 coroutines that the scene
// steps once per frame. A sequence returns `Sequence`; it waits with `co_await NextFrame{}`,
// `co_await WaitRealtime{seconds}`, a reusable `RealtimeWait`, `co_await EndOfFrame{}`, a nested
// `Sequence` (same chain: stopping the outer stops it) or a `Pending<T>` that a service completes.
// Starting one runs its first step at once; the runner owns every started chain.
#pragma once

#include <cstdint>
#include <exception>
#include <memory>
#include <utility>
#include <vector>

#include "engine/Coroutine.h"

class SequenceRunner;
class Component;
struct SequenceChain;

// What a started sequence is known by. Empty, finished and stopped handles are all safe to stop.
struct SequenceHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const SequenceHandle&) const = default;
};

class Sequence {
public:
    struct promise_type;
    using Handle = coro::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        coro::coroutine_handle<> await_suspend(Handle finished) noexcept;
        void await_resume() noexcept {}
    };

    struct promise_type {
        SequenceChain* chain = nullptr;
        coro::coroutine_handle<> continuation;  // the sequence that awaits this one, if nested

        Sequence get_return_object() { return Sequence(Handle::from_promise(*this)); }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };

    Sequence() = default;
    Sequence(Sequence&& other) noexcept : _handle(std::exchange(other._handle, {})) {}
    Sequence& operator=(Sequence&& other) noexcept;
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence();

    // Awaiting a sequence nests it: its first step runs at once, in the same frame.
    bool await_ready() const noexcept { return !_handle || _handle.done(); }
    coro::coroutine_handle<> await_suspend(Handle parent) noexcept;
    void await_resume() noexcept {}

    Handle Release() { return std::exchange(_handle, {}); }

private:
    explicit Sequence(Handle handle) : _handle(handle) {}
    Handle _handle;
};

// Resumes in the next frame's sequence step.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle waiter) noexcept;
    void await_resume() const noexcept {}
};

// Resumes once `seconds` of real (unscaled) time have passed, at the earliest in the next frame.
struct WaitRealtime {
    float seconds = 0;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle waiter) noexcept;
    void await_resume() const noexcept {}
};

// A wait of fixed real-time length kept as a field and awaited again and again; every await
// waits the whole duration from the moment of that await. `Reset` forgets a wait in progress,
// so `IsWaiting` reports false until the next await.
class RealtimeWait {
public:
    explicit RealtimeWait(float seconds) : _seconds(seconds) {}
    float Seconds() const { return _seconds; }
    void Reset() { _startedAt = -1; }
    bool IsWaiting() const { return _startedAt >= 0; }

    struct Awaiter {
        RealtimeWait* wait;
        bool await_ready() const noexcept { return false; }
        void await_suspend(Sequence::Handle waiter) noexcept;
        void await_resume() const noexcept { wait->_startedAt = -1; }
    };
    Awaiter operator co_await() { return Awaiter{this}; }

private:
    float _seconds;
    double _startedAt = -1;
};

// Resumes after this frame's rendering, in the order the waiters started waiting.
struct EndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle waiter) noexcept;
    void await_resume() const noexcept {}
};

// A result that a service delivers later; awaiting it resumes in the first sequence step after
// `Complete` was called. Copies share one state.
template <class T>
class Pending {
public:
    Pending() : _state(std::make_shared<State>()) {}
    void Complete(T value) {
        _state->value = std::move(value);
        _state->done = true;
    }
    bool IsDone() const { return _state->done; }
    const T& Value() const { return _state->value; }

    bool await_ready() const noexcept { return _state->done; }
    void await_suspend(Sequence::Handle waiter) noexcept;
    T await_resume() const { return _state->value; }

private:
    struct State {
        bool done = false;
        T value{};
    };
    std::shared_ptr<State> _state;
    friend class SequenceRunner;
};

struct SequenceChain {
    enum class Wait { None, NextFrame, Realtime, EndOfFrame, External };

    uint64_t id = 0;
    SequenceRunner* runner = nullptr;
    Component* host = nullptr;
    Sequence::Handle root;
    coro::coroutine_handle<> current;  // the innermost suspended step of the chain
    Wait wait = Wait::None;
    uint64_t waitFrame = 0;  // frame in which the wait began
    double waitUntil = 0;
    std::shared_ptr<const bool> external;  // done flag of a pending service result
    bool running = false;
    bool finished = false;
    bool stopped = false;
};

// Owns and steps every running chain. One per scene; components use it through their own
// StartSequence / StopSequence.
class SequenceRunner {
public:
    SequenceRunner() = default;
    SequenceRunner(const SequenceRunner&) = delete;
    SequenceRunner& operator=(const SequenceRunner&) = delete;
    ~SequenceRunner();

    // Starts `sequence` on `host` (may be null for a free-running chain) and runs its first step.
    SequenceHandle Start(Sequence sequence, Component* host);
    // Ends the chain without running the rest; safe on empty, finished and running handles.
    void Stop(SequenceHandle& handle);
    bool IsRunning(SequenceHandle handle) const;
    // Ends every chain hosted by `host` (its object left the hierarchy or is destroyed).
    void StopHostedBy(const Component* host);
    size_t RunningCount() const;

    // The scene's frame steps: resume chains whose next-frame, real-time or service wait is over;
    // then, after rendering, the end-of-frame waiters.
    void BeginFrame(uint64_t frame, double realtime);
    void ResumeDue();
    void ResumeEndOfFrame();

    uint64_t Frame() const { return _frame; }
    double Realtime() const { return _realtime; }

    // Whether a chain can go on in the very next frame: it waits for the next frame or the end
    // of a frame, or its service result has arrived. An idle loop must not wait then.
    bool WantsFrame() const;
    // The real time (as the clock counts it) at which the earliest real-time wait is over;
    // infinity when no chain waits for time. An idle loop may sleep until then.
    double NextDueTime() const;

    // Used by the awaitables.
    void WaitNextFrame(SequenceChain& chain);
    void WaitUntil(SequenceChain& chain, double realtime);
    void WaitEndOfFrame(SequenceChain& chain);
    void WaitExternal(SequenceChain& chain, std::shared_ptr<const bool> done);

private:
    void Resume(SequenceChain& chain);
    void Destroy(SequenceChain& chain);
    void Compact();
    SequenceChain* Find(uint64_t id) const;

    std::vector<std::unique_ptr<SequenceChain>> _chains;  // in start order
    std::vector<uint64_t> _endOfFrameQueue;
    uint64_t _nextId = 1;
    uint64_t _frame = 0;
    double _realtime = 0;
    bool _needsCompact = false;
};

template <class T>
void Pending<T>::await_suspend(Sequence::Handle waiter) noexcept {
    SequenceChain& chain = *waiter.promise().chain;
    chain.current = waiter;
    chain.runner->WaitExternal(chain, std::shared_ptr<const bool>(_state, &_state->done));
}
