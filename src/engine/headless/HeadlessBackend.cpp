#include "engine/headless/HeadlessBackend.h"

#include "engine/Scene.h"

HeadlessBackend::HeadlessBackend(Scene& scene, std::string dataPath, std::string assetsPath,
                                 FileStore* files)
    : _scene(scene) {
    Services& services = scene.GetServices();
    services.dataPath = std::move(dataPath);
    services.assetsPath = std::move(assetsPath);
    services.files = files ? files : &_posixFiles;
}

void HeadlessBackend::Step(float deltaSeconds) { _scene.Frame(deltaSeconds); }

void HeadlessBackend::Steps(int count, float deltaSeconds) {
    for (int i = 0; i < count; ++i) {
        Step(deltaSeconds);
    }
}

void HeadlessBackend::RunFor(double seconds, float deltaSeconds) {
    double end = _scene.Time().realtimeSinceStartup + seconds;
    while (_scene.Time().realtimeSinceStartup + 1e-9 < end) {
        Step(deltaSeconds);
    }
}
