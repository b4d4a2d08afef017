#include "app/App.h"

#include "engine/services/LocalAdService.h"
#include "engine/services/ReviewService.h"
#include "engine/services/Services.h"

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "app/AssetsFolder.h"
#include "app/StudioCommands.h"
#include "app/TestPattern.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/script/ScriptPlayer.h"
#include "engine/sdl/SdlBackend.h"
#include "engine/services/DataFolderLock.h"
#ifndef __EMSCRIPTEN__
#include "engine/sdl/SdlImageDecoder.h"
#endif
#include "game/GalleryScene.h"
#include "game/GameScene.h"

#ifdef __EMSCRIPTEN__
#include "engine/web/WebFileStore.h"
#include "engine/web/WebFonts.h"
#include "engine/web/WebLoop.h"
#endif

std::string App::DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        return std::string(xdg) + "/stitchbook";
    }
    if (const char* home = std::getenv("HOME"); home && *home) {
        return std::string(home) + "/.local/share/stitchbook";
    }
    return "stitchbook-data";
}

namespace {

// One game per data folder: a second one says why it stops, with a failure. The gallery and the
// test pattern write no saves and need no lock.
bool LockDataFolder(const AppOptions& options, const std::string& dataDir, DataFolderLock& lock) {
    if (options.gallery || options.testPattern) {
        return true;
    }
#ifdef __EMSCRIPTEN__
    // The page's storage is shared by its tabs, which no file lock reaches.
    (void)dataDir;
    (void)lock;
    Log::Info("The saves live in this page's storage: a second tab of the game shares them");
    return true;
#else
    std::string error;
    const DataFolderLock::Result result = lock.Take(dataDir, 0, error);
    if (result == DataFolderLock::Result::Busy) {
        std::fprintf(stderr, "stitchbook: %s\n", error.c_str());
        Log::Error(error);
        return false;
    }
    if (result == DataFolderLock::Result::Failed) {
        // A folder that cannot hold a lock file cannot hold saves either; the game says so
        // itself and plays on.
        Log::Warning(FormatText("The data folder is not locked ({0})", {error}));
    }
    return true;
#endif
}

// What the command line asked to show: the game (maybe opening a picture at once), the gallery
// or the test pattern, built into the scene and kept as long as it runs.
struct ChosenScene {
    std::optional<GameScene> game;
    std::optional<GalleryScene> gallery;

    void Build(Scene& scene, const AppOptions& options) {
#ifndef __EMSCRIPTEN__
        // The player's own pictures (dropped on the window) are decoded by the image library.
        static SdlImageDecoder images;
        scene.GetServices().images = &images;
#endif
        // The game's own advertising service outlives every scene that uses it (components
        // let go of it as the scene shuts down).
        static LocalAdService ads;
        ads = LocalAdService();
        LocalAdService::Mode mode = LocalAdService::Mode::Ok;
        LocalAdService::ParseMode(options.ads, mode);
        ads.SetModeThenRecover(mode);
        if (mode != LocalAdService::Mode::Ok) {
            Log::Info("Local advertising service: " + options.ads);
        }
        scene.GetServices().ads = &ads;
        // The game's own review flow asks the player with its own prompt.
        static LocalReviewService review;
        review = LocalReviewService();
        review.askPlayer = true;
        scene.GetServices().review = &review;
#ifdef __EMSCRIPTEN__
        // The page runs the game only: its address asks for no gallery or test pattern, so
        // their code stays out of the page.
        if (options.testPattern || options.gallery) {
            Log::Warning("The page shows the game; the gallery and the test pattern are the "
                         "desktop's");
        }
#else
        if (options.testPattern) {
            TestPattern::Build(scene);
            return;
        }
        if (options.gallery) {
            gallery.emplace(scene);
            return;
        }
#endif
        game.emplace(scene);
        if (options.openCollection >= 0) {
            game->OpenOnStart(options.openCollection, options.openLevel);
        }
        if (options.reportLayout) {
            game->ReportLayout();
        }
    }
};

#ifndef __EMSCRIPTEN__
int RunHeadless(const AppOptions& options, const std::string& assetsDir,
                std::optional<ScriptPlayer>& script) {
    std::string dataDir = options.dataDir.empty() ? App::DefaultDataDir() : options.dataDir;
    Log::Info("Data folder: " + dataDir);
    DataFolderLock lock;
    if (!LockDataFolder(options, dataDir, lock)) {
        return 1;
    }
    Scene scene;
    HeadlessBackend backend(scene, dataDir, assetsDir);
    if (!options.language.empty()) {
        backend.GetPlatform().language = options.language;
    }
    ChosenScene chosen;
    chosen.Build(scene, options);
    if (!script) {
        backend.RunFor(options.seconds);
        return 0;
    }
    // The script's input goes into the backend's collector, which publishes it at each step.
    while (!script->Finished() && !backend.GetQuit().IsRequested()) {
        ScriptPlayer::FrameRequests requests =
            script->Step(backend.GetInput(), scene.GetServices().screen);
        if (requests.resize) {
            backend.SetScreenSize(static_cast<int>(requests.resize->x),
                                  static_cast<int>(requests.resize->y));
        }
        backend.Step(1.0f / ScriptPlayer::FRAMES_PER_SECOND);
        if (requests.quit) {
            backend.GetQuit().Request("the script said quit");
        }
    }
    if (!backend.GetQuit().IsRequested()) {
        backend.GetQuit().Request("the script ended");
    }
    return 0;
}
#endif

}  // namespace

int App::Run(const AppOptions& options) {
#ifdef __EMSCRIPTEN__
    // The page's data package puts them in one place.
    const std::string assetsDir = options.assetsDir.empty() ? STITCH_ASSETS_DIR : options.assetsDir;
#else
    const std::string assetsDir =
        AssetsFolder::Choose(options.assetsDir, AssetsFolder::ThisProgram(), STITCH_ASSETS_DIR);
#endif
    Log::Info("Assets folder: " + assetsDir);

    std::optional<ScriptPlayer> script;
#ifdef __EMSCRIPTEN__
    // The page's address asks for none of the desktop's command-line work (picture files,
    // replay scripts, a run without a window), so that code stays out of the page.
    if (StudioCommands::Wanted(options) || !options.script.empty() || options.headless) {
        std::fprintf(stderr, "stitchbook: the page runs the game only\n");
        return 2;
    }
#else
    // Picture work runs on its own, without the game.
    if (StudioCommands::Wanted(options)) {
        return StudioCommands::Run(options, assetsDir);
    }
    if (!options.script.empty()) {
        std::string error;
        script = ScriptPlayer::Load(options.script, error);
        if (!script) {
            Log::Error(error);
            return 2;
        }
    }
#endif
    // A level outside the catalogue is refused before any window opens.
    if (options.openCollection >= 0 && !options.gallery && !options.testPattern) {
        std::string error;
        const std::string dataDir = options.dataDir.empty() ? DefaultDataDir() : options.dataDir;
        if (!StudioCommands::HasLevel(assetsDir, dataDir, options.openCollection, options.openLevel,
                                      error)) {
            std::fprintf(stderr, "stitchbook: --open %d:%d: %s\n", options.openCollection,
                         options.openLevel, error.c_str());
            return 2;
        }
    }
#ifndef __EMSCRIPTEN__
    if (options.headless) {
        return RunHeadless(options, assetsDir, script);
    }
#endif
    // A window's pictures (the window's surface, the renderer's target, a screenshot) take
    // about 12 bytes a pixel: a size whose share would not fit is refused before any is made.
    const long long windowBytes = 12LL * options.width * options.height;
    if (windowBytes > App::MAX_WINDOW_BYTES) {
        std::fprintf(stderr,
                     "stitchbook: --size %dx%d: a window that large needs about %lld MB of memory "
                     "for its pictures, more than the %lld MB the game takes for them; choose a "
                     "smaller size\n",
                     options.width, options.height, windowBytes >> 20,
                     static_cast<long long>(App::MAX_WINDOW_BYTES >> 20));
        return 2;
    }

    Scene scene;
    SdlBackendOptions sdl;
    sdl.width = options.width;
    sdl.height = options.height;
    sdl.dataDir = options.dataDir;
    sdl.assetsDir = assetsDir;
    sdl.language = options.language;
    sdl.appId = STITCH_APP_ID;
    if (!options.gallery && !options.testPattern) {
        sdl.icon = GameScene::WindowIcon();
        // The game's screen is laid out for windows from 320 points on each side.
        sdl.minWidth = 320;
        sdl.minHeight = 320;
    }
    sdl.scripted = script.has_value() || !options.screenshot.empty();
#ifdef __EMSCRIPTEN__
    // In the browser the data folder is the page's IndexedDB mirror and the fonts come with
    // the page's data package.
    static WebFileStore webFiles;
    if (sdl.dataDir.empty()) {
        sdl.dataDir = "/saves";
    }
    sdl.files = &webFiles;
    sdl.textConfig = WebFonts::Config("/fonts");
#endif
    SdlBackend backend(scene, sdl);
    if (!backend.IsReady()) {
        std::fprintf(stderr, "stitchbook: %s (--headless runs without a window)\n",
                     backend.Error().c_str());
        return 1;
    }
    Log::Info("Data folder: " + backend.DataPath());
    DataFolderLock lock;
    if (!LockDataFolder(options, backend.DataPath(), lock)) {
        return 1;
    }
    // The test pattern and the gallery stand alone, so what they draw is all there is to see.
    ChosenScene chosen;
    chosen.Build(scene, options);
#ifndef __EMSCRIPTEN__
    if (script) {
        return backend.RunScript(*script, options.screenshot);
    }
#endif
    if (!options.screenshot.empty()) {
        return backend.RunFor(options.seconds, options.screenshot);
    }
#ifdef __EMSCRIPTEN__
    return WebLoop::Run(backend, scene);
#else
    return backend.Run();
#endif
}
