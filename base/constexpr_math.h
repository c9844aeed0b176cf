// Logarithm, exponential and power for tables that are computed at compile time. They work in the 64-bit
// mantissa of long double, so that the result, once rounded to double, is the math library's or its
// neighbour, and a result that double holds exactly comes out exact.
#pragma once

#include <bit>
#include <cstdint>
#include <numbers>

namespace zoepcm::constexpr_math {
namespace detail {

inline constexpr long double kLn2 = std::numbers::ln2_v<long double>;
inline constexpr int kMantissaBits = 52;
inline constexpr int kExponentBias = 1023;

constexpr double powerOfTwo(int exponent) {
    return std::bit_cast<double>(static_cast<uint64_t>(exponent + kExponentBias) << kMantissaBits);
}

// With x = m 2^e and m near 1, ln x = e ln 2 + 2 atanh((m - 1) / (m + 1)).
constexpr long double log(double x) {
    const int exponent =
        static_cast<int>(std::bit_cast<uint64_t>(x * std::numbers::sqrt2) >> kMantissaBits) - kExponentBias;
    const long double m = x / powerOfTwo(exponent);
    const long double z = (m - 1) / (m + 1);
    long double series = 0;
    for (int n = 25; n > 0; n -= 2) series = 1.0L / n + z * z * series;
    return exponent * kLn2 + 2 * z * series;
}

// With x = e ln 2 + r and r near 0, exp x = 2^e exp r.
constexpr long double exp(long double x) {
    const int exponent = static_cast<int>(x / kLn2 + (x < 0 ? -0.5L : 0.5L));
    const long double r = x - exponent * kLn2;
    long double series = 1;
    for (int n = 16; n > 0; --n) series = 1 + series * r / n;
    return series * powerOfTwo(exponent);
}

}  // namespace detail

// For x > 0.
constexpr double log(double x) {
    return static_cast<double>(detail::log(x));
}

// For x > 0.
constexpr double log10(double x) {
    return static_cast<double>(detail::log(x) / std::numbers::ln10_v<long double>);
}

// For |x| < 700.
constexpr double exp(double x) {
    return static_cast<double>(detail::exp(x));
}

// For base >= 0, and a positive exponent if the base is 0.
constexpr double pow(double base, double exponent) {
    return base == 0 ? 0 : static_cast<double>(detail::exp(exponent * detail::log(base)));
}

constexpr int floorToInt(double x) {
    const int truncated = static_cast<int>(x);
    return truncated > x ? truncated - 1 : truncated;
}

// Halves go up.
constexpr int roundToInt(double x) {
    return floorToInt(x + 0.5);
}

}  // namespace zoepcm::constexpr_math
