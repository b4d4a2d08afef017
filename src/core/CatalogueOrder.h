// The order of a collection's pictures: shortest name first, then by text, so numbered pictures
// come in numeric order ("9" before "10"). The saved records of a collection follow its pictures
// in this order, so the game's catalogue, the command line's studio and My pictures' file names
// all sort with this one rule.
#pragma once

#include <string_view>

class CatalogueOrder {
public:
    // Whether the picture named `a` comes before the one named `b` (names without extension).
    static bool Before(std::string_view a, std::string_view b);
};
