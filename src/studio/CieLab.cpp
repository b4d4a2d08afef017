/*
 * Converts colours between gamma-encoded sRGB and CIELAB by way of linear light and XYZ scaled to
 * the white point. FromSrgb runs the chain forwards and ToSrgb runs it backwards with the inverse
 * helpers, so a constant changed in one direction must change in the other too. ToBytes builds on
 * ToSrgb and relies on its clamping.
 */
#include "studio/CieLab.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double WHITE_X = 0.95047;
constexpr double WHITE_Y = 1.0;
constexpr double WHITE_Z = 1.08883;
// Below EPSILON a straight line replaces the cube root. The exact fractions make the two meet:
// KAPPA * EPSILON is 8, and (8 + 16) / 116 equals the cube root of EPSILON.
constexpr double EPSILON = 216.0 / 24389.0;
constexpr double KAPPA = 24389.0 / 27.0;

double ToLinear(double c) {
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double FromLinear(double c) {
    // A Lab colour may lie outside sRGB and give channels below 0 or above 1; clamping here keeps
    // the byte conversion within 0..255.
    c = std::clamp(c, 0.0, 1.0);
    return c <= 0.0031308 ? c * 12.92 : 1.055 * std::pow(c, 1.0 / 2.4) - 0.055;
}

double F(double t) {
    return t > EPSILON ? std::cbrt(t) : (KAPPA * t + 16.0) / 116.0;
}

double FInverse(double f) {
    const double f3 = f * f * f;
    return f3 > EPSILON ? f3 : (116.0 * f - 16.0) / KAPPA;
}

}  // namespace

CieLab CieLab::FromSrgb(double red, double green, double blue) {
    const double lr = ToLinear(red);
    const double lg = ToLinear(green);
    const double lb = ToLinear(blue);
    const double x = 0.4124564 * lr + 0.3575761 * lg + 0.1804375 * lb;
    const double y = 0.2126729 * lr + 0.7151522 * lg + 0.0721750 * lb;
    const double z = 0.0193339 * lr + 0.1191920 * lg + 0.9503041 * lb;
    const double fx = F(x / WHITE_X);
    const double fy = F(y / WHITE_Y);
    const double fz = F(z / WHITE_Z);
    return {116.0 * fy - 16.0, 500.0 * (fx - fy), 200.0 * (fy - fz)};
}

void CieLab::ToSrgb(double& red, double& green, double& blue) const {
    const double fy = (L + 16.0) / 116.0;
    const double fx = fy + a / 500.0;
    const double fz = fy - b / 200.0;
    const double x = FInverse(fx) * WHITE_X;
    // The same switch as in F, tested on L itself, where the limit is 8.
    const double y = (L > KAPPA * EPSILON ? fy * fy * fy : L / KAPPA) * WHITE_Y;
    const double z = FInverse(fz) * WHITE_Z;
    red = FromLinear(3.2404542 * x - 1.5371385 * y - 0.4985314 * z);
    green = FromLinear(-0.9692660 * x + 1.8760108 * y + 0.0415560 * z);
    blue = FromLinear(0.0556434 * x - 0.2040259 * y + 1.0572252 * z);
}

void CieLab::ToBytes(uint8_t& red, uint8_t& green, uint8_t& blue) const {
    double fr = 0, fg = 0, fb = 0;
    ToSrgb(fr, fg, fb);
    red = static_cast<uint8_t>(std::lround(fr * 255.0));
    green = static_cast<uint8_t>(std::lround(fg * 255.0));
    blue = static_cast<uint8_t>(std::lround(fb * 255.0));
}
