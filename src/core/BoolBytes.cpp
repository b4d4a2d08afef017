#include "core/BoolBytes.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr uint64_t LOW7 = 0x7F7F7F7F7F7F7F7Full;
constexpr uint64_t HIGH = 0x8080808080808080ull;
// Gathers the low bits of eight 0/1 bytes into one byte, the first byte in bit 0.
constexpr uint64_t GATHER = 0x0102040810204080ull;

// Eight bytes in, eight values out (bit i = byte i is not 0).
[[maybe_unused]] inline uint64_t PackEight(const uint8_t* p) {
    uint64_t x = 0;
    std::memcpy(&x, p, sizeof x);
    if constexpr (std::endian::native != std::endian::little) {
        x = __builtin_bswap64(x);
    }
    uint64_t ones = ((((x & LOW7) + LOW7) | x) & HIGH) >> 7;
    return (ones * GATHER) >> 56;
}

// The eight bytes, 0 or 1 each, that spell out the bits of one byte, first bit first.
constexpr std::array<uint64_t, 256> SpreadTable() {
    std::array<uint64_t, 256> table{};
    for (uint32_t b = 0; b < 256; ++b) {
        uint64_t bytes = 0;
        for (uint32_t i = 0; i < 8; ++i) {
            bytes |= static_cast<uint64_t>((b >> i) & 1u) << (8 * i);
        }
        table[b] = bytes;
    }
    return table;
}
[[maybe_unused]] constexpr std::array<uint64_t, 256> SPREAD = SpreadTable();

[[maybe_unused]] inline void SpreadEight(uint64_t bits, uint8_t* out) {
    uint64_t bytes = SPREAD[bits & 0xFF];
    if constexpr (std::endian::native != std::endian::little) {
        bytes = __builtin_bswap64(bytes);
    }
    std::memcpy(out, &bytes, sizeof bytes);
}

}  // namespace

namespace BoolBytes {

void Read(std::span<const uint8_t> bytes, std::vector<bool>& out) {
    const size_t n = bytes.size();
    out.assign(n, false);
    size_t done = 0;
#if defined(__GLIBCXX__)
    // libstdc++ keeps value i in bit i % 64 of word i / 64 and lets us reach the words.
    using Word = std::_Bit_type;
    constexpr size_t WORD_BITS = sizeof(Word) * 8;
    Word* words = out.begin()._M_p;
    const uint8_t* p = bytes.data();
    for (size_t w = 0; w < n / WORD_BITS; ++w, p += WORD_BITS) {
        Word word = 0;
#if defined(__SSE2__)
        // Sixteen bytes compared with zero at once; the mask of the zero ones, inverted.
        const __m128i zero = _mm_setzero_si128();
        for (size_t k = 0; k < WORD_BITS / 16; ++k) {
            __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k));
            auto zeros = static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, zero)));
            word |= static_cast<Word>(~zeros & 0xFFFFu) << (16 * k);
        }
#else
        for (size_t k = 0; k < WORD_BITS / 8; ++k) {
            word |= static_cast<Word>(PackEight(p + 8 * k)) << (8 * k);
        }
#endif
        words[w] = word;
    }
    done = n / WORD_BITS * WORD_BITS;
#endif
    for (size_t i = done; i < n; ++i) {
        if (bytes[i] != 0) {
            out[i] = true;
        }
    }
}

void Append(const std::vector<bool>& values, std::vector<uint8_t>& out) {
    const size_t n = values.size();
    size_t done = 0;
#if defined(__GLIBCXX__)
    // Spelled out a few words at a time into a small buffer and copied on, so the output is
    // written once (growing it by `n` zeros first would write it twice).
    using Word = std::_Bit_type;
    constexpr size_t WORD_BITS = sizeof(Word) * 8;
    constexpr size_t CHUNK_WORDS = 8;
    const Word* words = values.begin()._M_p;
    const size_t whole = n / WORD_BITS;
    uint8_t chunk[CHUNK_WORDS * WORD_BITS];
    for (size_t w = 0; w < whole;) {
        const size_t count = std::min(CHUNK_WORDS, whole - w);
        for (size_t c = 0; c < count; ++c) {
            const Word word = words[w + c];
            for (size_t k = 0; k < WORD_BITS / 8; ++k) {
                SpreadEight(static_cast<uint64_t>(word >> (8 * k)), chunk + c * WORD_BITS + 8 * k);
            }
        }
        out.insert(out.end(), chunk, chunk + count * WORD_BITS);
        w += count;
    }
    done = whole * WORD_BITS;
#endif
    for (size_t i = done; i < n; ++i) {
        out.push_back(values[i] ? 1 : 0);
    }
}

}  // namespace BoolBytes
