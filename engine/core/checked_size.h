// Products of counts that a profile supplies. They saturate instead of wrapping, so one comparison with the
// room available, or one allocation, refuses them all.
#pragma once

#include <algorithm>
#include <cstdint>

namespace zoepcm {

// Beyond any tag or allocation, and small enough that sums of a few such sizes cannot wrap.
inline constexpr uint64_t kAbsurdSize = uint64_t{1} << 48;

constexpr uint64_t checkedProduct(uint64_t a, uint64_t b) {
    uint64_t product = 0;
    return __builtin_mul_overflow(a, b, &product) ? kAbsurdSize : std::min(product, kAbsurdSize);
}

constexpr uint64_t checkedPower(uint64_t base, unsigned exponent) {
    uint64_t power = 1;
    for (unsigned i = 0; i < exponent; ++i) power = checkedProduct(power, base);
    return power;
}

}  // namespace zoepcm
