// The data folder in the browser: the files live in memory, mirrored in the page's IndexedDB
// (read before the first frame, see browser/pre.js). Each save that reached the memory copy
// asks for the mirror to be written, so a reload or a closed tab keeps the progress.
#pragma once

#include "engine/services/FileStore.h"

class WebFileStore : public PosixFileStore {
public:
    bool WriteAtomic(const std::string& path, std::span<const uint8_t> bytes,
                     std::string& error) override;
    bool MakeFolder(const std::string& path, std::string& error) override;

    // Asks the page to copy the data folder to IndexedDB (coalesced while one copy runs).
    static void RequestPersist();
};
