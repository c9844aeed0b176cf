// The 8-bit pyramid operators.
#include <zoepcm/lowlevel/interpolation.h>

#include "base/abi.h"
#include "kernels/pyramid_operator.h"

// Exports pyramid interpolation of three 8-bit inputs twice, for pixels of 16-bit slots and, under
// the Comp names, of byte slots. Both Inits build the same state, which does not record the slot
// width, so the caller must choose the Run that fits its buffer.
static_assert(sizeof(PyrIntrpParams) == zoepcm::perTarget(32, 40));

namespace zoepcm::kernels {
namespace {

NewGridState newState(EngineContext* context, const PyrIntrpParams& params) {
    // This comes before the check of gridBits, so a wrong code width together with too coarse a
    // grid answers MOX_ERR_CONFIGURATION.
    if (params.inputs != kPyramidInputs || params.inBits != kNormalBits) return MOX_ERR_CONFIGURATION;
    // With gridBits 4 and three outputs the grid holds 17 * 17 * 17 * 3 = 14739 values and the
    // centres 16 * 16 * 16 * 3 = 12288.
    return newPyramidState(context, params.gridBits, kNormalBits, params.outputs, params.grid, params.centre);
}

}  // namespace
}  // namespace zoepcm::kernels

using namespace zoepcm::kernels;

EngineError MOX_Init3DtoNDPyrIntrp(EngineContext* context, const PyrIntrpParams* params, void** state) {
    return initGridOperator(context, params, state, newState);
}

EngineError MOX_3DtoNDPyrInterp(EngineContext* context, void* pixels, void* state, uint16_t count) {
    return runPyramid<uint8_t, uint16_t>(context, pixels, state, count);
}

EngineError MOX_Kill3DtoNDPyrIntrp(EngineContext* context, void* state) {
    return killGridOperator(context, state, MOX_OK);
}

EngineError MOX_Init3DtoNDPyrIntrpComp(EngineContext* context, const PyrIntrpParams* params, void** state) {
    return initGridOperator(context, params, state, newState);
}

EngineError MOX_3DtoNDPyrInterpComp(EngineContext* context, void* pixels, void* state, uint16_t count) {
    return runPyramid<uint8_t, uint8_t>(context, pixels, state, count);
}

EngineError MOX_Kill3DtoNDPyrIntrpComp(EngineContext* context, void* state) {
    return killGridOperator(context, state, MOX_OK);
}
