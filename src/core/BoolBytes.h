// Moves boolean arrays between the save files' form (one byte per value) and std::vector<bool>,
// the form the game keeps them in. A 100-level collection holds 400,000 of them, so both ways
// work a machine word at a time where the standard library lets us reach its words (libstdc++),
// and value by value elsewhere. Plain functions; SaveFileFormat and NrbfWriter call them.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace BoolBytes {

// `out` becomes one value per byte of `bytes`; any byte other than 0 reads as true.
void Read(std::span<const uint8_t> bytes, std::vector<bool>& out);
// Appends one byte per value, 0 or 1, to `out`.
void Append(const std::vector<bool>& values, std::vector<uint8_t>& out);

}  // namespace BoolBytes
