// The adjustments of the import, made before the colours are reduced: a crop of the photo
// (its original shape, a square or a circle, the framed part chosen by a centre and a zoom) at
// full resolution, and brightness, contrast and saturation on the scaled cells, in CIELAB so
// each moves what it says: brightness and contrast move lightness alone (contrast away from or
// towards the middle grey), saturation scales chroma alone and keeps the hue.
#pragma once

#include "engine/Texture.h"
#include "studio/RgbaImage.h"

class PictureAdjuster {
public:
    static constexpr int MIN_PERCENT = -50;
    static constexpr int MAX_PERCENT = 50;
    static constexpr double MAX_ZOOM = 4.0;

    enum class Shape { Original, Square, Circle };

    struct Adjustments {
        int brightness = 0;  // percent, MIN_PERCENT..MAX_PERCENT: +50 lifts lightness by 25
        int contrast = 0;    // percent: lightness's distance from 50 grows or shrinks by this
        int saturation = 0;  // percent: chroma grows or shrinks by this
        Shape crop = Shape::Original;
        double centreX = 0.5;  // the framed part's centre, as shares of the photo (top left 0, 0)
        double centreY = 0.5;
        double zoom = 1.0;  // 1: the largest frame of the shape that fits; up to MAX_ZOOM

        bool Tones() const { return brightness != 0 || contrast != 0 || saturation != 0; }
        bool Crops() const { return crop != Shape::Original || zoom > 1.0; }
    };

    // The framed part of `photo`: its own shape (zoomed) or the largest square in it (zoomed),
    // the centre moved as far as needed to stay inside; outside a circle's disc transparent.
    static RgbaImage Crop(const RgbaImage& photo, const Adjustments& adjustments);
    // Where the frame of `adjustments` lies in a `width` x `height` photo (pixels, top left).
    static void Frame(int width, int height, const Adjustments& adjustments, int& left, int& top,
                      int& frameWidth, int& frameHeight);
    // Brightness, contrast and saturation on every opaque cell of `cells`.
    static void Tone(Texture& cells, const Adjustments& adjustments);
};
