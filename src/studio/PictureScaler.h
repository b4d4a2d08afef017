// Scales a decoded photo down (or a tiny picture up) to the board's cells: the long side becomes
// the number of cells the player chose and every cell is the area average of the photo pixels it
// covers, on premultiplied alpha in linear light, so transparent pixels never darken an edge.
// A cell is a stitch when at least half its area is opaque. A Job does the same a part at a time,
// from a framed part of the photo, so a large photo never holds up a frame.
#pragma once

#include <memory>

#include "core/BoardLimits.h"
#include "engine/Texture.h"
#include "studio/RgbaImage.h"

class PictureScaler {
public:
    // The long sides the import dialog steps through (the import takes any from 10 to the
    // largest board's side, the last choice).
    static constexpr int CELL_CHOICES[] = {10,  16,  24,  32,  48,  64,  96,
                                           128, 160, 200, 250, 320, 400, BoardLimits::MAX_SIDE};

    // True when `cells` is one of CELL_CHOICES.
    static bool IsCellChoice(int cells);
    // Cells across and down for a `width` x `height` picture scaled to a long side of `cells`.
    static void CellSize(int width, int height, int cells, int& across, int& down);
    // The picture scaled to a long side of `cells`: opaque cells (alpha 1) in sRGB, the rest
    // fully transparent (all channels 0). Row 0 is the bottom row, as the game's textures are.
    static Texture Scale(const RgbaImage& image, int cells);

    // The part of a photo that is scaled: a rectangle of its pixels, and when `circle` only the
    // pixels whose centres lie in the disc inscribed in it (the rest count as transparent).
    struct Region {
        int left = 0;
        int top = 0;
        int width = 0;
        int height = 0;
        bool circle = false;
    };

    // Scale of a region, a band of photo rows at each Step; the result equals Scale of that
    // region copied out. The photo must outlive the job unchanged.
    class Job {
    public:
        // About two milliseconds of a desktop machine; a photo pixel costs about this.
        static constexpr long long FRAME_BUDGET = 2'000'000;
        static constexpr long long PIXEL_COST = 4;

        Job(const RgbaImage& image, const Region& region, int cells);
        ~Job();
        Job(Job&&) noexcept;
        Job& operator=(Job&&) noexcept;

        // Does the next part of the work; true once the result is ready.
        bool Step(long long budget = FRAME_BUDGET);
        bool Done() const;
        // The scaled picture, once Done (moved out: call once).
        Texture TakeResult();

    private:
        struct State;
        std::unique_ptr<State> _state;
    };
};
