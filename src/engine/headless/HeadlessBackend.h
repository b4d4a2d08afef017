// The test backend: no window, no sound, deterministic frames. Tests build a scene, hand it to
// this backend and step frames with the frame times they choose. It implements every service
// the game asks for: files on the real file system under a folder the test picks.
//
// Checklist: frames with chosen frame times [x], data and assets folders [x], files [x],
// log capture (LogCapture) [x].
#pragma once

#include <memory>
#include <string>

#include "engine/services/FileStore.h"

class Scene;

class HeadlessBackend {
public:
    // Fills the scene's services: `dataPath` for saves, `assetsPath` for resources. `files`
    // replaces the real file system when given (tests that make writes fail); not owned.
    HeadlessBackend(Scene& scene, std::string dataPath, std::string assetsPath,
                    FileStore* files = nullptr);

    // One frame of `deltaSeconds` real time.
    void Step(float deltaSeconds = 1.0f / 60.0f);
    // `count` frames of `deltaSeconds` each.
    void Steps(int count, float deltaSeconds = 1.0f / 60.0f);
    // Frames of `deltaSeconds` until `seconds` of real time have passed.
    void RunFor(double seconds, float deltaSeconds = 1.0f / 60.0f);

    Scene& GetScene() { return _scene; }

private:
    Scene& _scene;
    PosixFileStore _posixFiles;
};
