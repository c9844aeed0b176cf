// Ordered dither of a run of pixels: the plain version, which is the definition, and its vector twin.
#pragma once

#include "base/bytes.h"
#include "frontend/halftone/level_packer.h"
#include "frontend/halftone/matrices.h"

namespace zoepcm::halftone {

struct DitherRun {
    const uint8_t* source;
    uint32_t step;       // samples from one pixel to the next: 1 or 4
    const uint8_t* row;  // of the matrix
    uint32_t width;      // the row's cells
    uint32_t column;     // the first pixel's cell
    uint32_t count;
    uint8_t* destination;
    uint32_t skip;  // pixels of pad in the first byte
};

// With ascending thresholds this is the number that the sample exceeds. A module's need not ascend, and then
// the order of the comparisons shows.
template <uint32_t Bits, typename Sample>
uint32_t levelOf(Sample sample, const uint8_t* cell) {
    const auto exceeds = [&](uint32_t index) -> uint32_t {
        return sample > loadUnaligned<Sample>(cell + index * sizeof(Sample));
    };
    if constexpr (Bits == 2) return exceeds(0) * std::max(1 + exceeds(1), 3 * exceeds(2));

    uint32_t level = 0;
#pragma GCC unroll 4
    for (uint32_t half = 1U << (Bits - 1); half != 0; half /= 2) level += half * exceeds(level + half - 1);
    return level;
}

template <uint32_t Bits, typename Sample>
void dither(const DitherRun& run) {
    constexpr size_t kCellBytes = thresholdsPerCell(Bits) * sizeof(Sample);
    packLevels<Bits>(run.destination, run.skip, run.count, [at = run, pixel = size_t{0}]() mutable {
        const auto sample = loadUnaligned<Sample>(at.source + pixel++ * at.step * sizeof(Sample));
        const uint32_t level = levelOf<Bits>(sample, at.row + at.column * kCellBytes);
        if (++at.column == at.width) at.column = 0;
        return level;
    });
}

// For 8-bit samples.
template <uint32_t Bits>
void ditherAvx2(const DitherRun& run);

}  // namespace zoepcm::halftone
