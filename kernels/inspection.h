// What the PostScript output reads from an 8-bit simplex operator.
#pragma once

#include <cstdint>
#include <span>

namespace zoepcm::kernels {

// All node values of a simplex operator's state, first input slowest, outputs fastest. They may be changed in
// place. Empty without a state or a grid, and for a state whose nodes have 16 bits.
std::span<uint8_t> gridOf(void* state);

// The luminance of each 8-bit L* code, from 0 to 1023.
std::span<const uint16_t> lightnessToY();

}  // namespace zoepcm::kernels
