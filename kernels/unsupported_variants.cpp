// The MMX and assembler variants of the three-input operator, which are entry points only: their Runs check
// the arguments and then refuse.
#include <zoepcm/lowlevel/interpolation.h>

#include "kernels/grid_state.h"

namespace zoepcm::kernels {
namespace {

// These Runs alone do not mind a state from the MMX Init.
EngineError refuseMmx(EngineContext* context, void* pixels, void* state, uint16_t count) {
    const auto refuse = [](GridState& grid, void*, size_t) {
        return grid.tables<uint8_t>().nodes ? MOX_ERR_NOT_SUPPORTED : MOX_ERR_MISSING_ARGUMENT;
    };
    return runOperator<GridState, void>(context, pixels, state, count, refuse, MOX_ERR_NO_XFORM);
}

EngineError refuseAsm(EngineContext* context, void* pixels, void* state, uint16_t count) {
    const auto refuse = [](const auto&...) { return MOX_ERR_NOT_SUPPORTED; };
    return runGridOperator<uint8_t, void>(context, pixels, state, count, refuse);
}

}  // namespace
}  // namespace zoepcm::kernels

using namespace zoepcm::kernels;

EngineError MOX_Init3DtoNDTetraIntrpMMX(EngineContext* context, const IntrpParams* params, void** state) {
    TRY(MOX_Init3DtoNDTetraIntrp(context, params, state));
    static_cast<GridState*>(*state)->forMmx = true;
    return MOX_OK;
}

EngineError MOX_3DtoNDTetraInterpMMX(EngineContext* context, void* pixels, void* state, uint16_t count) {
    return refuseMmx(context, pixels, state, count);
}

EngineError MOX_3DtoNDTetraInterpCompMMX(EngineContext* context, void* pixels, void* state, uint16_t count) {
    return refuseMmx(context, pixels, state, count);
}

EngineError MOX_3DtoNDTetraInterpAsm(EngineContext* context, void* pixels, void* state, uint16_t count) {
    return refuseAsm(context, pixels, state, count);
}

EngineError MOX_3DtoNDTetraInterpCompAsm(EngineContext* context, void* pixels, void* state, uint16_t count) {
    return refuseAsm(context, pixels, state, count);
}
