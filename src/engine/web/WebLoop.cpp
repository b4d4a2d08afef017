#include "engine/web/WebLoop.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>

#include "engine/Log.h"
#include "engine/sdl/SdlBackend.h"

namespace {

struct LoopState {
    SdlBackend* backend = nullptr;
    double previousMs = 0;
};

LoopState g_loop;

void OneFrame(void* arg) {
    LoopState& loop = *static_cast<LoopState*>(arg);
    double now = emscripten_get_now();
    // A hidden tab gets no callbacks; coming back does not make one huge step.
    float delta = loop.previousMs > 0
                      ? std::min(0.25f, static_cast<float>((now - loop.previousMs) / 1000.0))
                      : 1.0f / 60.0f;
    loop.previousMs = now;
    loop.backend->Frame(delta);
    if (loop.backend->GetQuit().IsRequested()) {
        Log::Info("The game quit; the page stops drawing");
        emscripten_cancel_main_loop();
    }
}

// Closing the tab or leaving the page ends the game the way closing the window does on the
// desktop: the quit hooks write everything (and the page copies it to IndexedDB).
const char* OnLeavingPage(int, const void*, void* arg) {
    LoopState& loop = *static_cast<LoopState*>(arg);
    loop.backend->GetQuit().Request("the page is being left");
    return nullptr;  // no "leave this page?" question
}

}  // namespace

int WebLoop::Run(SdlBackend& backend) {
    if (!backend.IsReady()) {
        return 1;
    }
    g_loop.backend = &backend;
    g_loop.previousMs = 0;
    emscripten_set_beforeunload_callback(&g_loop, OnLeavingPage);
    // 0 fps: the browser's animation frames pace the loop; the last argument keeps this call
    // from returning, so the objects on the caller's stack live on.
    emscripten_set_main_loop_arg(OneFrame, &g_loop, 0, 1);
    return 0;
}
