// The vector twins of the loops that move interleaved lines. They need AVX2.
#pragma once

#include "match/interleaved.h"

namespace zoepcm::match {

// Both move as many groups of eight pixels as lie wholly inside the line, and answer the number of pixels.
// A slot is a byte, or 16 bits that hold a code of `bits` bits.
template <typename Slot>
size_t readLineAvx2(const Interleaving& order, const uint8_t* line, Slot* slots, size_t count, unsigned bits);
template <typename Slot>
size_t writeLineAvx2(const Interleaving& order, const Slot* slots, uint8_t* line, size_t count,
                     unsigned bits);

}  // namespace zoepcm::match
