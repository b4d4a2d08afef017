// savetool: inspects and makes the game's save files with the game's own codec.
//   savetool dump FILE       prints the file as one line of JSON (see SaveJson.h)
//   savetool make JSON OUT   writes a save file from such JSON ("-" reads it from stdin)
// Exit status: 0 done, 1 unreadable or invalid input or a failed write (one line on stderr),
// 2 wrong usage. OUT is written to a temporary file beside it and renamed over it, so an
// interrupted run never leaves half a file.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "SaveJson.h"
#include "core/SaveFileFormat.h"
#include "engine/services/DataFolderLock.h"
#include "engine/services/FileStore.h"

namespace {

// The game never reads larger save files either.
constexpr size_t MAX_INPUT_BYTES = 64u << 20;

constexpr const char* USAGE =
    "usage: savetool dump FILE\n"
    "       savetool make JSON OUT\n"
    "  dump  print the save file FILE as one line of JSON\n"
    "  make  write the save file OUT from the JSON file JSON (- for stdin)\n";

int Fail(const std::string& message) {
    std::cerr << "savetool: " << message << "\n";
    return 1;
}

// The whole of `path` ("-": stdin), or nothing with `error` set.
std::optional<std::vector<uint8_t>> ReadAll(const std::string& path, std::string& error) {
    const bool isStdin = path == "-";
    std::FILE* file = isStdin ? stdin : std::fopen(path.c_str(), "rb");
    if (!file) {
        error = path + ": " + std::strerror(errno);
        return std::nullopt;
    }
    std::vector<uint8_t> bytes;
    uint8_t buffer[65536];
    size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof(buffer), file)) > 0) {
        bytes.insert(bytes.end(), buffer, buffer + got);
        if (bytes.size() > MAX_INPUT_BYTES) {
            error = path + ": larger than " + std::to_string(MAX_INPUT_BYTES) + " bytes";
            break;
        }
    }
    if (error.empty() && std::ferror(file)) {
        error = path + ": " + std::strerror(errno);
    }
    if (!isStdin) {
        std::fclose(file);
    }
    if (!error.empty()) {
        return std::nullopt;
    }
    return bytes;
}

// Writes `bytes` to `path` through the game's own file writer: a temporary file created
// exclusively beside it, synced, renamed; never through a link, never over a device.
// A game's data folder (it has the game's lock file) is written only while no game plays on it:
// the game would write its own copy over ours when it next saves.
bool WriteAtomic(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error) {
    PosixFileStore files;
    std::string reason;
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    const std::string folder = parent.empty() ? "." : parent.string();
    DataFolderLock lock;
    std::error_code ec;
    if (std::filesystem::exists(std::filesystem::path(folder) / DataFolderLock::FILE_NAME, ec) &&
        lock.Take(folder, 0, reason) != DataFolderLock::Result::Taken) {
        error = path + ": " + reason;
        return false;
    }
    if (!files.WriteAtomic(path, bytes, reason)) {
        error = path + ": " + reason;
        return false;
    }
    return true;
}

int Dump(const std::string& path) {
    std::string error;
    std::optional<std::vector<uint8_t>> bytes = ReadAll(path, error);
    if (!bytes) {
        return Fail(error);
    }
    const SaveFileFormat::ReadResult result = SaveFileFormat::Read(*bytes);
    if (result.kind == SaveFileFormat::ReadResult::Kind::Unreadable) {
        return Fail(path + ": unreadable save file: " + result.error);
    }
    std::cout << SaveJson::Dump(result) << "\n";
    std::cout.flush();
    return std::cout ? 0 : Fail("writing the output failed");
}

int Make(const std::string& jsonPath, const std::string& outPath) {
    std::string error;
    std::optional<std::vector<uint8_t>> text = ReadAll(jsonPath, error);
    if (!text) {
        return Fail(error);
    }
    const SaveFileFormat::ReadResult parsed = SaveJson::Parse(
        std::string_view(reinterpret_cast<const char*>(text->data()), text->size()));
    std::vector<uint8_t> bytes;
    switch (parsed.kind) {
        case SaveFileFormat::ReadResult::Kind::SaveData:
            bytes = SaveFileFormat::WriteSaveData(parsed.saveData);
            break;
        case SaveFileFormat::ReadResult::Kind::SaveCollection:
            bytes = SaveFileFormat::WriteSaveCollection(parsed.collection);
            break;
        default:
            return Fail(jsonPath + ": " + parsed.error);
    }
    if (!WriteAtomic(outPath, bytes, error)) {
        return Fail(error);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 1 && (args[0] == "-h" || args[0] == "--help")) {
        std::cout << USAGE;
        return 0;
    }
    if (args.size() == 2 && args[0] == "dump") {
        return Dump(args[1]);
    }
    if (args.size() == 3 && args[0] == "make") {
        return Make(args[1], args[2]);
    }
    std::cerr << USAGE;
    return 2;
}
