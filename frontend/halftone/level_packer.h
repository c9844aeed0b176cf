// Packs the levels of a run of pixels into bytes, the first pixel in the top bits.
#pragma once

#include <cstdint>

namespace zoepcm::halftone {

// Writes `count` levels, each the next answer of `nextLevel`, after `skip` pixels' worth of zeros in the
// first byte. A partly filled last byte ends in zeros. Returns the end of what was written.
template <uint32_t Bits, typename NextLevel>
[[gnu::always_inline]] inline uint8_t* packLevels(uint8_t* destination, uint32_t skip, uint32_t count,
                                                  NextLevel nextLevel) {
    constexpr uint32_t kPerByte = 8 / Bits;
    uint32_t byte = 0;
    uint32_t filled = skip;
    for (uint32_t i = 0; i < count; ++i) {
        byte = byte << Bits | nextLevel();
        if (++filled == kPerByte) {
            *destination++ = static_cast<uint8_t>(byte);
            filled = 0;
        }
    }
    if (filled != 0) *destination++ = static_cast<uint8_t>(byte << (kPerByte - filled) * Bits);
    return destination;
}

}  // namespace zoepcm::halftone
