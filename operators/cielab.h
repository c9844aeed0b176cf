// The constants of CIE 1976 L*a*b*, and the code scales of Lab and XYZ.
#pragma once

#include "engine/core/lightness.h"
#include "operators/arithmetic.h"
#include "operators/pixel_loop.h"

namespace zoepcm::operators {

// The CIE function f(t) is a line up to kLinearLimit and the cube root above.
inline constexpr double kLinearLimit = 0.008856;
inline constexpr double kLinearSlope = 7.787;
inline constexpr double kLinearOffset = kLightnessOffset / kLightnessScale;

// a* = kAScale x (fx - fy), b* = kBScale x (fy - fz)
inline constexpr double kAScale = 500;
inline constexpr double kBScale = 200;

template <unsigned Bits>
struct LabCoding {
    static constexpr int kEntries = 1 << Bits;
    static constexpr int kNeutral = kEntries / 2;                    // the code of a* = 0 and b* = 0
    static constexpr int kCodesPerUnit = 1 << (Bits - kNormalBits);  // of a* and b*
    static constexpr double kCodesPerLightness = maxCode(Bits) / kWhiteValue;
};

inline bool isUsableWhite(const float (&white)[3]) {
    return std::ranges::all_of(white, [](float value) { return value > 0 && std::isfinite(value); });
}

// The high-precision operators have one precision only.
template <unsigned Bits, typename Params>
bool fitsPrecision(const Params& params) {
    return Bits != kHighBits || (params.inBits == kHighBits && params.outBits == kHighBits);
}

}  // namespace zoepcm::operators
