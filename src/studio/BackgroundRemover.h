// "Remove background" of the import: when most of a photo's border is one flat colour (a photo
// on a plain wall, a logo on white), the pixels of that colour reached from the border become
// transparent, so only the subject is stitched. It is decided on the photo at its full
// resolution, before scaling, so every choice of cells clears the same region, and a cell on the
// subject's edge takes only the subject's pixels (no pale ring of half-background cells). The
// flood stops at pixels beyond the tolerance: soft edges stay with the subject. A photo without
// a flat border is left as it is.
#pragma once

#include <cstddef>
#include <memory>

#include "studio/RgbaImage.h"

class BackgroundRemover {
public:
    // Pixels within this ΔE00 of the border colour count as that colour.
    static constexpr double TOLERANCE_DELTA_E = 10.0;
    // The share of the border that must be that colour for it to be a background.
    static constexpr double MIN_BORDER_SHARE = 0.6;

    // Clears the background of `photo` (alpha 0); the number of pixels cleared, 0 when the
    // border is not flat.
    static long long Remove(RgbaImage& photo);

    // The same done a little at a time, so the import dialog never holds up a frame: the
    // result is exactly Remove's. Owns the photo it works on (or its copy).
    class Job {
    public:
        // About two milliseconds of a desktop machine; a pixel of the flood costs about this.
        static constexpr long long FRAME_BUDGET = 2'000'000;
        static constexpr long long PIXEL_COST = 15;
        // Copying a pixel of a photo the job does not own costs about this.
        static constexpr long long COPY_COST = 2;

        explicit Job(RgbaImage photo);
        // Works on a copy of `*photo`, made a band at a time in the first steps so the copy of
        // a large photo never holds up a frame either. `*photo` must outlive the job unchanged.
        explicit Job(const RgbaImage* photo);
        ~Job();
        Job(Job&&) noexcept;
        Job& operator=(Job&&) noexcept;

        // Does the next part of the work; true once the photo is ready.
        bool Step(long long budget = FRAME_BUDGET);
        bool Done() const;
        long long Cleared() const;
        // The photo without its background, once Done (moved out: call once).
        RgbaImage TakeResult();

    private:
        struct State;
        std::unique_ptr<State> _state;
    };
};
