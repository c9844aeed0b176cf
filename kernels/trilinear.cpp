// The trilinear operator: all eight corners of a cell, blended along the third, the second and the first
// axis.
#include <zoepcm/lowlevel/interpolation.h>

#include "base/abi.h"
#include "kernels/grid_state.h"

static_assert(sizeof(TriIntrpParams) == zoepcm::perTarget(12, 16));

namespace zoepcm::kernels {
namespace {

constexpr unsigned kInputs = 3;

NewGridState newTrilinearState(EngineContext* context, const TriIntrpParams& params) {
    if (params.outputs < 1 || params.outputs > kNarrowSlots) return MOX_ERR_CONFIGURATION;
    TRY_ASSIGN(const Lattice lattice,
               evenLattice(kInputs, params.gridPoints, kNormalBits, params.outputs, 1));
    return newGridState(context, lattice, params.grid);
}

// Values on the way carry one more bit than the nodes.
uint32_t blendCell(const Lattice& lattice, const uint8_t* base,
                   const std::array<uint32_t, kInputs>& fractions) {
    const unsigned shift = lattice.unitShift;
    const uint32_t cell = uint32_t{1} << shift;
    const auto blend = [&](unsigned axis, auto valueAt, const uint8_t* node) {
        const uint32_t low = valueAt(node);
        const uint32_t high = valueAt(node + lattice.axes[axis].stride);
        return (cell - fractions[axis]) * low + fractions[axis] * high + cell / 4 * 2;
    };
    const auto corner = [](const uint8_t* node) { return uint32_t{*node} * 2; };
    const auto edge = [&](const uint8_t* node) { return blend(2, corner, node) >> shift; };
    const auto face = [&](const uint8_t* node) { return blend(1, edge, node) >> shift; };
    return (blend(0, face, base) + cell / 2) >> (shift + 1);
}

EngineError convertTrilinear(const Lattice& lattice, const uint8_t* nodes, uint16_t* pixels, size_t count) {
    const auto interpolate = [&](const auto& inputs, unsigned outputs, uint16_t* results) {
        const uint8_t* base = nodes;
        std::array<uint32_t, kInputs> fractions{};
        for (unsigned a = 0; a < kInputs; ++a) {
            const Axis& axis = lattice.axes[a];
            const uint32_t code = inputCode<uint8_t>(lattice, inputs[a]);
            base += (code >> axis.shift) * axis.stride;
            // The top code alone moves up, onto the last node.
            fractions[a] = code == maxCode(kNormalBits) ? axis.cell() : code & (axis.cell() - 1);
        }
        for (unsigned k = 0; k < outputs; ++k)
            results[k] = static_cast<uint16_t>(blendCell(lattice, base + k, fractions));
    };
    walkPixels<kInputs>(pixels, count, lattice.outputs, Leading::Kept, interpolate);
    return MOX_OK;
}

}  // namespace
}  // namespace zoepcm::kernels

using namespace zoepcm::kernels;

EngineError MOX_Init3DtoNDTriIntrp(EngineContext* context, const TriIntrpParams* params, void** state) {
    return initGridOperator(context, params, state, newTrilinearState);
}

EngineError MOX_3DtoNDTriInterp(EngineContext* context, void* pixels, void* state, uint16_t count) {
    return runGridOperator<uint8_t, uint16_t>(context, pixels, state, count, convertTrilinear);
}

EngineError MOX_Kill3DtoNDTriIntrp(EngineContext* context, void* state) {
    return killGridOperator(context, state);
}
