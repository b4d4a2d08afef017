/*
 * Keeps imported pictures as numbered PNG files and adds matching records to the collection's save
 * file. WritePicture makes the folder, encodes the picture, takes the next free number and writes
 * the file; AppendToSaveFile reads the whole save file, adds one record and writes it all back.
 * Neither calls the other, and no state is held between calls: the next name comes from what is in
 * the folder at that moment.
 */
#include "studio/MyPicturesCollection.h"

#include <cstdlib>
#include <filesystem>

#include "core/LevelImage.h"
#include "core/SaveData.h"
#include "core/SaveFileFormat.h"
#include "engine/services/FileStore.h"
#include "studio/PictureFile.h"

std::string MyPicturesCollection::Folder(const std::string& dataPath) {
    return dataPath.empty() ? std::string(FOLDER) : dataPath + "/" + FOLDER;
}

std::string MyPicturesCollection::NextFileName(const std::string& folder) {
    namespace fs = std::filesystem;
    long highest = 0;
    std::error_code ec;
    // The error_code forms make a folder that cannot be listed end the loop instead of throwing;
    // the highest number then stays 0 and the name is "1.png".
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string stem = it->path().stem().string();
        char* rest = nullptr;
        const long n = std::strtol(stem.c_str(), &rest, 10);
        // Only a stem that is a number to its very end counts, so "12.png" gives 12 and "12b.png"
        // is passed over. Gaps are not filled: with 1, 2 and 7 present the next name is "8.png".
        if (!stem.empty() && *rest == '\0' && n > highest) {
            highest = n;
        }
    }
    return std::to_string(highest + 1) + ".png";
}

bool MyPicturesCollection::WritePicture(const std::string& dataPath, FileStore& files,
                                        const Texture& picture, std::string& savedPath,
                                        std::string& error) {
    const std::string folder = Folder(dataPath);
    std::string reason;
    if (!files.MakeFolder(folder, reason)) {
        error = "cannot make the folder '" + folder + "': " + reason;
        return false;
    }
    const std::vector<uint8_t> png = PictureFile::EncodePng(picture);
    if (png.empty()) {
        error = "the picture could not be encoded";
        return false;
    }
    const std::string path = folder + "/" + NextFileName(folder);
    if (!PictureFile::WriteFile(path, files, png, error)) {
        return false;
    }
    savedPath = path;
    return true;
}

bool MyPicturesCollection::AppendToSaveFile(const std::string& dataPath, FileStore& files,
                                            int collectionIndex, const Texture& picture,
                                            std::string& error) {
    const std::string path = SaveData::CollectionFilePath(dataPath, collectionIndex);
    if (!files.Exists(path)) {
        return true;
    }
    std::optional<std::vector<uint8_t>> bytes = files.Read(path, 64u * 1024 * 1024);
    if (!bytes) {
        error = "cannot read '" + path + "'";
        return false;
    }
    SaveFileFormat::ReadResult read = SaveFileFormat::Read(*bytes);
    // Both lists are optional in the parsed file and are dereferenced below, so each must be
    // present as well as the kind being right.
    if (read.kind != SaveFileFormat::ReadResult::Kind::SaveCollection ||
        !read.collection.IsLevelLocked || !read.collection.Levels) {
        error = "'" + path + "' is unreadable; the game rebuilds it at its next start";
        return false;
    }
    // The lock list and the level list must grow together, one entry each per picture; false means
    // open.
    read.collection.IsLevelLocked->push_back(false);
    read.collection.Levels->push_back(LevelImage(picture));
    const std::vector<uint8_t> out = SaveFileFormat::WriteSaveCollection(read.collection);
    std::string reason;
    if (!files.WriteAtomic(path, out, reason)) {
        error = "cannot write '" + path + "': " + reason;
        return false;
    }
    return true;
}
