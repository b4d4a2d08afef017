// The frame clock, sampled once per frame by the scene: real time since start, this frame's time
// and its unscaled time. The game's timers and animations all count unscaled time.
#pragma once

#include <cstdint>

struct Clock {
    double realtimeSinceStartup = 0;  // seconds since the first frame began
    float deltaTime = 0;              // this frame's time, times timeScale
    float unscaledDeltaTime = 0;      // this frame's real time
    float timeScale = 1;
    uint64_t frameCount = 0;          // 1 in the first frame
};
