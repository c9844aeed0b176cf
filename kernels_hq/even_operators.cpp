// The high-precision simplex operators for grids with the same number of points on every axis.
#include <zoepcm/lowlevel/interpolation_hq.h>

#include "base/abi.h"
#include "kernels/simplex_operator.h"

// Interpolates 16-bit pixels in place through grids of 16-bit nodes, for one input and for three
// to ten. An Init builds the state through newState, whose template argument is the family's
// number of inputs. The Runs share one function, which takes the numbers of inputs and outputs
// from the lattice in the state and not from the entry point called. So an Init has to come before
// a Run, and a Kill ends the state.
static_assert(sizeof(IntrpHQParams) == zoepcm::perTarget(20, 32));
// The two pointers end the structure: 16 + 4 = 20 bytes with 32-bit pointers, 24 + 8 = 32 with
// 64-bit ones. Callers fill this layout, so no field may move.
static_assert(offsetof(IntrpHQParams, grid) == zoepcm::perTarget(12, 16));
static_assert(offsetof(IntrpHQParams, centre) == zoepcm::perTarget(16, 24));

namespace zoepcm::kernels {
namespace {

// The Inits pass this as a callback that gets only the context and the parameters, so the expected
// number of inputs has to be a template argument. Parameters for another number get
// MOX_ERR_CONFIGURATION.
template <unsigned Inputs>
NewGridState newState(EngineContext* context, const IntrpHQParams& params) {
    return newEvenState(context, params, Inputs, params.inPrecision);
}

// With up to four inputs the Init lets through a number of outputs that fits no pixel, and it
// comes to light here. The error is passed because runSimplex would otherwise answer MOX_OK with
// the pixels left unconverted.
EngineError run(EngineContext* context, void* pixels, void* state, uint16_t count) {
    return runSimplex<uint16_t, uint16_t>(context, pixels, state, count, hqLeading, MOX_ERR_PARAMETER);
}

}  // namespace
}  // namespace zoepcm::kernels

using namespace zoepcm::kernels;

EngineError MOX_Init1DtoNDIntrpHQ(EngineContext* context, const IntrpHQParams* params, void** state) {
    return initOperator(context, params, state, newState<1>);
}

EngineError MOX_1DtoNDInterpHQ(EngineContext* context, void* pixels, void* state, uint16_t count) {
    return run(context, pixels, state, count);
}

// The families of one, three and four inputs name this error themselves, while the wider ones keep
// the default of killGridOperator.
EngineError MOX_Kill1DtoNDIntrpHQ(EngineContext* context, void* state) {
    return killGridOperator(context, state, MOX_ERR_MISSING_ARGUMENT);
}

// Four of a cell's eight corners count, weighted by the differences of the sorted fractions. In a
// cell of 256, fractions of 200, 100 and 50 give the weights 56, 100, 50 and 50, which add up to
// 256.
EngineError MOX_Init3DtoNDTetraIntrpHQ(EngineContext* context, const IntrpHQParams* params, void** state) {
    return initOperator(context, params, state, newState<3>);
}

EngineError MOX_3DtoNDTetraInterpHQ(EngineContext* context, void* pixels, void* state, uint16_t count) {
    return run(context, pixels, state, count);
}

EngineError MOX_Kill3DtoNDTetraIntrpHQ(EngineContext* context, void* state) {
    return killGridOperator(context, state, MOX_ERR_MISSING_ARGUMENT);
}

EngineError MOX_Init4DtoNDTetraIntrpHQ(EngineContext* context, const IntrpHQParams* params, void** state) {
    return initOperator(context, params, state, newState<4>);
}

EngineError MOX_4DtoNDTetraInterpHQ(EngineContext* context, void* pixels, void* state, uint16_t count) {
    return run(context, pixels, state, count);
}

EngineError MOX_Kill4DtoNDTetraIntrpHQ(EngineContext* context, void* state) {
    return killGridOperator(context, state, MOX_ERR_MISSING_ARGUMENT);
}

// From five inputs on, newEvenState checks the number of outputs too, so a bad one fails here and
// not in the Run.
EngineError MOX_Init5DtoNDTetraIntrpHQ(EngineContext* context, const IntrpHQParams* params, void** state) {
    return initGridOperator(context, params, state, newState<5>);
}

EngineError MOX_5DtoNDTetraInterpHQ(EngineContext* context, void* pixels, void* state, uint16_t count) {
    return run(context, pixels, state, count);
}

EngineError MOX_Kill5DtoNDTetraIntrpHQ(EngineContext* context, void* state) {
    return killGridOperator(context, state);
}

EngineError MOX_Init6DtoNDTetraIntrpHQ(EngineContext* context, const IntrpHQParams* params, void** state) {
    return initGridOperator(context, params, state, newState<6>);
}

EngineError MOX_6DtoNDTetraInterpHQ(EngineContext* context, void* pixels, void* state, uint16_t count) {
    return run(context, pixels, state, count);
}

EngineError MOX_Kill6DtoNDTetraIntrpHQ(EngineContext* context, void* state) {
    return killGridOperator(context, state);
}

EngineError MOX_Init7DtoNDTetraIntrpHQ(EngineContext* context, const IntrpHQParams* params, void** state) {
    return initGridOperator(context, params, state, newState<7>);
}

EngineError MOX_7DtoNDTetraInterpHQ(EngineContext* context, void* pixels, void* state, uint16_t count) {
    return run(context, pixels, state, count);
}

EngineError MOX_Kill7DtoNDTetraIntrpHQ(EngineContext* context, void* state) {
    return killGridOperator(context, state);
}

EngineError MOX_Init8DtoNDTetraIntrpHQ(EngineContext* context, const IntrpHQParams* params, void** state) {
    return initGridOperator(context, params, state, newState<8>);
}

EngineError MOX_8DtoNDTetraInterpHQ(EngineContext* context, void* pixels, void* state, uint16_t count) {
    return run(context, pixels, state, count);
}

EngineError MOX_Kill8DtoNDTetraIntrpHQ(EngineContext* context, void* state) {
    return killGridOperator(context, state);
}

EngineError MOX_Init9DtoNDTetraIntrpHQ(EngineContext* context, const IntrpHQParams* params, void** state) {
    return initGridOperator(context, params, state, newState<9>);
}

EngineError MOX_9DtoNDTetraInterpHQ(EngineContext* context, void* pixels, void* state, uint16_t count) {
    return run(context, pixels, state, count);
}

EngineError MOX_Kill9DtoNDTetraIntrpHQ(EngineContext* context, void* state) {
    return killGridOperator(context, state);
}

// The nodes grow as the points to the tenth power: two points on each axis make 1024 nodes, four
// make 1048576.
EngineError MOX_Init10DtoNDTetraIntrpHQ(EngineContext* context, const IntrpHQParams* params, void** state) {
    return initGridOperator(context, params, state, newState<10>);
}

EngineError MOX_10DtoNDTetraInterpHQ(EngineContext* context, void* pixels, void* state, uint16_t count) {
    return run(context, pixels, state, count);
}

EngineError MOX_Kill10DtoNDTetraIntrpHQ(EngineContext* context, void* state) {
    return killGridOperator(context, state);
}
