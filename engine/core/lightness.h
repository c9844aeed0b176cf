// The constants that tie the CIE 1976 lightness L* to the luminance Y.
#pragma once

#include "engine/core/pixel.h"

namespace zoepcm {

// With y the luminance as a fraction of the white's, L* is kLinearLightnessSlope x y up to
// kLinearLightnessLimit, and kLightnessScale x cbrt(y) - kLightnessOffset above.
inline constexpr double kLinearLightnessSlope = 903.3;
inline constexpr double kLinearLightnessLimit = 7.9996;
inline constexpr double kLightnessScale = 116;
inline constexpr double kLightnessOffset = 16;

// The value of the white's L* and Y, and the XYZ code of that Y.
inline constexpr double kWhiteValue = 100;
inline constexpr double kWhiteCode = maxCode(kHighBits) / 2.0;

// For X, Y and Z in single precision, on the scale where the white's Y is 100.
inline constexpr float kXyzCodesPerValue = kWhiteCode / kWhiteValue;

}  // namespace zoepcm
