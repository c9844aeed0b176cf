// Colour words, and where a colour lives in a ColorCache.
#pragma once

#include <zoepcm/info_module.h>

namespace zoepcm {

struct Rgb {
    uint8_t r, g, b;
};

inline constexpr uint32_t kWhiteWord = 0x00FFFFFF;

// A colour word is 0x00BBGGRR.
constexpr uint32_t colorWordOf(Rgb color) {
    return uint32_t{color.r} | uint32_t{color.g} << 8 | uint32_t{color.b} << 16;
}

constexpr Rgb rgbOf(uint32_t word) {
    return {static_cast<uint8_t>(word), static_cast<uint8_t>(word >> 8), static_cast<uint8_t>(word >> 16)};
}

constexpr uint32_t cacheIndexOf(Rgb color) {
    return color.r + (color.g >> 1) + 2 * color.b;
}

static_assert(cacheIndexOf(rgbOf(kWhiteWord)) == COLOR_CACHE_SIZE - 1);
static_assert(sizeof(ColorCache) == 7144);

}  // namespace zoepcm
