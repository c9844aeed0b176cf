// The 8-bit simplex operators for grids with a number of points for each axis.
#include <zoepcm/lowlevel/interpolation.h>

#include "base/abi.h"
#include "kernels/simplex_operator.h"

// Exports Init, Run and Kill for three to ten inputs, over grids of byte nodes and pixels of
// 16-bit slots. An Init picks the newState for its number of inputs, which checks the code width
// and builds the state; the matching Run and Kill get only that state. The Runs share one body and
// the Kills another, so the number of inputs reaches the interpolation through the state alone.
static_assert(sizeof(IntrpCrvParams) == zoepcm::perTarget(32, 40));
// The grid takes the rest of the struct on either target: 32 - 28 leaves 4 bytes and 40 - 32
// leaves 8.
static_assert(offsetof(IntrpCrvParams, grid) == zoepcm::perTarget(28, 32));

namespace zoepcm::kernels {
namespace {

template <unsigned Inputs>
NewGridState newState(EngineContext* context, const IntrpCrvParams& params) {
    // Grids of bytes read only the low byte of a slot, so codes of another width are refused
    // before a state is made.
    if (params.inBits != kNormalBits) return MOX_ERR_CONFIGURATION;
    return newPerAxisState(context, params, Inputs, kNormalBits);
}

// A slot of 0x0180 counts as code 0x80, because byte nodes take the low byte. The slots in front
// of the outputs are kept while input and output pixels are both narrow; with more than four
// channels on either side the walk clears them in spite of perAxisLeading.
EngineError run(EngineContext* context, void* pixels, void* state, uint16_t count) {
    return runSimplex<uint8_t, uint16_t>(context, pixels, state, count, perAxisLeading);
}

}  // namespace
}  // namespace zoepcm::kernels

using namespace zoepcm::kernels;

EngineError MOX_Init3DtoNDTetraIntrpCrv(EngineContext* context, const IntrpCrvParams* params, void** state) {
    return initGridOperator(context, params, state, newState<3>);
}

// More than four outputs make the pixels grow in place, so the buffer needs room for `count` wide
// pixels, not just for the inputs.
EngineError MOX_3DtoNDTetraInterpCrv(EngineContext* context, void* pixels, void* state, uint16_t count) {
    return run(context, pixels, state, count);
}

EngineError MOX_Kill3DtoNDTetraIntrpCrv(EngineContext* context, void* state) {
    return killGridOperator(context, state);
}

EngineError MOX_Init4DtoNDTetraIntrpCrv(EngineContext* context, const IntrpCrvParams* params, void** state) {
    return initGridOperator(context, params, state, newState<4>);
}

EngineError MOX_4DtoNDTetraInterpCrv(EngineContext* context, void* pixels, void* state, uint16_t count) {
    return run(context, pixels, state, count);
}

EngineError MOX_Kill4DtoNDTetraIntrpCrv(EngineContext* context, void* state) {
    return killGridOperator(context, state);
}

EngineError MOX_Init5DtoNDTetraIntrpCrv(EngineContext* context, const IntrpCrvParams* params, void** state) {
    return initGridOperator(context, params, state, newState<5>);
}

// Wide inputs with three or four outputs shrink in place: the results lie packed at the front,
// pixel 1 from slot 4 on.
EngineError MOX_5DtoNDTetraInterpCrv(EngineContext* context, void* pixels, void* state, uint16_t count) {
    return run(context, pixels, state, count);
}

EngineError MOX_Kill5DtoNDTetraIntrpCrv(EngineContext* context, void* state) {
    return killGridOperator(context, state);
}

EngineError MOX_Init6DtoNDTetraIntrpCrv(EngineContext* context, const IntrpCrvParams* params, void** state) {
    return initGridOperator(context, params, state, newState<6>);
}

EngineError MOX_6DtoNDTetraInterpCrv(EngineContext* context, void* pixels, void* state, uint16_t count) {
    return run(context, pixels, state, count);
}

EngineError MOX_Kill6DtoNDTetraIntrpCrv(EngineContext* context, void* state) {
    return killGridOperator(context, state);
}

EngineError MOX_Init7DtoNDTetraIntrpCrv(EngineContext* context, const IntrpCrvParams* params, void** state) {
    return initGridOperator(context, params, state, newState<7>);
}

EngineError MOX_7DtoNDTetraInterpCrv(EngineContext* context, void* pixels, void* state, uint16_t count) {
    return run(context, pixels, state, count);
}

EngineError MOX_Kill7DtoNDTetraIntrpCrv(EngineContext* context, void* state) {
    return killGridOperator(context, state);
}

EngineError MOX_Init8DtoNDTetraIntrpCrv(EngineContext* context, const IntrpCrvParams* params, void** state) {
    return initGridOperator(context, params, state, newState<8>);
}

EngineError MOX_8DtoNDTetraInterpCrv(EngineContext* context, void* pixels, void* state, uint16_t count) {
    return run(context, pixels, state, count);
}

EngineError MOX_Kill8DtoNDTetraIntrpCrv(EngineContext* context, void* state) {
    return killGridOperator(context, state);
}

EngineError MOX_Init9DtoNDTetraIntrpCrv(EngineContext* context, const IntrpCrvParams* params, void** state) {
    return initGridOperator(context, params, state, newState<9>);
}

EngineError MOX_9DtoNDTetraInterpCrv(EngineContext* context, void* pixels, void* state, uint16_t count) {
    return run(context, pixels, state, count);
}

EngineError MOX_Kill9DtoNDTetraIntrpCrv(EngineContext* context, void* state) {
    return killGridOperator(context, state);
}

// The table grows steeply with the inputs: ten axes of 5 points hold 9,765,625 nodes, but ten of 9
// points hold 3,486,784,401, which at three bytes a node is over the 4 GB limit of a lattice.
EngineError MOX_Init10DtoNDTetraIntrpCrv(EngineContext* context, const IntrpCrvParams* params, void** state) {
    return initGridOperator(context, params, state, newState<10>);
}

EngineError MOX_10DtoNDTetraInterpCrv(EngineContext* context, void* pixels, void* state, uint16_t count) {
    return run(context, pixels, state, count);
}

EngineError MOX_Kill10DtoNDTetraIntrpCrv(EngineContext* context, void* state) {
    return killGridOperator(context, state);
}
