/*
 * Steps coroutines from the frame loop. A chain is one started sequence with the sequences nested
 * in it, and current is the innermost one, where the next step goes on. Awaiting a wait type
 * writes to the chain, through the runner, what it waits for; in a frame BeginFrame sets the time,
 * ResumeDue resumes the chains whose wait is over, and ResumeEndOfFrame those that asked for the
 * frame's end. An ended chain loses its root at once but keeps its entry until Compact, so loops
 * and references over the chains hold while steps run.
 */
#include "engine/Sequence.h"

#include <algorithm>
#include <cassert>
#include <limits>

Sequence& Sequence::operator=(Sequence&& other) noexcept {
    if (this != &other) {
        if (_handle) {
            _handle.destroy();
        }
        _handle = std::exchange(other._handle, {});
    }
    return *this;
}

Sequence::~Sequence() {
    // A nested sequence is destroyed with the frame of the sequence that awaited it, which also
    // happens when the outer chain is stopped mid-wait.
    if (_handle) {
        _handle.destroy();
    }
}

coro::coroutine_handle<> Sequence::await_suspend(Handle parent) noexcept {
    SequenceChain* chain = parent.promise().chain;
    _handle.promise().chain = chain;
    _handle.promise().continuation = parent;
    chain->current = _handle;
    return _handle;  // symmetric transfer: the nested first step runs now
}

coro::coroutine_handle<> Sequence::FinalAwaiter::await_suspend(Handle finished) noexcept {
    promise_type& promise = finished.promise();
    if (promise.continuation) {
        promise.chain->current = promise.continuation;
        return promise.continuation;
    }
    // The outermost sequence only sets a flag; its frame is freed by Resume, after control has
    // come back there.
    promise.chain->finished = true;
    return coro::noop_coroutine();
}

void NextFrame::await_suspend(Sequence::Handle waiter) noexcept {
    SequenceChain& chain = *waiter.promise().chain;
    chain.current = waiter;
    chain.runner->WaitNextFrame(chain);
}

void WaitRealtime::await_suspend(Sequence::Handle waiter) noexcept {
    SequenceChain& chain = *waiter.promise().chain;
    chain.current = waiter;
    chain.runner->WaitUntil(chain, chain.runner->Realtime() + seconds);
}

void RealtimeWait::Awaiter::await_suspend(Sequence::Handle waiter) noexcept {
    SequenceChain& chain = *waiter.promise().chain;
    chain.current = waiter;
    // The start is noted anew at each await that suspends, so the time counts from the await and
    // not from when the wait was made.
    wait->_startedAt = chain.runner->Realtime();
    chain.runner->WaitUntil(chain, wait->_startedAt + wait->_seconds);
}

void EndOfFrame::await_suspend(Sequence::Handle waiter) noexcept {
    SequenceChain& chain = *waiter.promise().chain;
    chain.current = waiter;
    chain.runner->WaitEndOfFrame(chain);
}

SequenceRunner::~SequenceRunner() {
    for (auto& chain : _chains) {
        if (chain->root) {
            chain->root.destroy();
            chain->root = {};
        }
    }
}

SequenceHandle SequenceRunner::Start(Sequence sequence, Component* host) {
    Sequence::Handle root = sequence.Release();
    if (!root) {
        return {};
    }
    auto chain = std::make_unique<SequenceChain>();
    chain->id = _nextId++;
    chain->runner = this;
    chain->host = host;
    chain->root = root;
    chain->current = root;
    root.promise().chain = chain.get();
    SequenceChain& ref = *chain;
    _chains.push_back(std::move(chain));
    SequenceHandle handle{ref.id};
    // The first step runs inside this call, so the chain may be over when the handle is returned.
    // The step may also start others and grow _chains; ref holds because each chain is allocated
    // on its own.
    Resume(ref);
    return handle;
}

SequenceChain* SequenceRunner::Find(uint64_t id) const {
    if (id == 0) {
        return nullptr;
    }
    // Chains are kept in start order, so ids ascend: a binary search finds one.
    auto it = std::lower_bound(
        _chains.begin(), _chains.end(), id,
        [](const std::unique_ptr<SequenceChain>& c, uint64_t v) { return c->id < v; });
    // The search stops at the first id not below the one sought: with 3, 5 and 9, looking for 6
    // lands on 9. An empty root means the chain has ended and awaits Compact.
    if (it == _chains.end() || (*it)->id != id || !(*it)->root) {
        return nullptr;
    }
    return it->get();
}

bool SequenceRunner::IsRunning(SequenceHandle handle) const {
    const SequenceChain* chain = Find(handle.id);
    return chain && !chain->stopped && !chain->finished;
}

size_t SequenceRunner::RunningCount() const {
    size_t count = 0;
    for (const auto& chain : _chains) {
        count += chain->root && !chain->stopped && !chain->finished ? 1 : 0;
    }
    return count;
}

void SequenceRunner::Stop(SequenceHandle& handle) {
    SequenceChain* chain = Find(handle.id);
    handle = {};
    if (!chain) {
        return;
    }
    if (chain->running) {
        // Stopped from inside its own step: the step finishes up to its next wait, then the
        // chain is dropped without resuming again.
        chain->stopped = true;
        return;
    }
    Destroy(*chain);
}

void SequenceRunner::StopHostedBy(const Component* host) {
    for (size_t i = 0; i < _chains.size(); ++i) {
        SequenceChain& chain = *_chains[i];
        if (chain.host == host && chain.root) {
            if (chain.running) {
                chain.stopped = true;
            } else {
                Destroy(chain);
            }
        }
    }
}

void SequenceRunner::Destroy(SequenceChain& chain) {
    if (chain.root) {
        // The root is taken out first, because freeing the frame runs the destructors of its
        // locals: if one calls back into the runner, the chain already counts as gone and is not
        // destroyed twice.
        Sequence::Handle root = std::exchange(chain.root, {});
        chain.current = {};
        chain.wait = SequenceChain::Wait::None;
        root.destroy();
    }
    _needsCompact = true;
}

void SequenceRunner::Resume(SequenceChain& chain) {
    assert(!chain.running && "a chain cannot resume itself");
    chain.running = true;
    // Reset before the step, which records its next wait in the same field.
    chain.wait = SequenceChain::Wait::None;
    chain.current.resume();
    chain.running = false;
    if (chain.finished || chain.stopped) {
        Destroy(chain);
    }
}

void SequenceRunner::BeginFrame(uint64_t frame, double realtime) {
    _frame = frame;
    _realtime = realtime;
}

void SequenceRunner::ResumeDue() {
    // Index loop: chains started by a resumed step are appended and wait for a later frame.
    for (size_t i = 0; i < _chains.size(); ++i) {
        SequenceChain* chain = _chains[i].get();
        if (!chain->root || chain->running) {
            continue;
        }
        bool due = false;
        switch (chain->wait) {
            case SequenceChain::Wait::NextFrame:
                // A wait begun in frame 7 is due from frame 8, so a loop over NextFrame takes one
                // step a frame.
                due = _frame > chain->waitFrame;
                break;
            case SequenceChain::Wait::Realtime:
                // The frame test holds back even a wait of zero seconds: begun in frame 7, it ends
                // in frame 8 at the earliest.
                due = _frame > chain->waitFrame && _realtime >= chain->waitUntil;
                break;
            case SequenceChain::Wait::External:
                due = chain->external && *chain->external;
                break;
            case SequenceChain::Wait::EndOfFrame:
            case SequenceChain::Wait::None:
                break;
        }
        if (due) {
            // Dropped before the step, which may set a new flag to wait on.
            chain->external.reset();
            Resume(*chain);
        }
    }
    Compact();
}

bool SequenceRunner::WantsFrame() const {
    for (const auto& chain : _chains) {
        if (!chain->root || chain->running) {
            continue;
        }
        switch (chain->wait) {
            case SequenceChain::Wait::NextFrame:
            case SequenceChain::Wait::EndOfFrame:
                return true;
            case SequenceChain::Wait::External:
                if (chain->external && *chain->external) {
                    return true;
                }
                break;
            // A timer needs no frame yet; NextDueTime tells the loop how long it may sleep.
            case SequenceChain::Wait::Realtime:
            case SequenceChain::Wait::None:
                break;
        }
    }
    return false;
}

double SequenceRunner::NextDueTime() const {
    double due = std::numeric_limits<double>::infinity();
    for (const auto& chain : _chains) {
        if (chain->root && !chain->running && chain->wait == SequenceChain::Wait::Realtime) {
            due = std::min(due, chain->waitUntil);
        }
    }
    return due;
}

void SequenceRunner::ResumeEndOfFrame() {
    std::vector<uint64_t> queue;
    // Swapped out, so a step that waits for the end of the frame again joins the next frame's
    // queue. Ids are queued and not pointers, so a chain stopped meanwhile is simply not found.
    queue.swap(_endOfFrameQueue);
    for (uint64_t id : queue) {
        SequenceChain* chain = Find(id);
        if (chain && !chain->running && chain->wait == SequenceChain::Wait::EndOfFrame) {
            Resume(*chain);
        }
    }
    Compact();
}

void SequenceRunner::Compact() {
    if (!_needsCompact) {
        return;
    }
    // Only compact when no chain is mid-step: a running chain's frame must stay where it is.
    for (const auto& chain : _chains) {
        if (chain->running) {
            return;
        }
    }
    // The survivors keep their order, which the binary search in Find relies on.
    std::erase_if(_chains, [](const std::unique_ptr<SequenceChain>& c) { return !c->root; });
    _needsCompact = false;
}

void SequenceRunner::WaitNextFrame(SequenceChain& chain) {
    chain.wait = SequenceChain::Wait::NextFrame;
    chain.waitFrame = _frame;
}

void SequenceRunner::WaitUntil(SequenceChain& chain, double realtime) {
    chain.wait = SequenceChain::Wait::Realtime;
    chain.waitFrame = _frame;
    chain.waitUntil = realtime;
}

void SequenceRunner::WaitEndOfFrame(SequenceChain& chain) {
    chain.wait = SequenceChain::Wait::EndOfFrame;
    chain.waitFrame = _frame;
    _endOfFrameQueue.push_back(chain.id);
}

void SequenceRunner::WaitExternal(SequenceChain& chain, std::shared_ptr<const bool> done) {
    chain.wait = SequenceChain::Wait::External;
    chain.waitFrame = _frame;
    // The chain shares ownership of the flag, so the flag outlives a setter that lets go of it; a
    // null one never comes due.
    chain.external = std::move(done);
}
