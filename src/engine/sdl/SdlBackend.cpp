#include "engine/sdl/SdlBackend.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <filesystem>

#include "engine/Log.h"
#include "engine/PngWriter.h"
#include "engine/Scene.h"
#include "engine/Texture.h"
#include "engine/render/FrameRenderer.h"
#include "engine/script/ScriptPlayer.h"
#include "engine/sdl/SdlAudio.h"
#include "engine/sdl/SdlPlatform.h"
#include "engine/sdl/SdlRenderer.h"
#include "engine/sdl/SdlTextEngine.h"
#include "engine/services/FileStore.h"

namespace {

// Set by the signal handler, read by the loop: the only thing a handler may safely do.
volatile std::sig_atomic_t g_signal = 0;

extern "C" void OnSignal(int signal) {
    g_signal = signal;
}

struct SavedSignals {
    struct sigaction term {};
    struct sigaction interrupt {};
    struct sigaction hangUp {};
} g_saved;

void InstallSignalHandlers() {
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTERM, &action, &g_saved.term);
    sigaction(SIGINT, &action, &g_saved.interrupt);
    // A closed terminal ends the game the same way: saved, not killed.
    sigaction(SIGHUP, &action, &g_saved.hangUp);
}

void RestoreSignalHandlers() {
    sigaction(SIGTERM, &g_saved.term, nullptr);
    sigaction(SIGINT, &g_saved.interrupt, nullptr);
    sigaction(SIGHUP, &g_saved.hangUp, nullptr);
}

// Saves live as long as the program: components may still write while the scene shuts down,
// after the backend is gone.
PosixFileStore& Files() {
    static PosixFileStore files;
    return files;
}

std::string WithPngExtension(std::string path) {
    if (std::filesystem::path(path).extension().empty()) {
        path += ".png";
    }
    return path;
}

}  // namespace

SdlBackend::SdlBackend(Scene& scene, SdlBackendOptions options)
    : _scene(scene), _options(std::move(options)) {
    // Touches and the mouse stay apart: SDL must not make one out of the other.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // Our own handlers send SIGTERM, SIGINT and SIGHUP down the quit path.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_APP_NAME, _options.title.c_str());
    if (!_options.appId.empty()) {
        // SDL 2.26 reads the Wayland application id from its environment only, and leaves one
        // the player set alone; later SDLs also take the hint.
        ::setenv("SDL_VIDEO_WAYLAND_WMCLASS", _options.appId.c_str(), 0);
        SDL_SetHint("SDL_APP_ID", _options.appId.c_str());
    }
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        _error = std::string("SDL could not start: ") + SDL_GetError();
        Log::Error(_error);
        return;
    }
    _sdlStarted = true;
    // Game controllers are welcome but not needed: without them the game plays on.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        Log::Warning(std::string("No game controller support: ") + SDL_GetError());
    }
    InstallSignalHandlers();

    const char* driver = SDL_GetCurrentVideoDriver();
    bool offscreen = driver && std::string(driver) == "offscreen";
    if (offscreen) {
        // No display: the software renderer, so screenshots are the same on every machine, and
        // no attempt at a GPU behind the window's pixels (it would load EGL for nothing).
        if (std::getenv("SDL_RENDER_DRIVER") == nullptr) {
            SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
        }
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    }
    int width = std::max(1, _options.width);
    int height = std::max(1, _options.height);
    SDL_Rect usable;
    if (!offscreen && SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0 &&
        (width > usable.w || height > usable.h)) {
        // A window larger than the display shows only costs memory for pixels no one sees.
        width = std::min(width, usable.w);
        height = std::min(height, usable.h);
        Log::Info(FormatText("The window is made {0} x {1}, as large as the display shows",
                             {std::to_string(width), std::to_string(height)}));
    }
    _window =
        SDL_CreateWindow(_options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         width, height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (_window == nullptr) {
        _error = std::string("The window could not be opened: ") + SDL_GetError();
        Log::Error(_error);
        return;
    }
    SDL_SetWindowMinimumSize(_window, std::max(1, _options.minWidth),
                             std::max(1, _options.minHeight));
    SetIcon();
    _sdlRenderer =
        SDL_CreateRenderer(_window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (_sdlRenderer == nullptr) {
        Log::Info(
            FormatText("No accelerated renderer ({0}); drawing in software", {SDL_GetError()}));
        _sdlRenderer = SDL_CreateRenderer(_window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (_sdlRenderer == nullptr) {
        _error = std::string("No renderer could be made: ") + SDL_GetError();
        Log::Error(_error);
        return;
    }
    SDL_RendererInfo info;
    bool vsync = SDL_GetRendererInfo(_sdlRenderer, &info) == 0 &&
                 (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    SDL_DisplayMode mode;
    int display = SDL_GetWindowDisplayIndex(_window);
    // Vertical sync alone paces the loop only on a screen that is not faster than the target.
    _vsyncPaces = vsync && !offscreen && SDL_GetCurrentDisplayMode(display, &mode) == 0 &&
                  mode.refresh_rate > 0 && mode.refresh_rate <= 61;

    _renderer = std::make_unique<SdlRenderer>(_sdlRenderer);
    _frame = std::make_unique<FrameRenderer>(scene, *_renderer);
    // A frame that would show what the window already shows is neither drawn nor presented.
    _frame->SetSkipUnchangedFrames(true);
    _platform =
        std::make_unique<SdlPlatform>(_sdlRenderer, _quit, _options.language, !_options.scripted);
    if (_options.audio) {
        _audio = std::make_unique<SdlAudio>();
    }
    if (_options.text) {
        _text = std::make_unique<SdlTextEngine>(_options.textConfig);
    }

    _dataPath = _options.dataDir;
    if (_dataPath.empty()) {
        if (char* pref = SDL_GetPrefPath("", "stitchbook")) {
            _dataPath = pref;
            SDL_free(pref);
            while (_dataPath.size() > 1 && _dataPath.back() == '/') {
                _dataPath.pop_back();
            }
        } else {
            _dataPath = "stitchbook-data";
            Log::Warning(FormatText("No per-user data folder ({0}); saving in '{1}'",
                                    {SDL_GetError(), _dataPath}));
        }
    }
    Services& services = scene.GetServices();
    services.dataPath = _dataPath;
    services.assetsPath = _options.assetsDir;
    services.files = _options.files ? _options.files : &Files();
    services.platform = _platform.get();
    services.quit = &_quit;
    services.audio = _audio.get();
    services.text = _text.get();
    UpdateScreen();
    _ready = true;
}

SdlBackend::~SdlBackend() {
    Services& services = _scene.GetServices();
    services.platform = nullptr;
    services.quit = nullptr;
    services.audio = nullptr;
    services.text = nullptr;
    _text.reset();
    _audio.reset();
    _platform.reset();
    _frame.reset();
    _renderer.reset();
    if (_sdlRenderer) {
        SDL_DestroyRenderer(_sdlRenderer);
    }
    if (_window) {
        SDL_DestroyWindow(_window);
    }
    if (_sdlStarted) {
        RestoreSignalHandlers();
        // Controllers go before SDL does.
        _injector.DetachAll();
        _input.CloseGamepads();
        SDL_Quit();
    }
}

void SdlBackend::UpdateScreen() {
    int pw = 0, ph = 0, ww = 0, wh = 0;
    SDL_GetWindowSize(_window, &ww, &wh);
    _renderer->OutputSize(pw, ph);
    if (pw <= 0 || ph <= 0) {
        pw = ww;
        ph = wh;
    }
    _geometry.points = {static_cast<float>(ww), static_cast<float>(wh)};
    _geometry.pixels = {static_cast<float>(pw), static_cast<float>(ph)};
    ScreenInfo& screen = _scene.GetServices().screen;
    screen.width = pw;
    screen.height = ph;
    screen.safeArea = {0, 0, pw, ph};
    float ddpi = 0;
    int display = SDL_GetWindowDisplayIndex(_window);
    if (display < 0 || SDL_GetDisplayDPI(display, &ddpi, nullptr, nullptr) != 0) {
        ddpi = 0;
    }
    // The display's figure is in points; on HiDPI screens a point is several pixels.
    screen.dpi = ww > 0 ? ddpi * static_cast<float>(pw) / static_cast<float>(ww) : ddpi;
}

void SdlBackend::PumpEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_QUIT) {
            _quit.Request("the window was closed");
            continue;
        }
        if (event.type == SDL_WINDOWEVENT) {
            switch (event.window.event) {
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_RESIZED:
                    UpdateScreen();
                    [[fallthrough]];
                case SDL_WINDOWEVENT_EXPOSED:
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                    // The window's pixels may be gone: draw the next frame whatever it holds.
                    _frame->ForceNextDraw();
                    _scene.RequestFrame();
                    break;
                default:
                    break;
            }
        }
        _input.Handle(event, _geometry);
    }
    if (int signal = g_signal; signal != 0) {
        g_signal = 0;
        _quit.Request(signal == SIGTERM  ? "SIGTERM received"
                      : signal == SIGHUP ? "SIGHUP received"
                                         : "SIGINT received");
    }
}

void SdlBackend::Frame(float deltaSeconds) {
    if (!_ready) {
        return;
    }
    PumpEvents();
    UpdateScreen();
    _collector.Publish(_scene.GetInput());
    if (!_screenshots.empty()) {
        _renderer->CaptureNextFrame();
        _frame->ForceNextDraw();
    }
    _scene.Frame(deltaSeconds);
    WriteScreenshots();
}

void SdlBackend::ScreenshotNextFrame(std::string path) {
    _screenshots.push_back(WithPngExtension(std::move(path)));
}

void SdlBackend::WriteScreenshots() {
    if (_screenshots.empty()) {
        return;
    }
    std::optional<Texture> frame = _renderer->ReadFrame();
    for (const std::string& path : _screenshots) {
        std::string error = "no frame was read back";
        if (frame && PngWriter::Write(path, *frame, error)) {
            Log::Info(FormatText("Screenshot written: {0}", {path}));
        } else {
            Log::Error(FormatText("Screenshot '{0}' could not be written: {1}", {path, error}));
            _failedScreenshots += 1;
        }
    }
    _screenshots.clear();
}

void SdlBackend::Resize(int width, int height) {
    if (!_ready) {
        return;
    }
    SDL_SetWindowSize(_window, std::max(1, width), std::max(1, height));
    SDL_PumpEvents();
    UpdateScreen();
}

void SdlBackend::Pace(bool presented) {
    int target = _platform->TargetFrameRate();
    double now = Now();
    // Vertical sync paces only frames that were presented; a frame that drew nothing (a
    // pointer held still) sleeps to the frame rate instead of spinning.
    if (presented && (target <= 0 || (_vsyncPaces && _platform->VSyncCount() > 0))) {
        _nextDeadline = now;
        return;
    }
    if (target <= 0) {
        target = 60;
    }
    double period = 1.0 / target;
    if (_nextDeadline <= 0 || now > _nextDeadline + period) {
        _nextDeadline = now;  // fell behind: start counting again from here
    }
    _nextDeadline += period;
    double wait = _nextDeadline - now;
    if (wait > 0.001) {
        // Sleep whole milliseconds; the deadline carries the remainder to the next frame.
        SDL_Delay(static_cast<Uint32>(wait * 1000.0));
    }
}

double SdlBackend::Now() const {
    return static_cast<double>(SDL_GetPerformanceCounter()) /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

void SdlBackend::WaitForWork() {
    // Wakes for an event, for the next due timer, and now and then to look for a signal (a
    // signal need not end the wait on every platform). Nothing is drawn meanwhile.
    constexpr double SIGNAL_LOOK_SECONDS = 0.25;
    double start = Now();
    double due = _scene.NextDueTime() - _scene.Time().realtimeSinceStartup;
    for (;;) {
        if (g_signal != 0 || _quit.IsRequested()) {
            return;
        }
        double left = due - (Now() - start);
        if (left <= 0) {
            return;
        }
        double slice = std::min(left, SIGNAL_LOOK_SECONDS);
        int ms = std::max(1, static_cast<int>(std::ceil(slice * 1000.0)));
        if (SDL_WaitEventTimeout(nullptr, ms) != 0) {
            return;  // an event is queued; the next frame takes it
        }
    }
}

void SdlBackend::SetIcon() {
    const Texture* icon = _options.icon.get();
    if (icon == nullptr || icon->width <= 0 || icon->height <= 0 ||
        icon->pixels.size() != static_cast<size_t>(icon->width) * icon->height) {
        return;
    }
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, icon->width, icon->height, 32, SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr) {
        Log::Warning(FormatText("The window icon could not be made: {0}", {SDL_GetError()}));
        return;
    }
    SDL_LockSurface(surface);
    for (int y = 0; y < icon->height; ++y) {
        // The texture's row 0 is the bottom row; the surface's is the top.
        auto* row = static_cast<uint8_t*>(surface->pixels) +
                    static_cast<size_t>(icon->height - 1 - y) * static_cast<size_t>(surface->pitch);
        for (int x = 0; x < icon->width; ++x) {
            const Color& c = icon->GetPixel(x, y);
            auto byte = [](float v) {
                return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
            };
            row[x * 4 + 0] = byte(c.r);
            row[x * 4 + 1] = byte(c.g);
            row[x * 4 + 2] = byte(c.b);
            row[x * 4 + 3] = byte(c.a);
        }
    }
    SDL_UnlockSurface(surface);
    SDL_SetWindowIcon(_window, surface);
    SDL_FreeSurface(surface);
}

int SdlBackend::Run() {
    if (!_ready) {
        return 1;
    }
    double previous = Now();
    float delta = 1.0f / 60.0f;
    uint64_t frames = 0;
    uint64_t drawnBefore = _frame->FrameCount();
    while (!_quit.IsRequested()) {
        uint64_t drawnAtFrame = _frame->FrameCount();
        Frame(delta);
        frames += 1;
        if (_quit.IsRequested()) {
            break;
        }
        bool idle = !_scene.WantsFrameNow() && !SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        if (idle) {
            WaitForWork();
            _nextDeadline = 0;  // a new stretch of frames counts its pacing afresh
        } else {
            Pace(_frame->FrameCount() != drawnAtFrame);
        }
        double now = Now();
        double elapsed = now - previous;
        previous = now;
        int target = _platform->TargetFrameRate();
        float period = 1.0f / static_cast<float>(target > 0 ? target : 60);
        if (idle && elapsed > period) {
            // The loop slept: the clock catches up without a frame, and the next frame is one
            // frame long, so nothing jumps.
            _scene.PassIdleTime(elapsed - period);
            delta = period;
        } else {
            // A long stall (a debugger, a dragged window) does not make a huge step.
            delta = std::min(0.25f, static_cast<float>(elapsed));
        }
    }
    Log::Info(
        FormatText("Frames: {0} run, {1} drawn",
                   {std::to_string(frames), std::to_string(_frame->FrameCount() - drawnBefore)}));
    return 0;
}

int SdlBackend::FinishFixedRun(const std::string& screenshot) {
    if (!screenshot.empty()) {
        // One more frame, drawn and kept.
        ScreenshotNextFrame(screenshot);
        Frame(1.0f / ScriptPlayer::FRAMES_PER_SECOND);
    }
    if (!_quit.IsRequested()) {
        _quit.Request("the script ended");
    }
    return _failedScreenshots > 0 ? 1 : 0;
}

int SdlBackend::RunScript(ScriptPlayer& script, const std::string& finalScreenshot) {
    if (!_ready) {
        return 1;
    }
    const float step = 1.0f / ScriptPlayer::FRAMES_PER_SECOND;
    while (!script.Finished() && !_quit.IsRequested()) {
        if (std::optional<Vec2> size = script.UpcomingResize()) {
            Resize(static_cast<int>(size->x), static_cast<int>(size->y));
        }
        ScriptPlayer::FrameRequests requests = script.Step(_injector, _scene.GetServices().screen);
        for (const std::string& name : requests.screenshots) {
            ScreenshotNextFrame(name);
        }
        if (requests.quit && !finalScreenshot.empty()) {
            ScreenshotNextFrame(finalScreenshot);  // the script's last frame
        }
        Frame(step);
        if (requests.quit) {
            _quit.Request("the script said quit");
            return _failedScreenshots > 0 ? 1 : 0;
        }
    }
    if (_quit.IsRequested()) {
        if (!finalScreenshot.empty()) {
            Log::Info("The final screenshot is skipped: the run quit before the script's end");
        }
        return _failedScreenshots > 0 ? 1 : 0;
    }
    return FinishFixedRun(finalScreenshot);
}

int SdlBackend::RunFor(double seconds, const std::string& screenshot) {
    if (!_ready) {
        return 1;
    }
    const float step = 1.0f / ScriptPlayer::FRAMES_PER_SECOND;
    double end = _scene.Time().realtimeSinceStartup + seconds;
    while (_scene.Time().realtimeSinceStartup + 1e-9 < end && !_quit.IsRequested()) {
        Frame(step);
    }
    if (_quit.IsRequested()) {
        return _failedScreenshots > 0 ? 1 : 0;
    }
    return FinishFixedRun(screenshot);
}
