// The test backend: no window, no sound, deterministic frames. Tests build a scene, hand it to
// this backend and step frames with the frame times they choose. It implements every service
// the game asks for: files on the real file system under a folder the test picks.
//
// Checklist: frames with chosen frame times [x], data and assets folders [x], files [x],
// log capture (LogCapture) [x], rendering recorded by a HeadlessRenderer through the
// FrameRenderer [x], platform (language, URLs, pacing) by a FakePlatform [x], the quit path [x],
// sound recorded by HeadlessAudio [x], scripted touches, mouse, wheel and keys (InputCollector)
// [x], screen size, safe area and density [x].
#pragma once

#include <memory>
#include <string>

#include "engine/headless/FakePlatform.h"
#include "engine/headless/HeadlessAudio.h"
#include "engine/headless/HeadlessRenderer.h"
#include "engine/input/InputCollector.h"
#include "engine/render/FrameRenderer.h"
#include "engine/services/FileStore.h"
#include "engine/services/QuitRequest.h"

class Scene;

class HeadlessBackend {
public:
    // Fills the scene's services: `dataPath` for saves, `assetsPath` for resources. `files`
    // replaces the real file system when given (tests that make writes fail); not owned.
    HeadlessBackend(Scene& scene, std::string dataPath, std::string assetsPath,
                    FileStore* files = nullptr);
    // Takes its services out of the scene again; destroy it before the scene.
    ~HeadlessBackend();
    HeadlessBackend(const HeadlessBackend&) = delete;
    HeadlessBackend& operator=(const HeadlessBackend&) = delete;

    // One frame of `deltaSeconds` real time.
    void Step(float deltaSeconds = 1.0f / 60.0f);
    // `count` frames of `deltaSeconds` each.
    void Steps(int count, float deltaSeconds = 1.0f / 60.0f);
    // Frames of `deltaSeconds` until `seconds` of real time have passed or a quit was asked for.
    void RunFor(double seconds, float deltaSeconds = 1.0f / 60.0f);
    // `seconds` of simulated real time run as the window's real-time loop runs them: a frame of
    // `frameSeconds` whenever the scene wants one or input came, else the clock skips ahead to
    // the next due timer without frames. Returns the frames run. The FrameRenderer is switched
    // to skipping unchanged frames, as the window's is.
    int RunIdleLoop(double seconds, float frameSeconds = 1.0f / 60.0f);
    // The window was uncovered: the next frame is drawn whatever it holds.
    void Expose();

    Scene& GetScene() { return _scene; }
    HeadlessRenderer& GetRenderer() { return _renderer; }
    FrameRenderer& GetFrameRenderer() { return _frame; }
    FakePlatform& GetPlatform() { return _platform; }
    HeadlessAudio& GetAudio() { return _audio; }
    QuitRequest& GetQuit() { return _quit; }
    // Changes the screen the game sees (physical pixels; the safe area becomes the whole).
    void SetScreenSize(int width, int height);
    // The part of the screen free of notches and bars (physical pixels, origin bottom-left).
    void SetSafeArea(ScreenRect safeArea);
    // Pixel density in dots per inch (0: unknown).
    void SetDpi(float dpi);

    // Scripted input, collected as a device would report it and published into the scene's
    // input state at the next Step. The mouse starts outside the window.
    InputCollector& GetInput() { return _input; }
    void FingerDown(int64_t id, Vec2 position) { _input.FingerDown(id, position); }
    void FingerMove(int64_t id, Vec2 position) { _input.FingerMove(id, position); }
    void FingerUp(int64_t id, Vec2 position) { _input.FingerUp(id, position); }
    void FingerCancel(int64_t id) { _input.FingerCancel(id); }
    void MouseMove(Vec2 position) { _input.MouseMove(position); }
    void MouseDown(MouseButton button = MouseButton::Left) { _input.MouseDown(button); }
    void MouseUp(MouseButton button = MouseButton::Left) { _input.MouseUp(button); }
    void Wheel(float notches) { _input.Wheel(notches); }
    void KeyDown(Key key, KeyMods mods = {}) { _input.KeyDownWithMods(key, false, mods); }
    void KeyRepeat(Key key, KeyMods mods = {}) { _input.KeyDownWithMods(key, true, mods); }
    // The modifier keys held from now on.
    void SetMods(KeyMods mods) { _input.SetMods(mods); }

private:
    Scene& _scene;
    PosixFileStore _posixFiles;
    HeadlessRenderer _renderer;
    QuitRequest _quit;
    FakePlatform _platform{&_quit};
    HeadlessAudio _audio;
    FrameRenderer _frame;
    InputCollector _input;
};
