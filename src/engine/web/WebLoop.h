// The browser's main loop: the page calls back once per animation frame and each callback runs
// one SdlBackend::Frame, so nothing ever blocks the page. Only in the browser build.
//
// The idle rules hold here too: once a frame leaves the scene with nothing to do (no input, no
// sequence wanting the next frame), the animation-frame callbacks stop. Input wakes them again at
// the next animation frame; the scene's next due timer (the auto save, a held press, a fade's
// next step) wakes the game with a browser timer, which runs that frame at once and so still
// fires in a hidden tab. The clock catches up with the time slept, as on the desktop.
#pragma once

class Scene;
class SdlBackend;

namespace WebLoop {

// Hands the frames to the browser and never returns to the caller: the caller's objects (the
// scene, the backend) stay alive for the page's life. A quit stops the callbacks; leaving the
// page (closing the tab, reloading, going elsewhere) is a quit, so the game saves first.
// The page's Module.stitchLogicFrames counts the game frames run (the tests read it) and
// Module.stitchFirstFrameMs is the page's time of the first one.
int Run(SdlBackend& backend, Scene& scene);

}  // namespace WebLoop
