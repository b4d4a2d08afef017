/*
 * Plays sound clips through SdlAudio, once on SDL's dummy device and once with a driver name that
 * cannot be opened, and counts plays and logged warnings; the audio object lives in an inner block
 * so that it is gone before the warnings are counted and SDL is shut down.
 */
#include <gtest/gtest.h>

#include "SdlFixture.h"
#include "engine/headless/LogCapture.h"
#include "engine/sdl/SdlAudio.h"

TEST(SdlSound, ClipsPlayOverlappingOnTheDummyDevice) {
    UseHeadlessSdlDrivers();
    LogCapture log;
    {
        SdlAudio audio;
        ASSERT_TRUE(audio.IsOpen());
        auto clips = audio.LoadFolder(std::string(STITCH_ASSETS_DIR) + "/sounds");
        ASSERT_TRUE(clips.count("click_down"));
        for (int i = 0; i < SdlAudio::CHANNELS + 4; ++i) {
            audio.PlayOneShot(clips["click_down"], 0.5f);  // more than there are channels
        }
        audio.SetMute(true);
        audio.PlayOneShot(clips["win"], 0.75f);
        audio.SetMute(false);
        // CHANNELS + 4 clicks and one muted play make CHANNELS + 5, so plays beyond the channels
        // and plays while muted count too.
        EXPECT_EQ(audio.PlayCount(), static_cast<size_t>(SdlAudio::CHANNELS + 5));
        EXPECT_FALSE(audio.LoadClip(std::string(STITCH_ASSETS_DIR) + "/tutorial.png"));
    }
    EXPECT_EQ(log.Count(LogLevel::Warning), 1) << "only the picture that is not a sound";
    SDL_Quit();
}

TEST(SdlSound, WithoutADeviceItWarnsOnceAndStaysSilent) {
    UseHeadlessSdlDrivers();
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    LogCapture log;
    {
        SdlAudio audio;
        EXPECT_FALSE(audio.IsOpen());
        auto clip = audio.LoadClip(std::string(STITCH_ASSETS_DIR) + "/sounds/win.wav");
        ASSERT_TRUE(clip) << "clips still load, as silent handles";
        audio.PlayOneShot(clip, 1);
        audio.SetMute(true);
        EXPECT_EQ(audio.PlayCount(), 1u);
    }
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    // The environment belongs to the whole process, so the bad name must not stay behind.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    SDL_Quit();
}
