// The converters between slots and floats.
#include "match/float_pixels.h"

#include <zoepcm/lowlevel/pixmap_packers.h>

#include <algorithm>
#include <cmath>

#include "engine/core/pixel.h"

namespace zoepcm::match {
namespace {

// Rounds by adding a half and cutting off the fraction, then keeps the low 16 bits: 65536 gives 0
// and -2 gives 65535. NaN and infinities fail the comparison and give 0.
uint16_t wrappedCodeOf(float value) {
    constexpr double kIntegerLimit = 0x1p62;  // far before it, the low 16 bits of a float are all 0
    const double rounded = double{value} + 0.5;
    return std::abs(rounded) < kIntegerLimit ? static_cast<uint16_t>(static_cast<int64_t>(rounded)) : 0;
}

// A negative count becomes 0 before the cast, which would otherwise make it huge.
size_t wideSlotsOf(int32_t count) {
    return static_cast<size_t>(std::max(count, 0)) * kWideSlots;
}

}  // namespace

// With `top` at 2047, 2046.4 gives 2046 and 3000 gives 2047. NaN fails the test and gives 0, like
// negatives.
void clampedCodesOf(std::span<const float> floats, uint32_t top, uint16_t* slots) {
    std::ranges::transform(floats, slots, [top](float value) {
        return static_cast<uint16_t>(value > 0 ? std::min<double>(double{value} + 0.5, top) : 0);
    });
}

}  // namespace zoepcm::match

using namespace zoepcm;
using namespace zoepcm::match;

void cpinternal2floatbuffer(const uint16_t* slots, float* floats, uint32_t count) {
    std::copy_n(slots, size_t{count} * kNarrowSlots, floats);
}

void cpinternal2floatbuffer_ex(const uint16_t* slots, float* floats, int32_t count) {
    std::copy_n(slots, wideSlotsOf(count), floats);
}

// Wraps values out of range where clampedCodesOf would clamp them.
void cpfloat2internalbuffer(const float* floats, uint16_t* slots, uint32_t count) {
    std::transform(floats, floats + size_t{count} * kNarrowSlots, slots, wrappedCodeOf);
}

void cpfloat2internalbuffer_ex(const float* floats, uint16_t* slots, int32_t count) {
    std::transform(floats, floats + wideSlotsOf(count), slots, wrappedCodeOf);
}
