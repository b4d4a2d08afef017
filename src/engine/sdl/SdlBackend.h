// The desktop backend on SDL2: a resizable window (portrait 540 x 960 by default, any size,
// physical pixels on HiDPI screens), the SDL renderer behind the FrameRenderer, input from real
// touch, mouse, wheel and keyboard events, SDL_mixer sound, the platform (language, URLs,
// pacing), the persistent data folder, and the one quit path for the window's close button,
// SIGTERM, SIGINT and SIGHUP. It calls Scene::Frame once per frame; the real-time loop paces with
// vertical sync and a 60 fps target by sleeping, never spinning. When the scene is idle (no
// input, no sequence wanting the next frame, the picture standing still) it waits for an event
// or the next due timer instead of running frames, and frames that would show what the window
// already shows are neither drawn nor presented (exposed and resized windows are redrawn). Scripted
// runs step a simulated 60 fps clock as fast as they can and turn the script's input into real SDL
// events. With SDL_VIDEODRIVER=offscreen it needs no display (the software renderer draws) and
// screenshots are PNGs of the real rendered frames.
//
// Checklist: window and HiDPI [x], resize [x], vsync and frame pacing [x], touches [x], mouse
// [x], wheel [x], keys [x], screen size / safe area / dpi [x], data folder [x], language [x],
// URLs [x], quit path incl. signals [x], sound [x], text engine [x], screenshots [x], scripts [x],
// idle waits and unchanged frames skipped [x].
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/input/InputCollector.h"
#include "engine/sdl/SdlInput.h"
#include "engine/sdl/SdlTextEngine.h"
#include "engine/services/QuitRequest.h"

class FileStore;
class FrameRenderer;
class Scene;
class ScriptPlayer;
class SdlAudio;
class SdlPlatform;
class SdlRenderer;
class TextEngine;
struct Texture;
struct SDL_Renderer;
struct SDL_Window;

struct SdlBackendOptions {
    int width = 540;  // window size in points
    int height = 960;
    std::string title = "Stitchbook";
    // The name of the game's desktop entry (without .desktop): the window's application id, by
    // which a Wayland desktop shows it with the entry's icon; empty: the program's name.
    std::string appId;
    // The window's icon (large; the desktop scales it to every size it shows); null: none.
    std::shared_ptr<const Texture> icon;
    // The smallest window in points.
    int minWidth = 64;
    int minHeight = 64;
    std::string dataDir;    // empty: SDL's per-user folder (~/.local/share/stitchbook/)
    std::string assetsDir;  // the game's resources
    std::string language;   // empty: the device's
    bool scripted = false;  // a script drives it: URLs are logged, not opened
    bool audio = true;
    bool text = true;  // start the text engine (fontconfig)
    SdlTextEngineConfig textConfig;  // fonts to use before (or instead of) fontconfig's
    FileStore* files = nullptr;      // the data folder's files; null: the POSIX file system
};

class SdlBackend {
public:
    // Opens the window and every service and fills the scene's services. Check IsReady().
    SdlBackend(Scene& scene, SdlBackendOptions options);
    // Takes its services out of the scene and closes SDL; destroy it before the scene.
    ~SdlBackend();
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    // The window and renderer are there; when false, Error() says why.
    bool IsReady() const { return _ready; }
    const std::string& Error() const { return _error; }

    // The real-time loop, until a quit; the exit code (0).
    int Run();
    // Plays `script` on the fixed 60 fps clock, writing its screenshots; at its end (or at its
    // quit) writes `finalScreenshot` if given and quits. 0, or 1 if a screenshot failed.
    int RunScript(ScriptPlayer& script, const std::string& finalScreenshot);
    // `seconds` of frames on the fixed clock, then `screenshot` if given, then quits.
    int RunFor(double seconds, const std::string& screenshot);

    // One frame of `deltaSeconds`: events, screen, input, Scene::Frame, screenshots.
    void Frame(float deltaSeconds);
    // The next frame is written to `path` as a PNG once drawn (".png" added when missing).
    void ScreenshotNextFrame(std::string path);
    // Resizes the window (points) now.
    void Resize(int width, int height);

    QuitRequest& GetQuit() { return _quit; }
    SdlRenderer& GetRenderer() { return *_renderer; }
    SdlPlatform& GetPlatform() { return *_platform; }
    SdlAudio& GetAudio() { return *_audio; }
    FrameRenderer& GetFrameRenderer() { return *_frame; }
    const std::string& DataPath() const { return _dataPath; }
    // Screenshots that could not be written so far.
    int FailedScreenshots() const { return _failedScreenshots; }

private:
    // Gives the window the options' icon, if any.
    void SetIcon();
    void PumpEvents();
    void UpdateScreen();
    void WriteScreenshots();
    // Waits out the rest of the frame; `presented`: the frame went to the screen.
    void Pace(bool presented);
    // Seconds on the performance counter.
    double Now() const;
    // Sleeps until an event is queued, the scene's next timer is due or a signal came.
    void WaitForWork();
    int FinishFixedRun(const std::string& screenshot);

    Scene& _scene;
    SdlBackendOptions _options;
    bool _ready = false;
    bool _sdlStarted = false;
    std::string _error;
    std::string _dataPath;
    SDL_Window* _window = nullptr;
    SDL_Renderer* _sdlRenderer = nullptr;
    std::unique_ptr<SdlRenderer> _renderer;
    std::unique_ptr<FrameRenderer> _frame;
    std::unique_ptr<SdlPlatform> _platform;
    std::unique_ptr<SdlAudio> _audio;
    std::unique_ptr<TextEngine> _text;
    QuitRequest _quit;
    InputCollector _collector;
    SdlWindowGeometry _geometry;
    SdlInput _input{_collector};
    SdlEventInjector _injector{_geometry};
    std::vector<std::string> _screenshots;  // for the frame being drawn
    int _failedScreenshots = 0;
    bool _vsyncPaces = false;
    double _nextDeadline = 0;
};
