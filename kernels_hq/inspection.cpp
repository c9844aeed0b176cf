// The grid of a high-precision state, and the luminance of 11-bit lightness codes.
#include "kernels_hq/inspection.h"

#include "kernels/grid_state.h"

namespace zoepcm::kernels {
namespace {

// White falls exactly between two codes, so nothing here may be rounded to single precision.
constexpr uint16_t luminanceOf(unsigned code) {
    constexpr double kWhite = maxCode(kHighBits) / 2.0;
    const double lightness = code * 100.0 / maxCode(kHighBits);
    const double root = (lightness + 16) / 116;
    const double luminance = lightness > 8 ? root * root * root : lightness / 903.3;
    // NOLINTNEXTLINE(bugprone-incorrect-roundings): never negative
    return static_cast<uint16_t>(luminance * kWhite + 0.5);
}

constexpr auto kLightnessToY = [] {
    std::array<uint16_t, maxCode(kHighBits) + 1> table{};
    for (unsigned code = 0; code < table.size(); ++code) table[code] = luminanceOf(code);
    return table;
}();

}  // namespace

std::span<uint16_t> gridOfHq(void* state) {
    return nodesOf<uint16_t>(state);
}

std::span<const uint16_t> lightnessToYHq() {
    return kLightnessToY;
}

}  // namespace zoepcm::kernels
