/*
 * Works out the CIEDE2000 difference of two CIELAB colours in one pass, with no state kept. The
 * colours are first turned into lightness, adjusted chroma and hue; their differences are then
 * divided by weights taken from the pair's means and joined under one root. Angles stay in degrees
 * and go through Radians only at a sine or cosine.
 */
#include "studio/Ciede2000.h"

#include <cmath>

namespace {

constexpr double PI = 3.14159265358979323846;
constexpr double POW25_7 = 6103515625.0;  // 25 to the 7th

// x to the 7th, by multiplication: the reducer takes millions of these.
double Pow7(double x) {
    const double x2 = x * x;
    const double x3 = x2 * x;
    return x3 * x3 * x;
}

double Radians(double degrees) {
    return degrees * PI / 180.0;
}

double Degrees(double radians) {
    return radians * 180.0 / PI;
}

// Hue angle in degrees, 0..360; 0 for a neutral colour.
double Hue(double b, double a) {
    if (a == 0 && b == 0) {
        return 0;
    }
    double h = Degrees(std::atan2(b, a));
    return h < 0 ? h + 360.0 : h;
}

}  // namespace

double Ciede2000::Difference(const CieLab& first, const CieLab& second) {
    const double c1 = std::hypot(first.a, first.b);
    const double c2 = std::hypot(second.a, second.b);
    const double cMean = (c1 + c2) * 0.5;
    const double cMean7 = Pow7(cMean);
    // Near 0.5 for greys and falling towards 0 as chroma grows, so only weak colours have their a
    // axis stretched. At a mean chroma of 25 it is about 0.15.
    const double g = 0.5 * (1.0 - std::sqrt(cMean7 / (cMean7 + POW25_7)));
    const double a1 = (1.0 + g) * first.a;
    const double a2 = (1.0 + g) * second.a;
    const double cp1 = std::hypot(a1, first.b);
    const double cp2 = std::hypot(a2, second.b);
    const double hp1 = Hue(first.b, a1);
    const double hp2 = Hue(second.b, a2);

    const double dL = second.L - first.L;
    const double dC = cp2 - cp1;
    double dh = 0;
    // A neutral colour has no real hue, so a pair with one has no hue difference.
    if (cp1 * cp2 != 0) {
        dh = hp2 - hp1;
        // Takes the short way round the circle: hues 350 and 10 differ by -340, which becomes 20.
        if (dh > 180.0) {
            dh -= 360.0;
        } else if (dh < -180.0) {
            dh += 360.0;
        }
    }
    const double dH = 2.0 * std::sqrt(cp1 * cp2) * std::sin(Radians(dh * 0.5));

    const double lMean = (first.L + second.L) * 0.5;
    const double cpMean = (cp1 + cp2) * 0.5;
    // With a neutral colour, whose hue is 0, the plain sum is the other colour's hue and must not
    // be halved.
    double hpMean = hp1 + hp2;
    if (cp1 * cp2 != 0) {
        if (std::fabs(hp1 - hp2) <= 180.0) {
            hpMean *= 0.5;
        } else if (hp1 + hp2 < 360.0) {
            // Hues more than 180 apart average across 0: 350 and 20 give (370 - 360) / 2 = 5, not
            // 185.
            hpMean = (hp1 + hp2 + 360.0) * 0.5;
        } else {
            hpMean = (hp1 + hp2 - 360.0) * 0.5;
        }
    }
    const double t = 1.0 - 0.17 * std::cos(Radians(hpMean - 30.0)) +
                     0.24 * std::cos(Radians(2.0 * hpMean)) +
                     0.32 * std::cos(Radians(3.0 * hpMean + 6.0)) -
                     0.20 * std::cos(Radians(4.0 * hpMean - 63.0));
    const double dTheta = 30.0 * std::exp(-((hpMean - 275.0) / 25.0) * ((hpMean - 275.0) / 25.0));
    const double cpMean7 = Pow7(cpMean);
    const double rC = 2.0 * std::sqrt(cpMean7 / (cpMean7 + POW25_7));
    const double l50 = (lMean - 50.0) * (lMean - 50.0);
    const double sL = 1.0 + 0.015 * l50 / std::sqrt(20.0 + l50);
    const double sC = 1.0 + 0.045 * cpMean;
    const double sH = 1.0 + 0.015 * cpMean * t;
    // Strongest around hue 275, in the blues. It multiplies tc by th, so both must keep their
    // signs until here.
    const double rT = -std::sin(Radians(2.0 * dTheta)) * rC;
    const double tl = dL / sL;
    const double tc = dC / sC;
    const double th = dH / sH;
    return std::sqrt(tl * tl + tc * tc + th * th + rT * tc * th);
}
