// The trilinear operator: all eight corners of a cell, blended one axis at a time, the last first.
#include <zoepcm/lowlevel/interpolation.h>

#include "base/abi.h"
#include "kernels/grid_state.h"
#include "kernels/pixel_walk.h"

static_assert(sizeof(TriIntrpParams) == zoepcm::perTarget(12, 16));

namespace zoepcm::kernels {
namespace {

constexpr unsigned kInputs = 3;

NewGridState newTrilinearState(EngineContext* context, const TriIntrpParams& params) {
    if (params.outputs < 1 || params.outputs > kNarrowSlots) return MOX_ERR_CONFIGURATION;
    TRY_ASSIGN(const Lattice lattice,
               evenLattice(kInputs, params.gridPoints, kNormalBits, params.outputs, sizeof *params.grid));
    return newGridState(context, lattice, params.grid);
}

// Four edges are blended into two faces and those into one value. All are in units of half a code.
uint32_t blendCell(const Lattice& lattice, const uint8_t* base,
                   const std::array<uint32_t, kInputs>& fractions) {
    const unsigned shift = lattice.unitShift;
    const uint32_t cell = lattice.unit();
    const uint32_t rounding = 2 * (cell / 4);  // half a cell, but nothing for a cell of two codes
    const auto blend = [&](unsigned axis, uint32_t low, uint32_t high) {
        return (cell - fractions[axis]) * low + fractions[axis] * high + rounding;
    };
    const auto edge = [&](const uint8_t* node) {
        return blend(2, 2 * node[0], 2 * node[lattice.axes[2].stride]) >> shift;
    };
    const auto face = [&](const uint8_t* node) {
        return blend(1, edge(node), edge(node + lattice.axes[1].stride)) >> shift;
    };
    const uint32_t sum = blend(0, face(base), face(base + lattice.axes[0].stride));
    return (sum + cell / 2) >> (shift + 1);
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
        for (unsigned k = 0; k < outputs; ++k) {
            results[k] = static_cast<uint16_t>(blendCell(lattice, base + k, fractions));
        }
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
