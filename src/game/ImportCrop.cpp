#include "game/ImportCrop.h"

#include <algorithm>

#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"

bool ImportCrop::Move(const RgbaImage& photo, PictureAdjuster::Adjustments& a, double dx,
                      double dy) {
    if (photo.width <= 0 || !a.Crops()) {
        return false;  // the whole photo is framed: there is nothing to move
    }
    // The centre stays where the frame can go, so a drag back moves at once.
    int left = 0, top = 0, w = 0, h = 0;
    PictureAdjuster::Frame(photo.width, photo.height, a, left, top, w, h);
    const double halfW = w * 0.5 / photo.width;
    const double halfH = h * 0.5 / photo.height;
    const double x = std::clamp(a.centreX + dx, halfW, 1 - halfW);
    const double y = std::clamp(a.centreY + dy, halfH, 1 - halfH);
    if (x == a.centreX && y == a.centreY) {
        return false;
    }
    a.centreX = x;
    a.centreY = y;
    return true;
}

std::optional<std::pair<double, double>> ImportCrop::DragShare(
    const UiImage* image, const RgbaImage& photo, const PictureAdjuster::Adjustments& a,
    Vec2 delta) {
    // The picture follows the pointer: the frame moves the other way, by the share of the
    // photo the preview shows per pixel (screen y is up, the photo's rows go down).
    RectTransform* r = image ? image->Rect() : nullptr;
    if (!r || photo.width <= 0) {
        return std::nullopt;
    }
    const UiRect shown = r->ScreenRect();
    if (shown.width <= 0 || shown.height <= 0) {
        return std::nullopt;
    }
    int left = 0, top = 0, w = 0, h = 0;
    PictureAdjuster::Frame(photo.width, photo.height, a, left, top, w, h);
    return std::make_pair(-delta.x / shown.width * w / photo.width,
                          delta.y / shown.height * h / photo.height);
}
