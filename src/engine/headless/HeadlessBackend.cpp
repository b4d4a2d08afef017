/*
 * Drives a scene without a window: the constructor points the scene's services at this object's
 * own fakes, and each step publishes the collected input and then runs one frame. Time moves only
 * by the frame lengths given, or by idle skips in RunIdleLoop.
 */
#include "engine/headless/HeadlessBackend.h"

#include "engine/Scene.h"

HeadlessBackend::HeadlessBackend(Scene& scene, std::string dataPath, std::string assetsPath,
                                 FileStore* files)
    : _scene(scene), _frame(scene, _renderer) {
    Services& services = scene.GetServices();
    services.dataPath = std::move(dataPath);
    services.assetsPath = std::move(assetsPath);
    services.files = files ? files : &_posixFiles;
    services.platform = &_platform;
    services.quit = &_quit;
    services.audio = &_audio;
    _input.MouseMove({-1, -1});  // no pointer over the game until a test moves it there
}

HeadlessBackend::~HeadlessBackend() {
    Services& services = _scene.GetServices();
    services.platform = nullptr;
    services.quit = nullptr;
    services.audio = nullptr;
}

void HeadlessBackend::SetScreenSize(int width, int height) {
    ScreenInfo& screen = _scene.GetServices().screen;
    screen.width = width;
    screen.height = height;
    // This overwrites any earlier safe area, so call SetSafeArea after changing the size.
    screen.safeArea = {0, 0, width, height};
    _scene.RequestFrame();  // as a window's resize event wakes its loop
}

void HeadlessBackend::SetSafeArea(ScreenRect safeArea) {
    _scene.GetServices().screen.safeArea = safeArea;
}

void HeadlessBackend::SetDpi(float dpi) {
    _scene.GetServices().screen.dpi = dpi;
}

void HeadlessBackend::Step(float deltaSeconds) {
    // Publishing comes first so that the frame sees the input scripted since the last step.
    _input.Publish(_scene.GetInput());
    _scene.Frame(deltaSeconds);
}

void HeadlessBackend::Steps(int count, float deltaSeconds) {
    for (int i = 0; i < count; ++i) {
        Step(deltaSeconds);
    }
}

void HeadlessBackend::RunFor(double seconds, float deltaSeconds) {
    double end = _scene.Time().realtimeSinceStartup + seconds;
    // The small tolerance keeps rounding in the summed clock from adding a frame. Frames are not
    // shortened to fit: 1 second at 0.4 takes three and ends at 1.2.
    while (_scene.Time().realtimeSinceStartup + 1e-9 < end && !_quit.IsRequested()) {
        Step(deltaSeconds);
    }
}

int HeadlessBackend::RunIdleLoop(double seconds, float frameSeconds) {
    // Stays switched on after the return, so later Step calls skip unchanged frames too.
    _frame.SetSkipUnchangedFrames(true);
    int frames = 0;
    double end = _scene.Time().realtimeSinceStartup + seconds;
    while (!_quit.IsRequested()) {
        double now = _scene.Time().realtimeSinceStartup;
        if (now + 1e-9 >= end) {
            break;
        }
        if (!_scene.WantsFrameNow() && !_input.HasNews()) {
            // Asleep until the next timer; the frame that wakes is one frame long and lands on
            // the due time.
            double wake = _scene.NextDueTime() - frameSeconds;
            // A timer due after the end cannot fire in this span, so the remaining time passes
            // without a frame. Otherwise, with a timer due at 2.0 and frames of 0.5, the clock
            // skips from 0 to 1.5 and the step below reaches 2.0.
            if (wake + frameSeconds > end) {
                _scene.PassIdleTime(end - now);
                break;
            }
            _scene.PassIdleTime(wake - now);
        }
        Step(frameSeconds);
        frames += 1;
    }
    return frames;
}

void HeadlessBackend::Expose() {
    // Both calls are needed: one makes an idle loop run a frame, the other gets it drawn even if
    // nothing changed.
    _frame.ForceNextDraw();
    _scene.RequestFrame();
}
