// The geometry of a grid table: how input codes divide into cells, and how far apart the nodes lie.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>

#include "engine/core/pixel.h"
#include "engine/core/result.h"

namespace zoepcm::kernels {

struct Axis {
    uint32_t stride = 0;  // values from one node to the next
    unsigned shift = 0;   // log2 of the codes in a cell

    constexpr uint32_t cell() const { return uint32_t{1} << shift; }
};

struct Lattice {
    unsigned inputs = 0;
    unsigned outputs = 0;
    unsigned bits = 0;       // of an input code
    unsigned unitShift = 0;  // the largest shift of any axis
    size_t values = 0;       // in the whole table
    std::array<Axis, MOX_MAX_CHANNELS> axes;

    // What the weights of a pixel add up to: the codes in a cell of the coarsest axis.
    constexpr uint32_t unit() const { return uint32_t{1} << unitShift; }

    // log2 of the cells on the coarsest axis.
    constexpr unsigned gridBits() const { return bits - unitShift; }
};

// Both answer MOX_ERR_CONFIGURATION unless every axis divides into cells of a power of two codes and the
// table, at `valueSize` bytes a value, stays below 4 GB.
Result<Lattice> perAxisLattice(std::span<const uint16_t> points, unsigned bits, unsigned outputs,
                               size_t valueSize);
Result<Lattice> evenLattice(unsigned inputs, uint32_t points, unsigned bits, unsigned outputs,
                            size_t valueSize);

// The same from the log2 of each axis's cell.
Result<Lattice> latticeOfCells(std::span<const uint32_t> shifts, unsigned bits, unsigned outputs,
                               size_t valueSize);

// The same shift for as many axes as there can be.
constexpr std::array<uint32_t, MOX_MAX_CHANNELS> evenShifts(uint32_t shift) {
    std::array<uint32_t, MOX_MAX_CHANNELS> shifts{};
    shifts.fill(shift);
    return shifts;
}

constexpr bool fitsPixel(unsigned outputs) {
    return outputs >= 1 && outputs <= kWideSlots;
}

// An earlier operator may have left anything in a slot. Grids of bytes read its low byte, the others cap it.
template <typename Node>
constexpr uint32_t inputCode(const Lattice& lattice, uint32_t slot) {
    return sizeof(Node) == 1 ? slot & maxCode(kNormalBits) : std::min(slot, maxCode(lattice.bits));
}

}  // namespace zoepcm::kernels
