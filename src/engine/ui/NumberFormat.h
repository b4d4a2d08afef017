// Numbers as players read them: the shortest decimal text that reads back as the same float, in
// plain notation, with a dot: 33.3, 50, 100, 6.2, 0.125. For percentages and counts on screen.
#pragma once

#include <string>

// The shortest plain decimal form of `value` that parses back to the same float ("0" for both
// zeros, "NaN", "Infinity" and "-Infinity" for the rest).
std::string FormatShortNumber(float value);
