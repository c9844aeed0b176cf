// The high-precision simplex operators for grids with a number of points for each axis.
#include <zoepcm/lowlevel/interpolation_hq.h>

#include "base/abi.h"
#include "kernels/simplex_operator.h"

// Gives callers init, run and kill functions for simplex interpolation over a grid whose axes can
// differ in their number of points, for 3 to 10 inputs. An init passes the newState for its input
// count to initOperator, which fills the caller's state pointer. That state then goes to the run
// function for each chunk of pixels and last to the kill function. The input count is fixed only
// at init: the run functions share one body and differ in name alone, so a state has to stay with
// the functions of its own input count.
static_assert(sizeof(IntrpCrvHQParams) == zoepcm::perTarget(32, 40));
// The grid pointer is the last field. With 4-byte pointers it sits at 28 and ends the struct at
// 32; with 8-byte pointers alignment moves it to 32 and the end to 40. A field added or moved
// would break this layout for callers already built against it.
static_assert(offsetof(IntrpCrvHQParams, grid) == zoepcm::perTarget(28, 32));

namespace zoepcm::kernels {
namespace {

// The input count is a template argument because initOperator takes a plain function with no room
// for an extra number. Each newState<N> is such a function.
template <unsigned Inputs>
NewGridState newState(EngineContext* context, const IntrpCrvHQParams& params) {
    return newPerAxisState(context, params, Inputs, params.inPrecision);
}

// There is one pixel buffer and no separate output, so results replace the inputs in place. The
// 16-bit count limits a call to 65535 pixels.
EngineError run(EngineContext* context, void* pixels, void* state, uint16_t count) {
    return runSimplex<uint16_t, uint16_t>(context, pixels, state, count, perAxisHqLeading);
}

}  // namespace
}  // namespace zoepcm::kernels

using namespace zoepcm::kernels;

// Nothing is checked here; the arguments go to initOperator as they came.
EngineError MOX_Init3DtoNDTetraIntrpCrvHQ(EngineContext* context, const IntrpCrvHQParams* params,
                                          void** state) {
    return initOperator(context, params, state, newState<3>);
}

EngineError MOX_3DtoNDTetraInterpCrvHQ(EngineContext* context, void* pixels, void* state, uint16_t count) {
    return run(context, pixels, state, count);
}

// The kill functions for 3 and 4 inputs name an error code as third argument, while those from 5
// inputs on leave it to the default. Keep that difference if these functions are ever folded
// together.
EngineError MOX_Kill3DtoNDTetraIntrpCrvHQ(EngineContext* context, void* state) {
    return killGridOperator(context, state, MOX_ERR_MISSING_ARGUMENT);
}

EngineError MOX_Init4DtoNDTetraIntrpCrvHQ(EngineContext* context, const IntrpCrvHQParams* params,
                                          void** state) {
    return initOperator(context, params, state, newState<4>);
}

EngineError MOX_4DtoNDTetraInterpCrvHQ(EngineContext* context, void* pixels, void* state, uint16_t count) {
    return run(context, pixels, state, count);
}

EngineError MOX_Kill4DtoNDTetraIntrpCrvHQ(EngineContext* context, void* state) {
    return killGridOperator(context, state, MOX_ERR_MISSING_ARGUMENT);
}

EngineError MOX_Init5DtoNDTetraIntrpCrvHQ(EngineContext* context, const IntrpCrvHQParams* params,
                                          void** state) {
    return initOperator(context, params, state, newState<5>);
}

EngineError MOX_5DtoNDTetraInterpCrvHQ(EngineContext* context, void* pixels, void* state, uint16_t count) {
    return run(context, pixels, state, count);
}

EngineError MOX_Kill5DtoNDTetraIntrpCrvHQ(EngineContext* context, void* state) {
    return killGridOperator(context, state);
}

EngineError MOX_Init6DtoNDTetraIntrpCrvHQ(EngineContext* context, const IntrpCrvHQParams* params,
                                          void** state) {
    return initOperator(context, params, state, newState<6>);
}

EngineError MOX_6DtoNDTetraInterpCrvHQ(EngineContext* context, void* pixels, void* state, uint16_t count) {
    return run(context, pixels, state, count);
}

EngineError MOX_Kill6DtoNDTetraIntrpCrvHQ(EngineContext* context, void* state) {
    return killGridOperator(context, state);
}

EngineError MOX_Init7DtoNDTetraIntrpCrvHQ(EngineContext* context, const IntrpCrvHQParams* params,
                                          void** state) {
    return initOperator(context, params, state, newState<7>);
}

EngineError MOX_7DtoNDTetraInterpCrvHQ(EngineContext* context, void* pixels, void* state, uint16_t count) {
    return run(context, pixels, state, count);
}

EngineError MOX_Kill7DtoNDTetraIntrpCrvHQ(EngineContext* context, void* state) {
    return killGridOperator(context, state);
}

EngineError MOX_Init8DtoNDTetraIntrpCrvHQ(EngineContext* context, const IntrpCrvHQParams* params,
                                          void** state) {
    return initOperator(context, params, state, newState<8>);
}

EngineError MOX_8DtoNDTetraInterpCrvHQ(EngineContext* context, void* pixels, void* state, uint16_t count) {
    return run(context, pixels, state, count);
}

EngineError MOX_Kill8DtoNDTetraIntrpCrvHQ(EngineContext* context, void* state) {
    return killGridOperator(context, state);
}

EngineError MOX_Init9DtoNDTetraIntrpCrvHQ(EngineContext* context, const IntrpCrvHQParams* params,
                                          void** state) {
    return initOperator(context, params, state, newState<9>);
}

EngineError MOX_9DtoNDTetraInterpCrvHQ(EngineContext* context, void* pixels, void* state, uint16_t count) {
    return run(context, pixels, state, count);
}

EngineError MOX_Kill9DtoNDTetraIntrpCrvHQ(EngineContext* context, void* state) {
    return killGridOperator(context, state);
}

// Another input count needs only its own newState<N> here, as run and kill don't depend on it.
EngineError MOX_Init10DtoNDTetraIntrpCrvHQ(EngineContext* context, const IntrpCrvHQParams* params,
                                           void** state) {
    return initOperator(context, params, state, newState<10>);
}

EngineError MOX_10DtoNDTetraInterpCrvHQ(EngineContext* context, void* pixels, void* state, uint16_t count) {
    return run(context, pixels, state, count);
}

EngineError MOX_Kill10DtoNDTetraIntrpCrvHQ(EngineContext* context, void* state) {
    return killGridOperator(context, state);
}
