// What the PostScript output reads from a high-precision simplex operator.
#pragma once

#include <cstdint>
#include <span>

namespace zoepcm::kernels {

// All node values of a simplex operator's state, first input slowest, outputs fastest. They may be changed in
// place. Empty without a state or a grid, and for a state whose nodes have 8 bits.
std::span<uint16_t> gridOfHq(void* state);

// The luminance of each 11-bit L* code, from 0 to 1024.
std::span<const uint16_t> lightnessToYHq();

}  // namespace zoepcm::kernels
