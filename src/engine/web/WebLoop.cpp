#include "engine/web/WebLoop.h"

#include <SDL.h>
#include <emscripten.h>
#include <emscripten/eventloop.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/sdl/SdlBackend.h"
#include "engine/sdl/SdlPlatform.h"

// What the page's script sees of the loop.
EM_JS(void, stitch_report_frames, (double frames), {
    Module["stitchLogicFrames"] = frames;
    if (frames === 1) {
        Module["stitchFirstFrameMs"] = performance.now();
    }
});

namespace {

struct LoopState {
    SdlBackend* backend = nullptr;
    Scene* scene = nullptr;
    double previousMs = 0;
    // The animation-frame callbacks are paused until input or the wake timer.
    bool asleep = false;
    // The last frame ended with nothing to do, so the time until this one was slept.
    bool slept = false;
    // The game quit: no frame runs again.
    bool stopped = false;
    long wakeTimer = 0;
    uint64_t frames = 0;
};

LoopState g_loop;

float FramePeriod(LoopState& loop) {
    int target = loop.backend->GetPlatform().TargetFrameRate();
    return 1.0f / static_cast<float>(target > 0 ? target : 60);
}

// One game frame. Answers whether the game is left with nothing to do until input or its next
// due timer.
bool RunFrame(LoopState& loop) {
    double now = emscripten_get_now();
    double elapsed = loop.previousMs > 0 ? (now - loop.previousMs) / 1000.0 : 0.0;
    loop.previousMs = now;
    float period = FramePeriod(loop);
    float delta;
    if (loop.frames == 0) {
        delta = period;
    } else if (loop.slept && elapsed > period) {
        // The clock catches up without a frame and this frame is one frame long, so timers
        // keep to real time and nothing jumps.
        loop.scene->PassIdleTime(elapsed - period);
        delta = period;
    } else {
        // A hidden tab gets no animation frames while something moves; coming back does not
        // make one huge step.
        delta = std::min(0.25f, static_cast<float>(elapsed));
    }
    loop.backend->Frame(delta);
    loop.frames += 1;
    stitch_report_frames(static_cast<double>(loop.frames));
    if (loop.backend->GetQuit().IsRequested()) {
        Log::Info("The game quit; the page stops drawing");
        loop.stopped = true;
        emscripten_cancel_main_loop();
        return false;
    }
    loop.slept = !loop.scene->WantsFrameNow() && !SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    return loop.slept;
}

void OnWakeTimer(void* arg);

// Stops the animation-frame callbacks and sets the timer for the scene's next due time.
void FallAsleep(LoopState& loop) {
    if (!loop.asleep) {
        loop.asleep = true;
        emscripten_pause_main_loop();
    }
    double due = loop.scene->NextDueTime() - loop.scene->Time().realtimeSinceStartup;
    if (std::isfinite(due)) {
        double ms = std::max(0.0, std::ceil(due * 1000.0));
        loop.wakeTimer = emscripten_set_timeout(OnWakeTimer, ms, &loop);
    }
}

void WakeUp(LoopState& loop) {
    if (!loop.asleep || loop.stopped) {
        return;
    }
    loop.asleep = false;
    if (loop.wakeTimer != 0) {
        emscripten_clear_timeout(loop.wakeTimer);
        loop.wakeTimer = 0;
    }
    emscripten_resume_main_loop();
}

void OneFrame(void* arg) {
    LoopState& loop = *static_cast<LoopState*>(arg);
    if (RunFrame(loop)) {
        FallAsleep(loop);
    }
}

// The timer's frame runs at once rather than at the next animation frame, which a hidden tab
// never gets; if it leaves work (a fade), the animation frames take over.
void OnWakeTimer(void* arg) {
    LoopState& loop = *static_cast<LoopState*>(arg);
    loop.wakeTimer = 0;
    if (!loop.asleep || loop.stopped) {
        return;
    }
    if (RunFrame(loop)) {
        FallAsleep(loop);
    } else {
        WakeUp(loop);
    }
}

// SDL calls this for every event the page's input, focus and resize handlers queue; the game
// takes it in the next animation frame.
int OnEventQueued(void* arg, SDL_Event*) {
    WakeUp(*static_cast<LoopState*>(arg));
    return 0;
}

// Closing the tab or leaving the page ends the game the way closing the window does on the
// desktop: the quit hooks write everything (and the page copies it to IndexedDB).
const char* OnLeavingPage(int, const void*, void* arg) {
    LoopState& loop = *static_cast<LoopState*>(arg);
    loop.backend->GetQuit().Request("the page is being left");
    return nullptr;  // no "leave this page?" question
}

}  // namespace

int WebLoop::Run(SdlBackend& backend, Scene& scene) {
    if (!backend.IsReady()) {
        return 1;
    }
    g_loop = LoopState{};
    g_loop.backend = &backend;
    g_loop.scene = &scene;
    emscripten_set_beforeunload_callback(&g_loop, OnLeavingPage);
    SDL_AddEventWatch(OnEventQueued, &g_loop);
    // 0 fps: the browser's animation frames pace the loop; the last argument keeps this call
    // from returning, so the objects on the caller's stack live on.
    emscripten_set_main_loop_arg(OneFrame, &g_loop, 0, 1);
    return 0;
}
