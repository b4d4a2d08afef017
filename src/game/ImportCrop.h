// Where the import dialog's crop frame goes on the photo: moved by shares of the photo, its
// centre kept where the whole frame stays on the photo, and a drag on the preview turned into
// such a move so the picture follows the pointer.
#pragma once

#include <optional>
#include <utility>

#include "engine/Vec.h"
#include "studio/PictureAdjuster.h"
#include "studio/RgbaImage.h"

class UiImage;

class ImportCrop final {
public:
    // Moves the frame of `a` on `photo` by (dx, dy) shares of the photo; false when it stays.
    static bool Move(const RgbaImage& photo, PictureAdjuster::Adjustments& a, double dx, double dy);
    // The move for a drag by `delta` pixels on `image`, which shows the framed photo; nullopt
    // when nothing is shown.
    static std::optional<std::pair<double, double>> DragShare(const UiImage* image,
                                                              const RgbaImage& photo,
                                                              const PictureAdjuster::Adjustments& a,
                                                              Vec2 delta);
};
