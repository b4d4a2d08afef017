// What the platform gives the game besides the frame: where assets and the persistent data
// folder are, and how files are read and written there. The backend fills it before start-up.
#pragma once

#include <string>

class FileStore;

struct Services {
    std::string assetsPath;      // the game's read-only resources
    std::string dataPath;        // the persistent data folder (saves)
    FileStore* files = nullptr;  // file access; the backend owns it
};
