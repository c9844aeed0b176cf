// Checks the point counts of a grid and works out its geometry.
#include "kernels/lattice.h"

#include <bit>

#include "engine/core/checked_size.h"

namespace zoepcm::kernels {
namespace {

constexpr unsigned kMaxInputBits = 16;

Result<uint32_t> cellShift(uint32_t points, unsigned bits) {
    // A count of 0 wraps round to 2^32 - 1 and a count of 1 leaves no cells. Neither is a power of
    // two, so both are refused below.
    const uint32_t cells = points - 1;
    if (bits < 1 || bits > kMaxInputBits || !std::has_single_bit(cells)) return MOX_ERR_CONFIGURATION;
    const auto gridBits = static_cast<unsigned>(std::countr_zero(cells));
    // More cells than codes would make the subtraction wrap. With 8 bits, 17 points give a shift
    // of 4, and 257 points still pass with a shift of 0.
    if (gridBits > bits) return MOX_ERR_CONFIGURATION;
    return bits - gridBits;
}

}  // namespace

Result<Lattice> latticeOfCells(std::span<const uint32_t> shifts, unsigned bits, unsigned outputs,
                               size_t valueSize) {
    if (bits > kMaxInputBits) return MOX_ERR_CONFIGURATION;
    Lattice lattice;
    lattice.inputs = static_cast<unsigned>(shifts.size());
    lattice.outputs = outputs;
    lattice.bits = bits;

    // The last input varies fastest. One step beyond the first input, the stride is the size of the table.
    uint64_t stride = outputs;
    // Three inputs of 17 points with 3 outputs get strides of 3, 51 and 867, from the last input
    // to the first, and 14739 values in all.
    for (size_t axis = shifts.size(); axis-- > 0;) {
        const unsigned shift = shifts[axis];
        if (shift > bits) return MOX_ERR_CONFIGURATION;
        lattice.axes[axis] = {static_cast<uint32_t>(stride), shift};
        lattice.unitShift = std::max(lattice.unitShift, shift);
        const uint32_t cells = uint32_t{1} << (bits - shift);
        stride = checkedProduct(stride, cells + 1);
    }
    // The limit is on bytes, so values of two bytes may number at most 2147483647.
    if (stride * valueSize > UINT32_MAX) return MOX_ERR_CONFIGURATION;
    lattice.values = static_cast<size_t>(stride);
    return lattice;
}

Result<Lattice> perAxisLattice(std::span<const uint16_t> points, unsigned bits, unsigned outputs,
                               size_t valueSize) {
    std::array<uint32_t, MOX_MAX_CHANNELS> shifts{};
    for (size_t axis = 0; axis < points.size(); ++axis) {
        TRY_ASSIGN(shifts[axis], cellShift(points[axis], bits));
    }
    // The array has room for MOX_MAX_CHANNELS shifts. Only the leading ones are passed, as the
    // rest would count as further inputs with a shift of 0.
    return latticeOfCells(std::span(shifts).first(points.size()), bits, outputs, valueSize);
}

Result<Lattice> evenLattice(unsigned inputs, uint32_t points, unsigned bits, unsigned outputs,
                            size_t valueSize) {
    TRY_ASSIGN(const uint32_t shift, cellShift(points, bits));
    return latticeOfCells({evenShifts(shift).data(), inputs}, bits, outputs, valueSize);
}

}  // namespace zoepcm::kernels
