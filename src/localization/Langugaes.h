// The sixteen interface languages (the name is spelled so in the game's code and data).
#pragma once

#include <cstdint>

enum class Langugaes : int32_t {
    en = 0, ru = 1, tr = 2, zh = 3, es = 4, hi = 5, bn = 6, pt = 7,
    ja = 8, ko = 9, fr = 10, de = 11, ms = 12, vi = 13, it = 14, ar = 15,
};
