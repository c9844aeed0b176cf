// The 8-bit simplex operators for grids with the same number of points on every axis.
#include <zoepcm/lowlevel/interpolation.h>

#include "base/abi.h"
#include "kernels/simplex_operator.h"

// Interpolates 8-bit pixels in place, with one set of entry points for each number of inputs: one,
// or three to ten. An init call hands newState, with the number of inputs fixed at compile time,
// to initGridOperator. The run calls go through runPlain or runCompact, which are not told that
// number, so it has to come from the state. Init comes first and kill last, with any number of
// runs between.
static_assert(sizeof(IntrpParams) == zoepcm::perTarget(16, 24));
// Up to 12 bytes precede the grid pointer. Where pointers take 8 bytes, alignment moves it from 12
// to 16, which makes the struct 24 bytes long instead of 16.
static_assert(offsetof(IntrpParams, grid) == zoepcm::perTarget(12, 16));

namespace zoepcm::kernels {
namespace {

template <unsigned Inputs>
NewGridState newState(EngineContext* context, const IntrpParams& params) {
    // The run calls read pixels as uint8_t, so a grid for wider codes, such as the 11-bit ones of
    // XFORM_HQ, is refused before a state is built.
    if (params.inBits != kNormalBits) return MOX_ERR_CONFIGURATION;
    return newEvenState(context, params, Inputs, kNormalBits);
}

// Both kinds of init build the same state, so it cannot tell how wide the grid's entries are.
// Choosing this call makes them uint16_t, and runCompact makes them uint8_t; the caller must
// choose the one that fits the table.
EngineError runPlain(EngineContext* context, void* pixels, void* state, uint16_t count) {
    return runSimplex<uint8_t, uint16_t>(context, pixels, state, count, plainLeading);
}

EngineError runCompact(EngineContext* context, void* pixels, void* state, uint16_t count) {
    return runSimplex<uint8_t, uint8_t>(context, pixels, state, count, compactLeading);
}

}  // namespace
}  // namespace zoepcm::kernels

using namespace zoepcm::kernels;

// With one input the simplex is the stretch between two neighbouring nodes, so this comes down to
// linear interpolation.
EngineError MOX_Init1DtoNDIntrp(EngineContext* context, const IntrpParams* params, void** state) {
    return initGridOperator(context, params, state, newState<1>);
}

EngineError MOX_Init1DtoNDIntrpComp(EngineContext* context, const IntrpParams* params, void** state) {
    return initGridOperator(context, params, state, newState<1>);
}

EngineError MOX_1DtoNDInterp(EngineContext* context, void* pixels, void* state, uint16_t count) {
    return runPlain(context, pixels, state, count);
}

EngineError MOX_1DtoNDInterpComp(EngineContext* context, void* pixels, void* state, uint16_t count) {
    return runCompact(context, pixels, state, count);
}

// Ends a state from either of the one-input init calls, since both make the same kind.
EngineError MOX_Kill1DtoNDIntrp(EngineContext* context, void* state) {
    return killGridOperator(context, state);
}

// This state serves both three-input run calls, so there is no second init for compact grids. The
// simplex is a tetrahedron: at most 4 of a cell's 8 corners are blended.
EngineError MOX_Init3DtoNDTetraIntrp(EngineContext* context, const IntrpParams* params, void** state) {
    return initGridOperator(context, params, state, newState<3>);
}

EngineError MOX_3DtoNDTetraInterp(EngineContext* context, void* pixels, void* state, uint16_t count) {
    return runPlain(context, pixels, state, count);
}

EngineError MOX_3DtoNDTetraInterpComp(EngineContext* context, void* pixels, void* state, uint16_t count) {
    return runCompact(context, pixels, state, count);
}

EngineError MOX_Kill3DtoNDTetraIntrp(EngineContext* context, void* state) {
    return killGridOperator(context, state);
}

EngineError MOX_Init4DtoNDTetraIntrp(EngineContext* context, const IntrpParams* params, void** state) {
    return initGridOperator(context, params, state, newState<4>);
}

EngineError MOX_Init4DtoNDTetraIntrpComp(EngineContext* context, const IntrpParams* params, void** state) {
    return initGridOperator(context, params, state, newState<4>);
}

// The count has 16 bits, so a longer row must be split into runs of at most 65535 pixels, which
// can share one state.
EngineError MOX_4DtoNDTetraInterp(EngineContext* context, void* pixels, void* state, uint16_t count) {
    return runPlain(context, pixels, state, count);
}

EngineError MOX_4DtoNDTetraInterpComp(EngineContext* context, void* pixels, void* state, uint16_t count) {
    return runCompact(context, pixels, state, count);
}

EngineError MOX_Kill4DtoNDTetraIntrp(EngineContext* context, void* state) {
    return killGridOperator(context, state);
}

// The number of nodes is the points per axis to the fifth power: 9 points make 59049 nodes, and 17
// make 1419857.
EngineError MOX_Init5DtoNDTetraIntrp(EngineContext* context, const IntrpParams* params, void** state) {
    return initGridOperator(context, params, state, newState<5>);
}

EngineError MOX_Init5DtoNDTetraIntrpComp(EngineContext* context, const IntrpParams* params, void** state) {
    return initGridOperator(context, params, state, newState<5>);
}

EngineError MOX_5DtoNDTetraInterp(EngineContext* context, void* pixels, void* state, uint16_t count) {
    return runPlain(context, pixels, state, count);
}

EngineError MOX_5DtoNDTetraInterpComp(EngineContext* context, void* pixels, void* state, uint16_t count) {
    return runCompact(context, pixels, state, count);
}

EngineError MOX_Kill5DtoNDTetraIntrp(EngineContext* context, void* state) {
    return killGridOperator(context, state);
}

// Does the same as MOX_Kill5DtoNDTetraIntrp. Call one of the two, once, for each state.
EngineError MOX_Kill5DtoNDTetraIntrpComp(EngineContext* context, void* state) {
    return killGridOperator(context, state);
}

EngineError MOX_Init6DtoNDTetraIntrp(EngineContext* context, const IntrpParams* params, void** state) {
    return initGridOperator(context, params, state, newState<6>);
}

EngineError MOX_Init6DtoNDTetraIntrpComp(EngineContext* context, const IntrpParams* params, void** state) {
    return initGridOperator(context, params, state, newState<6>);
}

EngineError MOX_6DtoNDTetraInterp(EngineContext* context, void* pixels, void* state, uint16_t count) {
    return runPlain(context, pixels, state, count);
}

// The results overwrite the source pixels, so a caller that still needs those must keep a copy.
EngineError MOX_6DtoNDTetraInterpComp(EngineContext* context, void* pixels, void* state, uint16_t count) {
    return runCompact(context, pixels, state, count);
}

EngineError MOX_Kill6DtoNDTetraIntrp(EngineContext* context, void* state) {
    return killGridOperator(context, state);
}

EngineError MOX_Kill6DtoNDTetraIntrpComp(EngineContext* context, void* state) {
    return killGridOperator(context, state);
}

EngineError MOX_Init7DtoNDTetraIntrp(EngineContext* context, const IntrpParams* params, void** state) {
    return initGridOperator(context, params, state, newState<7>);
}

EngineError MOX_Init7DtoNDTetraIntrpComp(EngineContext* context, const IntrpParams* params, void** state) {
    return initGridOperator(context, params, state, newState<7>);
}

// Only the name says seven here: the number is not passed on, so the state must come from a
// seven-input init.
EngineError MOX_7DtoNDTetraInterp(EngineContext* context, void* pixels, void* state, uint16_t count) {
    return runPlain(context, pixels, state, count);
}

EngineError MOX_7DtoNDTetraInterpComp(EngineContext* context, void* pixels, void* state, uint16_t count) {
    return runCompact(context, pixels, state, count);
}

EngineError MOX_Kill7DtoNDTetraIntrp(EngineContext* context, void* state) {
    return killGridOperator(context, state);
}

EngineError MOX_Kill7DtoNDTetraIntrpComp(EngineContext* context, void* state) {
    return killGridOperator(context, state);
}

// At most 9 nodes are blended for a pixel, where weighting every corner of an eight-input cell
// would take 256.
EngineError MOX_Init8DtoNDTetraIntrp(EngineContext* context, const IntrpParams* params, void** state) {
    return initGridOperator(context, params, state, newState<8>);
}

EngineError MOX_Init8DtoNDTetraIntrpComp(EngineContext* context, const IntrpParams* params, void** state) {
    return initGridOperator(context, params, state, newState<8>);
}

EngineError MOX_8DtoNDTetraInterp(EngineContext* context, void* pixels, void* state, uint16_t count) {
    return runPlain(context, pixels, state, count);
}

EngineError MOX_8DtoNDTetraInterpComp(EngineContext* context, void* pixels, void* state, uint16_t count) {
    return runCompact(context, pixels, state, count);
}

EngineError MOX_Kill8DtoNDTetraIntrp(EngineContext* context, void* state) {
    return killGridOperator(context, state);
}

EngineError MOX_Kill8DtoNDTetraIntrpComp(EngineContext* context, void* state) {
    return killGridOperator(context, state);
}

// A grid with the wrong input depth is reported here and not by the run calls, so check this
// result before running.
EngineError MOX_Init9DtoNDTetraIntrp(EngineContext* context, const IntrpParams* params, void** state) {
    return initGridOperator(context, params, state, newState<9>);
}

EngineError MOX_Init9DtoNDTetraIntrpComp(EngineContext* context, const IntrpParams* params, void** state) {
    return initGridOperator(context, params, state, newState<9>);
}

EngineError MOX_9DtoNDTetraInterp(EngineContext* context, void* pixels, void* state, uint16_t count) {
    return runPlain(context, pixels, state, count);
}

EngineError MOX_9DtoNDTetraInterpComp(EngineContext* context, void* pixels, void* state, uint16_t count) {
    return runCompact(context, pixels, state, count);
}

EngineError MOX_Kill9DtoNDTetraIntrp(EngineContext* context, void* state) {
    return killGridOperator(context, state);
}

EngineError MOX_Kill9DtoNDTetraIntrpComp(EngineContext* context, void* state) {
    return killGridOperator(context, state);
}

// Ten axes leave room for few points on each: 3 make 59049 nodes, and 4 already make 1048576.
EngineError MOX_Init10DtoNDTetraIntrp(EngineContext* context, const IntrpParams* params, void** state) {
    return initGridOperator(context, params, state, newState<10>);
}

EngineError MOX_Init10DtoNDTetraIntrpComp(EngineContext* context, const IntrpParams* params, void** state) {
    return initGridOperator(context, params, state, newState<10>);
}

EngineError MOX_10DtoNDTetraInterp(EngineContext* context, void* pixels, void* state, uint16_t count) {
    return runPlain(context, pixels, state, count);
}

// Shares its signature with the other run calls, so a caller can keep them all in one type of
// function pointer and choose by number of inputs and entry width.
EngineError MOX_10DtoNDTetraInterpComp(EngineContext* context, void* pixels, void* state, uint16_t count) {
    return runCompact(context, pixels, state, count);
}

EngineError MOX_Kill10DtoNDTetraIntrp(EngineContext* context, void* state) {
    return killGridOperator(context, state);
}

// Neither ten-input run call may use the state after this.
EngineError MOX_Kill10DtoNDTetraIntrpComp(EngineContext* context, void* state) {
    return killGridOperator(context, state);
}
