// One game per data folder: an advisory lock (flock) on a lock file in the folder, held for as
// long as the object lives. A second game on the same folder is told the folder is in use
// instead of playing on and overwriting the first one's saves when it quits; the lock goes with
// the process, so a game that crashed never leaves the folder locked. App owns one for the run.
#pragma once

#include <string>

class DataFolderLock {
public:
    static constexpr const char* FILE_NAME = "stitchbook.lock";

    enum class Result { Taken, Busy, Failed };

    DataFolderLock() = default;
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;
    ~DataFolderLock();

    // Takes the lock of `folder` (made when missing), waiting up to `waitSeconds` while another
    // process holds it. Busy or Failed come with a sentence for the player in `error`.
    Result Take(const std::string& folder, double waitSeconds, std::string& error);
    // Lets the lock go (also done by the destructor).
    void Release();
    bool Held() const { return _fd >= 0; }

private:
    int _fd = -1;
};
