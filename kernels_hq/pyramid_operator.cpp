// The high-precision pyramid operator.
#include <zoepcm/lowlevel/interpolation_hq.h>

#include "kernels/pyramid_operator.h"

// Sets up, runs and frees pyramid interpolation on a three-input grid that has a second table, the
// centre nodes. Init goes through newState, which derives the lattice before building the state;
// run and kill then work from that state alone.
static_assert(sizeof(PyramidChoice) == 36);

namespace zoepcm::kernels {
namespace {

NewGridState newState(EngineContext* context, const IntrpHQParams& params) {
    // This has to come first, since the lattice below is worked out for kPyramidInputs whatever
    // params.inputs says.
    if (params.inputs != kPyramidInputs) return MOX_ERR_CONFIGURATION;
    // A grid without whole cells is misconfigured, however few points it has.
    TRY_ASSIGN(const Lattice lattice, evenLattice(kPyramidInputs, params.gridPoints, params.inPrecision,
                                                  params.outputs, sizeof *params.grid));
    // Both grid and centre are needed here, unlike in the simplex operators, which have no centre.
    return newPyramidState(context, lattice.gridBits(), lattice.bits, params.outputs, params.grid,
                           params.centre);
}

}  // namespace
}  // namespace zoepcm::kernels

using namespace zoepcm::kernels;

EngineError MOX_Init3DtoNDPyrIntrpHQ(EngineContext* context, const IntrpHQParams* params, void** state) {
    return initGridOperator(context, params, state, newState);
}

EngineError MOX_3DtoNDPyrInterpHQ(EngineContext* context, void* pixels, void* state, uint16_t count) {
    return runPyramid<uint16_t, uint16_t>(context, pixels, state, count);
}

EngineError MOX_Kill3DtoNDPyrIntrpHQ(EngineContext* context, void* state) {
    return killGridOperator(context, state, MOX_ERR_MISSING_ARGUMENT);
}

// Exposes the choice of pyramid by itself, without state or pixels; the result is written through
// choice, which must not be null.
void selectPyramid(PyramidChoice* choice, uint32_t fraction1, uint32_t fraction2, uint32_t fraction3,
                   uint32_t stride1, uint32_t stride2, uint32_t stride3, uint32_t cell) {
    *choice = choosePyramid({fraction1, fraction2, fraction3}, {stride1, stride2, stride3}, cell);
}
