// The grid of a high-precision state, and the luminance of 11-bit lightness codes.
#include "kernels_hq/inspection.h"

#include "base/constexpr_math.h"
#include "engine/core/lightness.h"
#include "kernels/grid_state.h"

namespace zoepcm::kernels {
namespace {

// White falls exactly between two codes, so nothing here may be rounded to single precision.
constexpr uint16_t luminanceOf(unsigned code) {
    const double lightness = code * kWhiteValue / maxCode(kHighBits);
    const double root = (lightness + kLightnessOffset) / kLightnessScale;
    const double luminance =
        lightness > kLinearLightnessLimit ? root * root * root : lightness / kLinearLightnessSlope;
    return static_cast<uint16_t>(constexpr_math::roundToInt(luminance * kWhiteCode));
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
