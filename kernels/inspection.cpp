// The grid of an 8-bit state, and the luminance of 8-bit lightness codes.
#include "kernels/inspection.h"

#include "kernels/grid_state.h"

namespace zoepcm::kernels {
namespace {

// The roundings to single precision are part of the rule: in double precision the last entry would be 1024.
constexpr uint16_t luminanceOf(unsigned code) {
    constexpr float kCodesPerPercent = 10.235f;
    const double lightness = static_cast<float>(code) * (100.0f / 255.0f);
    const double root = (lightness + 16) / 116;
    const auto percent =
        static_cast<float>(lightness > 7.9996 ? 100 * root * root * root : 100 * lightness / 903.3f);
    // NOLINTNEXTLINE(bugprone-incorrect-roundings): never negative
    return static_cast<uint16_t>(double{percent} * kCodesPerPercent + 0.5);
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
