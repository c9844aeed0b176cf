// Between 16-bit slots and the floats that the operators of an XFORM_FLOAT transform work on.
#pragma once

#include <cstdint>
#include <span>

namespace zoepcm::match {

// Rounds to the nearest code from 0 to `top`, and NaN to 0: the float curves and L are not clamped.
void clampedCodesOf(std::span<const float> floats, uint32_t top, uint16_t* slots);

}  // namespace zoepcm::match
