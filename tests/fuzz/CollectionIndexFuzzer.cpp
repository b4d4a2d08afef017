// libFuzzer target for the reader of assets/collections/index.json: any text is refused with a
// reason or gives collections whose folder and cover names cannot leave the assets folder.
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>

#include "game/CollectionIndex.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    auto entries = CollectionIndex::Parse(
        std::string_view(reinterpret_cast<const char*>(data), size), error);
    if (!entries) {
        if (error.empty()) {
            __builtin_trap();
        }
        return 0;
    }
    std::set<std::string> folders;
    for (const CollectionIndex::Entry& entry : *entries) {
        if (!CollectionIndex::IsSafeFolderName(entry.folder) || !folders.insert(entry.folder).second ||
            (!entry.cover.empty() && !CollectionIndex::IsSafeAssetPath(entry.cover)) ||
            entry.count < -1 || entry.folder.find("..") == 0) {
            __builtin_trap();
        }
    }
    if (entries->size() > CollectionIndex::MAX_ENTRIES) {
        __builtin_trap();
    }
    return 0;
}
