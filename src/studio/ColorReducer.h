// Reduces a scaled picture to the threads a stitcher will buy. The palette is chosen among the
// threads of the catalogue from the start, every colour a different thread, and optimised for
// the stitched result: k-means in CIELAB (k-means++ seeding from a fixed seed, so the same
// picture always gives the same pattern) finds where the colours are; each centre then takes
// the nearest thread not yet taken; then, until nothing changes, every distinct colour goes to
// the thread that looks nearest to it (CIEDE2000) and every thread is swapped for a free one
// near its cells' mean when that lowers its cells' total CIEDE2000. A picture gets the colours
// asked unless it has fewer that the eye can tell apart (a ΔE00 of 2.3 or more from each other),
// so asking for more never gives fewer. A picture with no more distinct colours than asked
// (pixel art, an icon) keeps every colour, each on a thread of its own (colours the eye cannot
// tell apart share one): no colour is split.
// Without a catalogue (the thread list is missing) the k-means centres themselves are the
// palette. The palette comes darkest first; every opaque cell holds exactly one palette colour.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/Color.h"
#include "engine/Texture.h"

class ThreadCatalogue;

class ColorReducer {
public:
    static constexpr int MIN_COLOURS = 2;
    static constexpr int MAX_COLOURS = 100;
    // Colours closer than this (CIEDE2000) are one colour to the eye.
    static constexpr double DISTINCT_DELTA_E = 2.3;
    // Rounds of k-means, and of choosing threads and reassigning colours, at most.
    static constexpr int MAX_ROUNDS = 40;
    static constexpr int MAX_THREAD_ROUNDS = 12;
    // How many threads near a colour's cells are tried in its place each round.
    static constexpr int CANDIDATE_THREADS = 12;

    struct Result {
        Texture picture;             // the input with every opaque cell set to its palette colour
        std::vector<Color> palette;  // darkest first, all opaque, all different
        // Each palette colour's thread number, in palette order; empty without a catalogue.
        std::vector<std::string> threads;
    };

    // `colours` colours (clamped to MIN_COLOURS..MAX_COLOURS and to the catalogue's size) among
    // the threads of `threads` (null or empty: free colours); transparent cells stay as they are.
    static Result Reduce(const Texture& picture, int colours,
                         const ThreadCatalogue* threads = nullptr);

    // The same reduction done a little at a time, so a live preview never holds up a frame:
    // each Step does work until about `budget` nanoseconds (of a desktop machine) were spent, and
    // the result is exactly Reduce's however the work was split. Owns a copy of the picture and
    // of the threads.
    class Job {
    public:
        // About two milliseconds of work on a desktop machine, a few on a phone.
        static constexpr long long FRAME_BUDGET = 2'000'000;

        Job(const Texture& picture, int colours, const ThreadCatalogue* threads = nullptr);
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
