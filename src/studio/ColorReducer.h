// Reduces a scaled picture to the few colours a player can stitch (and a stitcher can buy):
// k-means in CIELAB with k-means++ seeding from a fixed seed, so the same picture always gives
// the same palette, then colours closer than a just-noticeable ΔE00 of 8 are merged. The palette
// comes darkest first; every opaque cell of the result holds exactly one palette colour.
#pragma once

#include <memory>
#include <vector>

#include "engine/Color.h"
#include "engine/Texture.h"

class ColorReducer {
public:
    static constexpr int MIN_COLOURS = 4;
    static constexpr int MAX_COLOURS = 24;
    // Palette colours closer than this (CIEDE2000) are one colour to the eye: they are merged.
    static constexpr double MERGE_DELTA_E = 8.0;
    static constexpr int MAX_ROUNDS = 40;

    struct Result {
        Texture picture;             // the input with every opaque cell set to its palette colour
        std::vector<Color> palette;  // darkest first, all opaque, all different
    };

    // At most `colours` colours (clamped to 1..MAX_COLOURS); transparent cells stay as they are.
    static Result Reduce(const Texture& picture, int colours);

    // The same reduction done a little at a time, so a live preview never holds up a frame:
    // each Step does work until about `budget` nanoseconds (of a desktop machine) were spent, and
    // the result
    // is exactly Reduce's however the work was split. Owns a copy of the picture.
    class Job {
    public:
        // About two milliseconds of work on a desktop machine, a few on a phone.
        static constexpr long long FRAME_BUDGET = 2'000'000;

        Job(const Texture& picture, int colours);
        ~Job();
        Job(Job&&) noexcept;
        Job& operator=(Job&&) noexcept;

        // Does the next part of the work; true once the result is ready.
        bool Step(long long budget = FRAME_BUDGET);
        bool Done() const;
        // The result, once Done (moved out: call once).
        Result TakeResult();

    private:
        struct State;
        std::unique_ptr<State> _state;
    };
};
