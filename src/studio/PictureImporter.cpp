/*
 * Checks the settings and the photo, then runs a fixed chain: Prepare frames, scales and tones the
 * photo, ColorReducer::Reduce limits its colours, and Finish tidies the outcome and fills the
 * Result. No state is kept between calls; each step hands its picture to the next. A refusal comes
 * back as false with a sentence in `error`, and the cheap tests run before the costly work.
 */
#include "studio/PictureImporter.h"

#include "studio/BackgroundRemover.h"
#include "studio/ColorReducer.h"
#include "studio/PictureScaler.h"
#include "studio/StrayStitchTidier.h"
#include "studio/ThreadCatalogue.h"

bool PictureImporter::CheckSize(int width, int height, std::string& error) {
    if (width <= 0 || height <= 0) {
        error = "the picture is empty";
        return false;
    }
    if (width > MAX_SIDE || height > MAX_SIDE) {
        error = "the picture is " + std::to_string(width) + " x " + std::to_string(height) +
                " pixels; at most " + std::to_string(MAX_SIDE) + " a side can be imported";
        return false;
    }
    // The side limit alone is not enough: 12000 x 9000 passes it, yet has 108,000,000 pixels and
    // is refused here.
    if (static_cast<long long>(width) * height > MAX_PIXELS) {
        error = "the picture has " + std::to_string(static_cast<long long>(width) * height) +
                " pixels; at most " + std::to_string(MAX_PIXELS) + " can be imported";
        return false;
    }
    return true;
}

bool PictureImporter::Import(const RgbaImage& photo, const Settings& settings,
                             const ThreadCatalogue& threads, Result& result, std::string& error) {
    if (settings.cells < MIN_CELLS || settings.cells > MAX_CELLS) {
        error = "the picture can be " + std::to_string(MIN_CELLS) + " to " +
                std::to_string(MAX_CELLS) + " cells across, not " + std::to_string(settings.cells);
        return false;
    }
    if (settings.colours < MIN_COLOURS || settings.colours > MAX_COLOURS) {
        error = "the picture can have " + std::to_string(MIN_COLOURS) + " to " +
                std::to_string(MAX_COLOURS) + " colours, not " + std::to_string(settings.colours);
        return false;
    }
    if (!CheckSize(photo.width, photo.height, error)) {
        return false;
    }
    // CheckSize has already ruled out zero and negative sides, so the casts to size_t cannot wrap.
    if (photo.rgba.size() !=
        static_cast<size_t>(photo.width) * static_cast<size_t>(photo.height) * 4) {
        error = "the picture's pixels are incomplete";
        return false;
    }
    bool anyOpaque = false;
    for (size_t i = 3; i < photo.rgba.size() && !anyOpaque; i += 4) {
        anyOpaque = photo.rgba[i] != 0;
    }
    if (!anyOpaque) {
        error = "the picture is fully transparent: there is nothing to stitch";
        return false;
    }
    const Texture scaled = Prepare(photo, settings);
    Finish(scaled, ColorReducer::Reduce(scaled, settings.colours, &threads), settings, result);
    const int cells = result.cellCount;
    // A photo can pass the opacity scan and still end here, because a cell needs half its area
    // opaque. One opaque pixel in a 1000 x 1000 photo scaled to 10 cells fills only 1/10000 of its
    // cell.
    if (cells == 0) {
        error = settings.removeBackground
                    ? "nothing is left once the background is removed"
                    : "the picture is almost fully transparent: no cell would be stitched";
        return false;
    }
    return true;
}

RgbaImage PictureImporter::Frame(const RgbaImage& photo, const Settings& settings) {
    RgbaImage framed = photo;
    if (settings.removeBackground) {
        // Decided on the whole photo, so every size and every crop clears the same region.
        BackgroundRemover::Remove(framed);
    }
    return settings.adjust.Crops() ? PictureAdjuster::Crop(framed, settings.adjust) : framed;
}

Texture PictureImporter::Prepare(const RgbaImage& photo, const Settings& settings) {
    // Frame copies the whole photo, so it is skipped when there is neither a crop nor a background
    // to remove. Toning comes after scaling and so touches only the cells, not every photo pixel.
    Texture scaled = settings.adjust.Crops() || settings.removeBackground
                         ? PictureScaler::Scale(Frame(photo, settings), settings.cells)
                         : PictureScaler::Scale(photo, settings.cells);
    PictureAdjuster::Tone(scaled, settings.adjust);
    return scaled;
}

void PictureImporter::Finish(const Texture& scaled, ColorReducer::Result reduced,
                             const Settings& settings, Result& result) {
    // Clears whatever an earlier import left, since the counts and lists below are added to.
    // `reduced` is taken by value, so tidying it leaves the caller's own copy alone.
    result = {};
    if (settings.tidy) {
        result.tidied = StrayStitchTidier::Tidy(scaled, reduced.picture);
    }
    // A colour whose every cell was a stray stitch leaves the palette with its thread.
    std::vector<bool> used(reduced.palette.size(), false);
    for (const Color& c : reduced.picture.pixels) {
        if (c.a <= 0) {
            continue;
        }
        ++result.cellCount;
        // Exact comparison works because the cells carry palette colours unchanged. The search
        // stops at the first match, so if two entries were equal only the earlier would be kept.
        for (size_t i = 0; i < reduced.palette.size(); ++i) {
            const Color& p = reduced.palette[i];
            if (p.r == c.r && p.g == c.g && p.b == c.b) {
                used[i] = true;
                break;
            }
        }
    }
    for (size_t i = 0; i < reduced.palette.size(); ++i) {
        if (used[i]) {
            result.palette.push_back(reduced.palette[i]);
            // The thread list may be shorter than the palette, or empty when free colours are
            // used.
            if (i < reduced.threads.size()) {
                result.threads.push_back(reduced.threads[i]);
            }
        }
    }
    result.picture = std::move(reduced.picture);
}
