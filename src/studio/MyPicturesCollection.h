// The "My pictures" collection: the pictures the player imported, kept as numbered PNG files in
// a folder of the data folder (never among the game's assets) and listed after the built-in
// collections, with a collection save file of its own in the same format as theirs. Every
// picture of it is open: the player's own pictures are never locked behind an advertisement.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/Texture.h"

class FileStore;

class MyPicturesCollection {
public:
    static constexpr const char* FOLDER = "my-pictures";
    // The name of its tab in the collections drawer, a key of the text tables.
    static constexpr const char* NAME_KEY = "COLLECTION_MY_PICTURES";

    // The folder of the pictures under the data folder `dataPath`.
    static std::string Folder(const std::string& dataPath);
    // The file name the next picture gets: one more than the highest number in `folder`.
    static std::string NextFileName(const std::string& folder);
    // Saves `picture` as the next PNG of the collection; its path in `savedPath`. False, with
    // the reason, when the folder or file cannot be written (nothing is left half-written).
    static bool WritePicture(const std::string& dataPath, FileStore& files, const Texture& picture,
                             std::string& savedPath, std::string& error);
    // The picture files of `folder` by name, in the catalogue's order.
    static std::vector<std::string> FileNames(const std::string& folder);
    // Adds an open, unstitched record for `picture`, saved at `savedPath`, to the collection
    // file of `collectionIndex` and its file's name to the names beside it, when that file
    // exists and is readable, so the next start keeps the progress of the pictures imported
    // before. A missing file is made by the game at start.
    static bool AppendToSaveFile(const std::string& dataPath, FileStore& files, int collectionIndex,
                                 const Texture& picture, const std::string& savedPath,
                                 std::string& error);
};
