#include "engine/web/WebFileStore.h"

#include <emscripten.h>

bool WebFileStore::WriteAtomic(const std::string& path, std::span<const uint8_t> bytes,
                               std::string& error) {
    if (!PosixFileStore::WriteAtomic(path, bytes, error)) {
        return false;
    }
    RequestPersist();
    return true;
}

bool WebFileStore::MakeFolder(const std::string& path, std::string& error) {
    if (!PosixFileStore::MakeFolder(path, error)) {
        return false;
    }
    RequestPersist();
    return true;
}

void WebFileStore::RequestPersist() {
    // The page's script owns the IndexedDB mirror; without it (a page of its own) nothing lasts
    // past the tab, which is said once there.
    EM_ASM({
        if (Module["stitchPersist"]) {
            Module["stitchPersist"]();
        }
    });
}
