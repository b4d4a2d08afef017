// The CIEDE2000 colour difference: how different two colours look to a person, the measure the
// importer merges near-duplicate colours by and the chart picks the nearest thread by.
#pragma once

#include "studio/CieLab.h"

class Ciede2000 {
public:
    // ΔE00 between two CIELAB colours, with the weights kL = kC = kH = 1.
    static double Difference(const CieLab& first, const CieLab& second);
};
