/*
 * Carries a photo through background removal, scaling and colour reduction, each a job that runs
 * in slices. Scaled either returns the picture to reduce or starts the job that is missing, and
 * Step advances one job per call. No stage starts the next: after a Stepped, or a successful
 * FinishBackground or FinishScaling, the caller has to ask Scaled again, then call Reduce, and
 * finally TakeResult.
 */
#include "game/ImportPreviewWork.h"

#include <algorithm>
#include <limits>

#include "engine/Log.h"
#include "engine/Scene.h"
#include "studio/PictureAdjuster.h"
#include "studio/PictureFile.h"

std::string ImportPreviewWork::ReadPhoto(const std::string& path, const Services& services,
                                         RgbaImage& photo) {
    std::string error;
    if (!services.images || !services.files) {
        error = "this build cannot read picture files";
    } else if (!PictureFile::Read(path, *services.files, *services.images, photo, error)) {
        photo = {};
    } else {
        bool anyOpaque = false;
        // Alpha is every fourth byte from index 3. One non-zero value is enough, and the loop
        // stops there; a photo without pixels counts as transparent.
        for (size_t i = 3; i < photo.rgba.size() && !anyOpaque; i += 4) {
            anyOpaque = photo.rgba[i] != 0;
        }
        if (!anyOpaque) {
            error = "the picture is fully transparent: there is nothing to stitch";
        }
    }
    return error;
}

void ImportPreviewWork::ReadThreads(const std::string& assetsPath) {
    if (!_threadsRead) {
        // Set before loading, so a failed load warns once and is not tried again.
        _threadsRead = true;
        std::string threadsError;
        _threads =
            ThreadCatalogue::Load(assetsPath + "/" + ThreadCatalogue::FILE_NAME, threadsError);
        if (!threadsError.empty()) {
            Log::Warning(threadsError + "; the colours are no threads");
        }
    }
}

// The threads are kept, as they do not depend on the photo.
void ImportPreviewWork::Reset() {
    _scaled.clear();
    _subject = {};
    _backgroundJob.reset();
    _scaleJob.reset();
    _framedReady = false;
    _job.reset();
}

std::optional<Texture> ImportPreviewWork::Scaled(const RgbaImage& photo,
                                                 const PictureImporter::Settings& settings) {
    // The framing and the scaling are the costly steps: the background is cleared once, on the
    // whole photo, the crop made once per frame, and the scaling once per choice of cells.
    if (settings.removeBackground && _subject.rgba.empty()) {
        // A running job is left alone, so asking again does not restart it.
        if (!_backgroundJob) {
            _backgroundJob.emplace(&photo);
        }
        // A reduction still under way belongs to earlier settings; left in place, it would later
        // be reported as Reduced.
        _job.reset();
        return std::nullopt;
    }
    const RgbaImage& whole = settings.removeBackground ? _subject : photo;
    // Reframe only lowers the flag. The outdated pictures, and any scaling of the old frame, are
    // dropped here on the next request.
    if (!_framedReady) {
        _scaled.clear();
        _scaleJob.reset();
        _framedReady = true;
    }
    auto scaled = _scaled.find(settings.cells);
    if (scaled == _scaled.end()) {
        // Scaled straight from the framed part of the photo.
        if (!_scaleJob || _scaleCells != settings.cells) {
            PictureScaler::Region region{0, 0, whole.width, whole.height, false};
            if (settings.adjust.Crops()) {
                PictureAdjuster::Frame(whole.width, whole.height, settings.adjust, region.left,
                                       region.top, region.width, region.height);
                region.circle = settings.adjust.crop == PictureAdjuster::Shape::Circle;
            }
            _scaleJob.emplace(whole, region, settings.cells);
            _scaleCells = settings.cells;
        }
        _job.reset();
        return std::nullopt;
    }
    // This returns a copy, so the kept picture survives whatever the caller does with its own.
    return scaled->second;
}

void ImportPreviewWork::Reduce(Texture picture, int colours) {
    _jobEmpty = std::none_of(picture.pixels.begin(), picture.pixels.end(),
                             [](const Color& c) { return c.a > 0; });
    // The job is built before the picture is moved into _jobSource, since a moved-from picture
    // would leave it nothing to reduce. It is given the address of _threads, so ReadThreads
    // belongs before this.
    _job.emplace(picture, colours, &_threads);
    _jobSource = std::move(picture);
}

ImportPreviewWork::Progress ImportPreviewWork::Step() {
    if (_backgroundJob) {
        if (_backgroundJob->Step()) {
            _subject = _backgroundJob->TakeResult();
            _backgroundJob.reset();
            // The source has changed, so pictures scaled before it are out of date.
            _framedReady = false;
            return Progress::Stepped;
        }
        return Progress::Working;  // the frame's time went to the background
    }
    if (_scaleJob) {
        if (_scaleJob->Step()) {
            _scaled.emplace(_scaleCells, _scaleJob->TakeResult());
            _scaleJob.reset();
            return Progress::Stepped;
        }
        return Progress::Working;  // the frame's time went to the scaling
    }
    if (_job) {
        // A finished reduction stays in _job until TakeResult collects it.
        return _job->Step() ? Progress::Reduced : Progress::Working;
    }
    return Progress::Idle;
}

bool ImportPreviewWork::FinishBackground() {
    if (!_backgroundJob) {
        return false;
    }
    _backgroundJob->Step(std::numeric_limits<long long>::max() / 2);
    _subject = _backgroundJob->TakeResult();
    _backgroundJob.reset();
    _framedReady = false;
    return true;
}

bool ImportPreviewWork::FinishScaling() {
    if (!_scaleJob) {
        return false;
    }
    _scaleJob->Step(std::numeric_limits<long long>::max());
    // Emplace would not replace an existing entry, but a scaling is started only for a count that
    // has none.
    _scaled.emplace(_scaleCells, _scaleJob->TakeResult());
    _scaleJob.reset();
    return true;
}

bool ImportPreviewWork::FinishReduction() {
    if (!_job) {
        return false;
    }
    // Unlike the other two, this leaves the job in place, because TakeResult still needs it.
    _job->Step(std::numeric_limits<long long>::max());
    return true;
}

// Needs a finished job: call it only after Reduced or a true FinishReduction, as an empty _job
// must not be dereferenced. The job is dropped once its result is out, and _jobSource is still
// there for Finish.
PictureImporter::Result ImportPreviewWork::TakeResult(const PictureImporter::Settings& settings) {
    ColorReducer::Result reduced = _job->TakeResult();
    _job.reset();
    PictureImporter::Result result;
    PictureImporter::Finish(_jobSource, std::move(reduced), settings, result);
    return result;
}
