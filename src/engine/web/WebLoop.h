// The browser's main loop: the page calls back once per animation frame and each callback runs
// one SdlBackend::Frame, so nothing ever blocks the page. Only in the browser build.
#pragma once

class SdlBackend;

namespace WebLoop {

// Hands the frames to the browser and never returns to the caller: the caller's objects (the
// scene, the backend) stay alive for the page's life. A quit stops the callbacks; leaving the
// page (closing the tab, reloading, going elsewhere) is a quit, so the game saves first.
int Run(SdlBackend& backend);

}  // namespace WebLoop
