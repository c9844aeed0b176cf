// The pixel rules that lead to gray and to TZR RGB. They are objects, not functions, so that each line loop
// is compiled with its rule inside.
#pragma once

#include <zoepcm/lowlevel/cms_conversions.h>

#include <array>

#include "frontend/common/color_cache.h"

namespace zoepcm::cms {

inline constexpr auto weightedSrgbGray = [](Rgb c) -> uint8_t {
    return (21u * c.r + 72u * c.g + 7u * c.b) / 100;
};
inline constexpr auto ntscMorvGray = [](Rgb c) -> uint8_t {
    return (30u * c.r + 59u * c.g + 11u * c.b) / 100;
};
inline constexpr auto ntscPclGray = [](Rgb c) -> uint8_t { return (5u * c.r + 9u * c.g + 2u * c.b) / 16; };

inline constexpr auto srgbGray = [](Rgb c) -> uint8_t {
    return sRGB2sGray[0][c.r] + sRGB2sGray[1][c.g] + sRGB2sGray[2][c.b];
};

struct DeviceGray {
    const uint8_t* curve;  // or null

    uint8_t operator()(Rgb color) const { return curve ? curve[srgbGray(color)] : srgbGray(color); }
};

inline constexpr auto tzrToTzrGray = [](Rgb c) {
    return byGamma06[wTZRRGBtoTZRGray_GammaR[c.r] + wTZRRGBtoTZRGray_GammaG[c.g] +
                     wTZRRGBtoTZRGray_GammaB[c.b]];
};

inline constexpr auto srgbToTzrGray = [](Rgb c) {
    return byGamma06[wsRGBtoTZRGray_GammaR[c.r] + wsRGBtoTZRGray_GammaG[c.g] + wsRGBtoTZRGray_GammaB[c.b]];
};

// A column of the matrix tables, with row r in bits 16 r and up: three loads and two sums serve all rows.
using MatrixColumn = std::array<uint64_t, 256>;
extern const std::array<MatrixColumn, 3> kSrgbToTzrColumns;

inline constexpr auto srgbToTzr = [](Rgb c) {
    const uint64_t rows = kSrgbToTzrColumns[0][c.r] + kSrgbToTzrColumns[1][c.g] + kSrgbToTzrColumns[2][c.b];
    return Rgb{byGamma06[rows & 0xFFFF], byGamma06[rows >> 16 & 0xFFFF], byGamma06[rows >> 32]};
};

}  // namespace zoepcm::cms
