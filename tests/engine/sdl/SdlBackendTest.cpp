/*
 * Runs the real SDL backend against a Scene, with drivers that need no display or sound card, and
 * checks what the game sees of it: services, screen size, input, quitting, language and links. The
 * fixture picks the drivers and supplies small window options with a temporary data folder. Where
 * input or quitting matters, a Watcher component in the scene records it. The backend is built
 * before the Watcher is added, because the Watcher hooks into the quit service as soon as it is
 * created.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>

#include "SdlFixture.h"
#include "engine/Callback.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/headless/LogCapture.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/script/ScriptPlayer.h"
#include "engine/sdl/SdlBackend.h"
#include "engine/sdl/SdlPlatform.h"
#include "engine/sdl/SdlRenderer.h"
#include "support/TempFolder.h"

namespace {

// Counts quit hook calls and keeps every frame's touches and presses.
class Watcher : public Component {
public:
    int quits = 0;
    std::vector<InputState> frames;
    void OnQuit() { ++quits; }

protected:
    void OnCreated() override {
        GetScene().GetServices().quit->AddHook(Callback::Of<&Watcher::OnQuit>(this));
    }
    // Stores a copy of the whole state, so each frame can still be examined after the run has
    // ended.
    void OnFrame() override { frames.push_back(GetScene().GetInput()); }
};

class SdlBackendRun : public ::testing::Test {
protected:
    // The drivers are chosen through environment variables that SDL reads when it starts, so this
    // has to happen before a test builds its backend.
    void SetUp() override { UseHeadlessSdlDrivers(); }
    SdlBackendOptions Options() {
        SdlBackendOptions o;
        o.width = 270;
        o.height = 480;
        o.dataDir = folder.Path();
        o.assetsDir = STITCH_ASSETS_DIR;
        o.text = false;
        return o;
    }
    TempFolder folder;
};

}  // namespace

TEST_F(SdlBackendRun, TheWindowTakesTheDesktopEntrysNameUnlessThePlayerGaveOne) {
    ::unsetenv("SDL_VIDEO_WAYLAND_WMCLASS");
    // The variable is cleared first, or a value from the shell running the tests would count as
    // the player's own.
    SdlBackendOptions o = Options();
    o.appId = "org.example.entry";
    {
        // The scene is declared first in these tests so that it outlives the backend, which is
        // built on a reference to it.
        Scene scene;
        SdlBackend backend(scene, o);
        ASSERT_TRUE(backend.IsReady()) << backend.Error();
    }
    ASSERT_NE(std::getenv("SDL_VIDEO_WAYLAND_WMCLASS"), nullptr);
    EXPECT_STREQ(std::getenv("SDL_VIDEO_WAYLAND_WMCLASS"), "org.example.entry");
    ::setenv("SDL_VIDEO_WAYLAND_WMCLASS", "players.own", 1);
    {
        // Only the environment matters this time: a value that is already set must survive the
        // backend's start.
        Scene scene;
        SdlBackend backend(scene, o);
    }
    EXPECT_STREQ(std::getenv("SDL_VIDEO_WAYLAND_WMCLASS"), "players.own");
    ::unsetenv("SDL_VIDEO_WAYLAND_WMCLASS");
}

TEST_F(SdlBackendRun, FillsTheServicesAndTheScreenEveryFrame) {
    Scene scene;
    SdlBackend backend(scene, Options());
    ASSERT_TRUE(backend.IsReady()) << backend.Error();
    // Held by reference, so the checks after the resize read the updated screen without asking
    // again.
    const Services& s = scene.GetServices();
    EXPECT_EQ(s.dataPath, folder.Path());
    EXPECT_NE(s.renderer, nullptr);
    EXPECT_NE(s.world, nullptr);
    EXPECT_NE(s.platform, nullptr);
    EXPECT_NE(s.audio, nullptr);
    EXPECT_EQ(s.screen.width, 270);
    EXPECT_EQ(s.screen.height, 480);
    EXPECT_EQ(s.screen.safeArea.width, 270);
    backend.Resize(300, 200);
    backend.Frame(1.0f / 60);
    EXPECT_EQ(s.screen.width, 300);
    EXPECT_EQ(s.screen.height, 200);
}

TEST_F(SdlBackendRun, ClosingTheWindowAndSignalsTakeTheOneQuitPath) {
    // Way 0 is the window's close event, 1 is SIGTERM, 2 SIGINT and 3 SIGHUP. Each gets a new
    // scene and backend, since a quit happens only once for each.
    for (int way = 0; way < 4; ++way) {
        SCOPED_TRACE(way);
        Scene scene;
        SdlBackend backend(scene, Options());
        ASSERT_TRUE(backend.IsReady());
        auto* watcher = scene.CreateObject("w")->AddComponent<Watcher>();
        backend.Frame(1.0f / 60);
        if (way == 0) {
            SDL_Event e{};
            e.type = SDL_QUIT;
            SDL_PushEvent(&e);
        } else {
            // The backend has to be up by now: without its handlers, the default action of these
            // signals would end the test process.
            std::raise(way == 1 ? SIGTERM : way == 2 ? SIGINT : SIGHUP);
        }
        size_t before = watcher->frames.size();
        EXPECT_EQ(backend.Run(), 0) << "returns after the frame that saw it";
        // The quit is noticed within one frame and that frame is completed, so components still
        // get their update before Run returns.
        EXPECT_EQ(watcher->frames.size(), before + 1);
        EXPECT_EQ(watcher->quits, 1);
        // A second request must not call the hooks again, or whatever they do on quitting would be
        // done twice.
        backend.GetQuit().Request("once more");
        EXPECT_EQ(watcher->quits, 1);
    }
}

TEST_F(SdlBackendRun, AScriptDrivesRealEventsAndWritesScreenshots) {
    std::string error;
    std::string shot = folder / "shot";
    // The frames are 0 and 1 for the tap, 2 and 3 for the touch, 4 for the screenshot and 5 for
    // the key, which the indices below rely on.
    auto script = ScriptPlayer::Parse(
        "tap 10 20\ntouch-tap 100 400 9\nscreenshot " + shot + "\nkey escape\n", "t", error);
    ASSERT_TRUE(script) << error;
    Scene scene;
    SdlBackendOptions options = Options();
    options.scripted = true;
    SdlBackend backend(scene, options);
    ASSERT_TRUE(backend.IsReady());
    SceneObject* cam = scene.CreateObject("camera");
    // With nothing else to draw, the green background fills the window, giving the saved pictures
    // a known colour to check.
    cam->AddComponent<Camera>()->SetBackgroundColor({0, 1, 0, 1});
    auto* watcher = scene.CreateObject("w")->AddComponent<Watcher>();
    std::string final = folder / "final.png";
    EXPECT_EQ(backend.RunScript(*script, final), 0);
    EXPECT_EQ(watcher->quits, 1) << "the script's end quits";

    // The watcher's first frame is the start-up frame, which also gets the first input.
    ASSERT_GE(watcher->frames.size(), 6u);
    EXPECT_TRUE(watcher->frames[0].IsPressed(MouseButton::Left));
    EXPECT_EQ(watcher->frames[0].mousePosition, (Vec2{10, 20}));
    EXPECT_TRUE(watcher->frames[1].IsReleased(MouseButton::Left));
    ASSERT_EQ(watcher->frames[2].touches.size(), 1u);
    EXPECT_EQ(watcher->frames[2].touches[0].fingerId, 9);
    // SDL carries finger positions as fractions of the window, so 400 of 480 goes through a
    // division and back and may not return exactly.
    EXPECT_NEAR(watcher->frames[2].touches[0].position.y, 400, 0.01f);
    EXPECT_TRUE(watcher->frames[5].IsKeyDown(Key::Escape)) << "after the screenshot's own frame";
    // The script gave its screenshot no extension and ".png" was added; the final picture's path
    // already had one.
    for (const std::string& path : {shot + ".png", final}) {
        auto picture = Resources::LoadPicture(path);
        ASSERT_TRUE(picture) << path;
        EXPECT_EQ(picture->width, 270);
        EXPECT_EQ(picture->GetPixel(5, 5), (Color{0, 1, 0, 1}));
    }
}

TEST_F(SdlBackendRun, AScreenshotThatCannotBeWrittenFailsTheRun) {
    LogCapture log;
    Scene scene;
    SdlBackend backend(scene, Options());
    ASSERT_TRUE(backend.IsReady());
    // The run itself goes well; the failed picture alone turns the exit code into 1, so whoever
    // started the program can tell.
    EXPECT_EQ(backend.RunFor(0.05, "/nonexistent/folder/shot.png"), 1);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

TEST_F(SdlBackendRun, TheLanguageComesFromTheOverrideOrTheDevice) {
    Scene scene;
    SdlBackendOptions options = Options();
    options.language = "pt-BR";
    {
        // The first backend has to be gone before the second one below is built on the same scene.
        SdlBackend backend(scene, options);
        EXPECT_EQ(scene.GetServices().platform->DeviceLanguage(), "pt");
    }
    // SDL reads the locale from the environment on Linux.
    unsetenv("LANGUAGE");
    // These variables take precedence over LANG, so one left set could hide the Russian locale
    // given below.
    unsetenv("LC_ALL");
    unsetenv("LC_MESSAGES");
    setenv("LANG", "ru_RU.UTF-8", 1);
    // An empty override means asking the device. Both routes give the bare language: "pt-BR"
    // becomes "pt" and "ru_RU.UTF-8" becomes "ru".
    options.language.clear();
    SdlBackend backend(scene, options);
    EXPECT_EQ(scene.GetServices().platform->DeviceLanguage(), "ru");
}

TEST_F(SdlBackendRun, ScriptedRunsLogUrlsInsteadOfOpeningThem) {
    LogCapture log;
    Scene scene;
    SdlBackendOptions options = Options();
    options.scripted = true;
    SdlBackend backend(scene, options);
    // The call reports success although nothing is opened, so game code takes the same path as in
    // a normal run; the log entry is the only trace.
    EXPECT_TRUE(scene.GetServices().platform->OpenUrl("market://details?id=some.game"));
    EXPECT_EQ(log.Count(LogLevel::Info,
                        "Would open 'market://details?id=some.game' (not in a scripted run)"),
              1);
}
