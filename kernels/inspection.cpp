// The grid of an 8-bit state, and the luminance of 8-bit lightness codes.
#include "kernels/inspection.h"

#include "base/constexpr_math.h"
#include "engine/core/lightness.h"
#include "kernels/grid_state.h"

namespace zoepcm::kernels {
namespace {

// The roundings to single precision are part of the rule: in double precision the last entry would be 1024.
constexpr uint16_t luminanceOf(unsigned code) {
    constexpr auto kLightnessPerCode = static_cast<float>(kWhiteValue / maxCode(kNormalBits));
    constexpr auto kSlope = static_cast<float>(kLinearLightnessSlope);

    const double lightness = static_cast<float>(code) * kLightnessPerCode;
    const double root = (lightness + kLightnessOffset) / kLightnessScale;
    const double luminance = lightness > kLinearLightnessLimit ? root * root * root : lightness / kSlope;
    const double percent = static_cast<float>(kWhiteValue * luminance);
    return static_cast<uint16_t>(constexpr_math::roundToInt(percent * kXyzCodesPerValue));
}

constexpr auto kLightnessToY = [] {
    std::array<uint16_t, maxCode(kNormalBits) + 1> table{};
    for (unsigned code = 0; code < table.size(); ++code) table[code] = luminanceOf(code);
    return table;
}();

}  // namespace

std::span<uint8_t> gridOf(void* state) {
    return nodesOf<uint8_t>(state);
}

std::span<const uint16_t> lightnessToY() {
    return kLightnessToY;
}

}  // namespace zoepcm::kernels
