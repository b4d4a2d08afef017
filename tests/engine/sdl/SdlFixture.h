// SDL with the offscreen video driver and the dummy audio driver, so the real SDL pieces run
// without a display or a sound card. Each test gets SDL started and stopped around it.
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>
#include <stdlib.h>

inline void UseHeadlessSdlDrivers() {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("SDL_RENDER_DRIVER", "software", 1);
    setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 1);  // no GPU (EGL) behind the window
}

// An offscreen window with the software renderer.
class SdlWindowFixture : public ::testing::Test {
protected:
    void SetUp() override {
        UseHeadlessSdlDrivers();
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
        window = SDL_CreateWindow("test", 0, 0, WIDTH, HEIGHT, 0);
        ASSERT_NE(window, nullptr) << SDL_GetError();
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
        ASSERT_NE(renderer, nullptr) << SDL_GetError();
    }
    void TearDown() override {
        if (renderer)
            SDL_DestroyRenderer(renderer);
        if (window)
            SDL_DestroyWindow(window);
        SDL_Quit();
    }
    static constexpr int WIDTH = 64;
    static constexpr int HEIGHT = 48;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
};
