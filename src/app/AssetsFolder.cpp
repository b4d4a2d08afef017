/*
 * Picks the folder the pictures, sounds and texts are loaded from. Choose takes a given folder
 * unchecked; otherwise it tries the list from Candidates in order and stops at the first that
 * Holds accepts. If none does, it logs an error and still returns the first candidate, or an empty
 * string when there is none.
 */
#include "app/AssetsFolder.h"

#include <filesystem>
#include <system_error>

#include "engine/Log.h"

namespace fs = std::filesystem;

#ifndef STITCH_ASSETS_FROM_PROGRAM
#define STITCH_ASSETS_FROM_PROGRAM "../share/stitchbook"
#endif

std::vector<std::string> AssetsFolder::Candidates(const std::string& program,
                                                  const std::string& sourceAssets) {
    std::vector<std::string> folders;
    if (!program.empty()) {
        // The normal form removes the "..": with the default above, /usr/bin/stitchbook gives
        // /usr/share/stitchbook.
        folders.push_back(
            (fs::path(program).parent_path() / STITCH_ASSETS_FROM_PROGRAM).lexically_normal());
    }
    if (!sourceAssets.empty()) {
        folders.push_back(sourceAssets);
    }
    return folders;
}

bool AssetsFolder::Holds(const std::string& folder) {
    // With an error code the test returns false instead of throwing, so a folder that cannot be
    // read counts as not holding the assets.
    std::error_code ec;
    return fs::is_regular_file(fs::path(folder) / "collections" / "index.json", ec);
}

std::string AssetsFolder::Choose(const std::string& given, const std::string& program,
                                 const std::string& sourceAssets) {
    if (!given.empty()) {
        return given;
    }
    const std::vector<std::string> folders = Candidates(program, sourceAssets);
    for (const std::string& folder : folders) {
        if (Holds(folder)) {
            return folder;
        }
    }
    std::string looked;
    for (const std::string& folder : folders) {
        looked += (looked.empty() ? "" : " or ") + folder;
    }
    Log::Error("The game's pictures, sounds and texts are not in " + looked +
               ": reinstall the game or give their folder with --assets DIR");
    return folders.empty() ? std::string() : folders.front();
}

std::string AssetsFolder::ThisProgram() {
#if defined(__linux__)
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : self.string();
#else
    return {};
#endif
}
