// The import dialog's preview, made a step at a time so no frame is held up: the photo's
// background cleared once (on the whole photo), the framed part scaled once per choice of cells
// and kept, then the scaled picture's colours reduced a little each frame. The dialog asks for
// the picture to reduce, steps the work each frame and takes the finished preview; OK finishes
// whatever is still being made at once.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "engine/Texture.h"
#include "studio/BackgroundRemover.h"
#include "studio/ColorReducer.h"
#include "studio/PictureImporter.h"
#include "studio/PictureScaler.h"
#include "studio/RgbaImage.h"
#include "studio/ThreadCatalogue.h"

struct Services;

class ImportPreviewWork final {
public:
    // What a frame's step came to.
    enum class Progress {
        Idle,     // nothing is being made
        Working,  // more steps in the next frames
        Stepped,  // the background or the scaling is done: the preview goes on from there
        Reduced   // the colours are reduced: the preview can be taken
    };

    // Reads the photo at `path` into `photo`; the reason it cannot become a picture, or empty.
    static std::string ReadPhoto(const std::string& path, const Services& services,
                                 RgbaImage& photo);
    // The threads the colours become, read at the first picture.
    void ReadThreads(const std::string& assetsPath);
    // Drops everything made for the photo before.
    void Reset();
    // The crop changed: the framed photo is scaled again.
    void Reframe() { _framedReady = false; }
    // The scaled picture at `settings`, once the background and the scaling are done; until
    // then nullopt, and the missing step is under way (`photo` must outlive it).
    std::optional<Texture> Scaled(const RgbaImage& photo,
                                  const PictureImporter::Settings& settings);
    // Starts reducing `picture` to `colours`.
    void Reduce(Texture picture, int colours);
    Progress Step();
    // Each finishes its step at once; true when there was one.
    bool FinishBackground();
    bool FinishScaling();
    bool FinishReduction();
    // The preview, once Reduced.
    PictureImporter::Result TakeResult(const PictureImporter::Settings& settings);
    // The reduced picture has no opaque cell.
    bool IsEmpty() const { return _jobEmpty; }
    bool IsIdle() const { return !_job && !_backgroundJob && !_scaleJob; }

private:
    ThreadCatalogue _threads;  // read at the first picture
    bool _threadsRead = false;
    RgbaImage _subject;  // the photo without its background, once asked for
    std::optional<BackgroundRemover::Job> _backgroundJob;  // making _subject
    bool _framedReady = false;  // _scaled holds the photo as the crop frames it now
    // The framed photo at each cell choice asked for since it was framed.
    std::map<int, Texture> _scaled;
    std::optional<PictureScaler::Job> _scaleJob;  // scaling the framed photo to _scaleCells
    int _scaleCells = 0;
    std::optional<ColorReducer::Job> _job;
    Texture _jobSource;      // what the job reduces: the tidying compares with it
    bool _jobEmpty = false;  // the job's picture has no opaque cell left
};
