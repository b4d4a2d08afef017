#include "studio/MyPicturesImporter.h"

#include <filesystem>
#include <memory>

#include "core/BoardLimits.h"
#include "core/ModelController.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/services/FileStore.h"
#include "studio/MyPicturesCollection.h"
#include "studio/OxsReader.h"
#include "studio/PictureFile.h"
#include "studio/PictureScaler.h"
#include "studio/ThreadCatalogue.h"

void MyPicturesImporter::Wire(Wiring wiring) {
    _modelController = wiring.modelController;
    _showMyPicture = std::move(wiring.showMyPicture);
    _openDropped = std::move(wiring.openDropped);
}

void MyPicturesImporter::OnFrame() {
    // The list is copied, so the loop stays valid even if handling a path leads to a change in the
    // input's own list.
    const std::vector<std::string> dropped = GetScene().GetInput().droppedFiles;
    for (const std::string& path : dropped) {
        if (_openDropped) {
            _openDropped(path);
            continue;
        }
        std::string error;
        // Empty braces select the default settings, with the background kept. The error text is
        // not used here because Refuse has already logged it.
        Import(path, {}, error);
    }
}

bool MyPicturesImporter::Refuse(const std::string& path, const std::string& why,
                                std::string& error) {
    // `why` may be a reference to `error` itself, as in refuse(error), so `error` must not be
    // cleared before this assignment; assigning a string to itself keeps its text.
    error = why;
    _lastMessage = why;
    Log::Warning(FormatText("Picture '{0}' not imported: {1}", {path, why}));
    return false;
}

bool MyPicturesImporter::Import(const std::string& path, const PictureImporter::Settings& settings,
                                std::string& error) {
    const Services& services = GetScene().GetServices();
    auto refuse = [&](const std::string& why) { return Refuse(path, why, error); };
    if (OxsReader::IsPatternPath(path)) {
        return ImportPattern(path, error);
    }
    if (!services.images || !services.files || !_modelController) {
        return refuse("this build cannot read picture files");
    }
    RgbaImage photo;
    if (!PictureFile::Read(path, *services.files, *services.images, photo, error)) {
        return refuse(error);
    }
    std::string threadsError;
    const ThreadCatalogue threads =
        ThreadCatalogue::Load(services.assetsPath + "/" + ThreadCatalogue::FILE_NAME, threadsError);
    if (!threadsError.empty()) {
        Log::Warning(threadsError + "; the colours are no threads");
    }
    PictureImporter::Result result;
    if (!PictureImporter::Import(photo, settings, threads, result, error)) {
        return refuse(error);
    }
    if (result.cellCount > _modelController->MaxCellCount()) {
        return refuse("the picture would have " + std::to_string(result.cellCount) +
                      " stitches and the board holds at most " +
                      std::to_string(_modelController->MaxCellCount()));
    }
    return Save(path, std::move(result.picture), error);
}

bool MyPicturesImporter::ImportPattern(const std::string& path, std::string& error) {
    auto refuse = [&](const std::string& why) { return Refuse(path, why, error); };
#ifdef STITCH_HAVE_OXS
    const Services& services = GetScene().GetServices();
    if (!services.files || !_modelController) {
        return refuse("this build cannot read pattern files");
    }
    OxsReader::Pattern pattern;
    if (!OxsReader::ReadFile(*services.files, path, BoardLimits::MAX_SIDE, pattern, error)) {
        return refuse(error);
    }
    if (pattern.stitches > _modelController->MaxCellCount()) {
        return refuse("the pattern has " + std::to_string(pattern.stitches) +
                      " stitches and the board holds at most " +
                      std::to_string(_modelController->MaxCellCount()));
    }
    if (const std::string left = OxsReader::LeftOut(pattern); !left.empty()) {
        Log::Info(FormatText("Pattern '{0}': left out {1}", {path, left}));
    }
    return Save(path, std::move(pattern.picture), error);
#else
    return refuse("this build reads no pattern files");
#endif
}

bool MyPicturesImporter::Save(const std::string& path, Texture picture, std::string& error) {
    const Services& services = GetScene().GetServices();
    auto refuse = [&](const std::string& why) { return Refuse(path, why, error); };
    if (!services.files || !_modelController) {
        return refuse("this build cannot write pictures");
    }
    std::string saved;
    if (!MyPicturesCollection::WritePicture(services.dataPath, *services.files, picture, saved,
                                            error)) {
        return refuse(error);
    }
    auto shared = std::make_shared<Texture>(std::move(picture));
    shared->name = std::filesystem::path(saved).stem().string();
    _lastMessage = saved;
    std::string why;
    if (_modelController->AddMyPicture(shared, saved, why)) {
        Log::Info(FormatText("Picture '{0}' imported into My pictures as '{1}'", {path, saved}));
        const int mine = _modelController->MyPicturesIndex();
        if (_showMyPicture) {
            _showMyPicture(mine, _modelController->Data().CollectionIndex == mine);
        }
        return true;
    }
    // Not imported after all: the picture goes again, so no start finds half an import.
    services.files->Remove(saved);
    _lastMessage.clear();
    return refuse(why);
}
