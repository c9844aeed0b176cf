// The two steps on which the operators' last bit and their safety depend: taking a power, and turning a real
// number into an integer.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace zoepcm::operators {

// Taken in double and rounded, so that the result does not depend on the target's powf.
inline float power(float base, double exponent) {
    return static_cast<float>(std::pow(double{base}, exponent));
}

// As std::clamp for a range that holds 0, which is what a NaN becomes.
template <typename Real>
constexpr Real limited(Real value, Real low, Real high) {
    if (value >= low) return std::min(value, high);
    return value < low ? low : 0;
}

// A NaN becomes 0 too.
constexpr float notNegative(float value) {
    return value > 0 ? value : 0;
}

// Towards zero, saturating. A profile can make any value, so no real is cast to an integer but through this.
template <typename Integer>
constexpr Integer truncated(double value, double low = std::numeric_limits<Integer>::min(),
                            double high = std::numeric_limits<Integer>::max()) {
    return static_cast<Integer>(limited(value, low, high));
}

// The nearest code from 0 to `top`, halves upwards.
template <typename Real>
constexpr uint16_t nearestCode(Real value, uint32_t top = UINT16_MAX) {
    return truncated<uint16_t>(value + Real{0.5}, 0, top);
}

template <typename... Reals>
bool allFinite(Reals... values) {
    return (std::isfinite(values) && ...);
}

}  // namespace zoepcm::operators
