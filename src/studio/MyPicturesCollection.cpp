/*
 * Stores an imported picture as a numbered PNG in the player's picture folder and adds it as a
 * level to the collection's save file. WritePicture comes first and hands back the path;
 * AppendToSaveFile takes the file name from that path for the new record. In the save data, the
 * levels, their lock flags and the record names are matched by position, so the three lists are
 * brought to one length before each gains its new entry. Failures return false with the reason in
 * error.
 */
#include "studio/MyPicturesCollection.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <filesystem>
#include <limits>

#include "core/CatalogueOrder.h"
#include "core/LevelImage.h"
#include "core/PictureRecordNames.h"
#include "core/SaveData.h"
#include "core/SaveFileFormat.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/services/FileStore.h"
#include "studio/PictureFile.h"

// An empty data path gives a folder relative to the working directory.
std::string MyPicturesCollection::Folder(const std::string& dataPath) {
    return dataPath.empty() ? std::string(FOLDER) : dataPath + "/" + FOLDER;
}

// One above the highest number in use, whatever the extension; gaps are not filled. With 1.png and
// 3.jpg the next is 4.png, and an empty folder gives 1.png.
std::string MyPicturesCollection::NextFileName(const std::string& folder) {
    namespace fs = std::filesystem;
    int64_t highest = 0;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string stem = it->path().stem().string();
        if (stem.empty() || stem.find_first_not_of("0123456789") != std::string::npos) {
            continue;  // not one of ours
        }
        int64_t n = 0;
        // A number too large comes back in failure, not as an exception. Leading zeros are
        // accepted, so 007.png counts as 7.
        const auto [rest, failure] = std::from_chars(stem.data(), stem.data() + stem.size(), n);
        if (failure != std::errc() || rest != stem.data() + stem.size() ||
            n == std::numeric_limits<int64_t>::max()) {
            // One more would not fit: such a name cannot take part in the numbering.
            Log::Warning(
                FormatText("'{0}' in My pictures has a number too large to count on; "
                           "new pictures are numbered without it",
                           {it->path().filename().string()}));
            continue;
        }
        highest = std::max(highest, n);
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
    // Encoded before a name is picked, so a picture that cannot be encoded leaves no file behind.
    // savedPath is set only once the file is written.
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

// File names without their folder, in an order that matters: AppendToSaveFile pairs them with
// records by position.
std::vector<std::string> MyPicturesCollection::FileNames(const std::string& folder) {
    std::vector<std::string> names;
    for (const std::string& path : Resources::ListPictures(folder)) {
        names.push_back(std::filesystem::path(path).filename().string());
    }
    // The catalogue's order, by the names without extension.
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        return CatalogueOrder::Before(std::filesystem::path(a).stem().string(),
                                      std::filesystem::path(b).stem().string());
    });
    return names;
}

bool MyPicturesCollection::AppendToSaveFile(const std::string& dataPath, FileStore& files,
                                            int collectionIndex, const Texture& picture,
                                            const std::string& savedPath, std::string& error) {
    const std::string path = SaveData::CollectionFilePath(dataPath, collectionIndex);
    // Without a save file there is no record list to extend, which counts as success.
    if (!files.Exists(path)) {
        return true;
    }
    std::optional<std::vector<uint8_t>> bytes = files.Read(path, SaveFileFormat::MAX_FILE_BYTES);
    if (!bytes) {
        error = "cannot read '" + path + "'";
        return false;
    }
    SaveFileFormat::ReadResult read = SaveFileFormat::Read(*bytes);
    // Both lists are dereferenced below, so a file lacking either is refused here.
    if (read.kind != SaveFileFormat::ReadResult::Kind::SaveCollection ||
        !read.collection.IsLevelLocked || !read.collection.Levels) {
        error = "'" + path + "' is unreadable; the game rebuilds it at its next start";
        return false;
    }
    const std::string added = std::filesystem::path(savedPath).filename().string();
    std::string namesError;
    std::optional<std::vector<std::string>> names =
        PictureRecordNames::Read(files, path, PictureRecordNames::Fingerprint(*bytes), namesError);
    if (!names) {
        // No names yet: the records are those of the first files, in order, as the game takes
        // them.
        std::vector<std::string> present = FileNames(Folder(dataPath));
        // The new picture is already in the folder and must not be taken for an old record's file.
        // With three records and files 1.png, 3.png and the new 4.png, the third record would
        // otherwise be named 4.png; this way its name stays blank.
        present.erase(std::remove(present.begin(), present.end(), added), present.end());
        present.resize(std::min(present.size(), read.collection.Levels->size()));
        names = std::move(present);
    }
    // Pads with empty names or cuts the surplus, so the name added below gets the same index as
    // its picture.
    names->resize(read.collection.Levels->size());
    // Copied after the resize and before the new name, so it holds one entry for each old record.
    const std::vector<std::string> previous = *names;
    read.collection.IsLevelLocked->resize(read.collection.Levels->size(), false);
    read.collection.IsLevelLocked->push_back(false);
    read.collection.Levels->push_back(LevelImage(picture));
    names->push_back(added);
    const std::vector<uint8_t> out = SaveFileFormat::WriteSaveCollection(read.collection);
    // Checked with the new picture counted in and before anything is written, so a full collection
    // leaves the save file as it was.
    if (!SaveFileFormat::FitsInFile(out.size(), read.collection.Levels->size(), error)) {
        error = "My pictures is full: " + error + "; delete a picture or import with fewer cells";
        return false;
    }
    return PictureRecordNames::Write(files, path, out, *names, previous, error);
}
