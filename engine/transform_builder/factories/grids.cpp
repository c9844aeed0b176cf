// Factories of the interpolation operators: the shape of a grid and the flags choose among them.
#include <zoepcm/lowlevel/float_operators.h>
#include <zoepcm/lowlevel/interpolation_hq.h>

#include <algorithm>
#include <bit>

#include "engine/core/pixel.h"
#include "engine/transform_builder/factories/slot.h"

namespace zoepcm {
namespace {

// Read through byInputs, so the rows follow memberFor: one input at 0, three at 1, ten at 8.
constexpr Operator<IntrpParams> kSimplex[kFamilySize] = {
    {110, MOX_Init1DtoNDIntrp, MOX_1DtoNDInterp, MOX_Kill1DtoNDIntrp},
    {48, MOX_Init3DtoNDTetraIntrp, MOX_3DtoNDTetraInterp, MOX_Kill3DtoNDTetraIntrp},
    {107, MOX_Init4DtoNDTetraIntrp, MOX_4DtoNDTetraInterp, MOX_Kill4DtoNDTetraIntrp},
    {113, MOX_Init5DtoNDTetraIntrp, MOX_5DtoNDTetraInterp, MOX_Kill5DtoNDTetraIntrp},
    {116, MOX_Init6DtoNDTetraIntrp, MOX_6DtoNDTetraInterp, MOX_Kill6DtoNDTetraIntrp},
    {119, MOX_Init7DtoNDTetraIntrp, MOX_7DtoNDTetraInterp, MOX_Kill7DtoNDTetraIntrp},
    {122, MOX_Init8DtoNDTetraIntrp, MOX_8DtoNDTetraInterp, MOX_Kill8DtoNDTetraIntrp},
    {125, MOX_Init9DtoNDTetraIntrp, MOX_9DtoNDTetraInterp, MOX_Kill9DtoNDTetraIntrp},
    {128, MOX_Init10DtoNDTetraIntrp, MOX_10DtoNDTetraInterp, MOX_Kill10DtoNDTetraIntrp},
};

// Taken instead of kSimplex under XFORM_COMPOSE. The pairing of Init and Kill is not uniform: the
// three-input row uses the plain Init, the rows up to four inputs use the plain Kill, and from
// five inputs on both are the compact ones. Keep the pairs as they are, since a Kill has to
// understand the state its Init made.
constexpr Operator<IntrpParams> kCompactSimplex[kFamilySize] = {
    {111, MOX_Init1DtoNDIntrpComp, MOX_1DtoNDInterpComp, MOX_Kill1DtoNDIntrp},
    {43, MOX_Init3DtoNDTetraIntrp, MOX_3DtoNDTetraInterpComp, MOX_Kill3DtoNDTetraIntrp},
    {108, MOX_Init4DtoNDTetraIntrpComp, MOX_4DtoNDTetraInterpComp, MOX_Kill4DtoNDTetraIntrp},
    {115, MOX_Init5DtoNDTetraIntrpComp, MOX_5DtoNDTetraInterpComp, MOX_Kill5DtoNDTetraIntrpComp},
    {118, MOX_Init6DtoNDTetraIntrpComp, MOX_6DtoNDTetraInterpComp, MOX_Kill6DtoNDTetraIntrpComp},
    {121, MOX_Init7DtoNDTetraIntrpComp, MOX_7DtoNDTetraInterpComp, MOX_Kill7DtoNDTetraIntrpComp},
    {124, MOX_Init8DtoNDTetraIntrpComp, MOX_8DtoNDTetraInterpComp, MOX_Kill8DtoNDTetraIntrpComp},
    {127, MOX_Init9DtoNDTetraIntrpComp, MOX_9DtoNDTetraInterpComp, MOX_Kill9DtoNDTetraIntrpComp},
    {130, MOX_Init10DtoNDTetraIntrpComp, MOX_10DtoNDTetraInterpComp, MOX_Kill10DtoNDTetraIntrpComp},
};

// These take IntrpHQParams, whose nodes are 16-bit and whose widths come from the grid entry
// instead of being fixed at kNormalBits.
constexpr Operator<IntrpHQParams> kWordSimplex[kFamilySize] = {
    {112, MOX_Init1DtoNDIntrpHQ, MOX_1DtoNDInterpHQ, MOX_Kill1DtoNDIntrpHQ},
    {104, MOX_Init3DtoNDTetraIntrpHQ, MOX_3DtoNDTetraInterpHQ, MOX_Kill3DtoNDTetraIntrpHQ},
    {109, MOX_Init4DtoNDTetraIntrpHQ, MOX_4DtoNDTetraInterpHQ, MOX_Kill4DtoNDTetraIntrpHQ},
    {114, MOX_Init5DtoNDTetraIntrpHQ, MOX_5DtoNDTetraInterpHQ, MOX_Kill5DtoNDTetraIntrpHQ},
    {117, MOX_Init6DtoNDTetraIntrpHQ, MOX_6DtoNDTetraInterpHQ, MOX_Kill6DtoNDTetraIntrpHQ},
    {120, MOX_Init7DtoNDTetraIntrpHQ, MOX_7DtoNDTetraInterpHQ, MOX_Kill7DtoNDTetraIntrpHQ},
    {123, MOX_Init8DtoNDTetraIntrpHQ, MOX_8DtoNDTetraInterpHQ, MOX_Kill8DtoNDTetraIntrpHQ},
    {126, MOX_Init9DtoNDTetraIntrpHQ, MOX_9DtoNDTetraInterpHQ, MOX_Kill9DtoNDTetraIntrpHQ},
    {129, MOX_Init10DtoNDTetraIntrpHQ, MOX_10DtoNDTetraInterpHQ, MOX_Kill10DtoNDTetraIntrpHQ},
};

// Axes can differ from three inputs on.
constexpr unsigned kFewestAxes = 3;

// Indexed by the input count minus kFewestAxes, not by memberFor: three inputs at 0, ten at 7. The
// ids repeat those of kSimplex for the same input counts, so an id alone does not tell which of
// the two forms is in a slot.
constexpr Operator<IntrpCrvParams> kPerAxisSimplex[] = {
    {48, MOX_Init3DtoNDTetraIntrpCrv, MOX_3DtoNDTetraInterpCrv, MOX_Kill3DtoNDTetraIntrpCrv},
    {107, MOX_Init4DtoNDTetraIntrpCrv, MOX_4DtoNDTetraInterpCrv, MOX_Kill4DtoNDTetraIntrpCrv},
    {113, MOX_Init5DtoNDTetraIntrpCrv, MOX_5DtoNDTetraInterpCrv, MOX_Kill5DtoNDTetraIntrpCrv},
    {116, MOX_Init6DtoNDTetraIntrpCrv, MOX_6DtoNDTetraInterpCrv, MOX_Kill6DtoNDTetraIntrpCrv},
    {119, MOX_Init7DtoNDTetraIntrpCrv, MOX_7DtoNDTetraInterpCrv, MOX_Kill7DtoNDTetraIntrpCrv},
    {122, MOX_Init8DtoNDTetraIntrpCrv, MOX_8DtoNDTetraInterpCrv, MOX_Kill8DtoNDTetraIntrpCrv},
    {125, MOX_Init9DtoNDTetraIntrpCrv, MOX_9DtoNDTetraInterpCrv, MOX_Kill9DtoNDTetraIntrpCrv},
    {128, MOX_Init10DtoNDTetraIntrpCrv, MOX_10DtoNDTetraInterpCrv, MOX_Kill10DtoNDTetraIntrpCrv},
};

// Same indexing as kPerAxisSimplex. For three and four inputs the ids equal those of kWordSimplex;
// from five on they are different, 149 here against 114 there, and createIntrp16PrecModel relies
// on this table for them.
constexpr Operator<IntrpCrvHQParams> kPerAxisWordSimplex[] = {
    {104, MOX_Init3DtoNDTetraIntrpCrvHQ, MOX_3DtoNDTetraInterpCrvHQ, MOX_Kill3DtoNDTetraIntrpCrvHQ},
    {109, MOX_Init4DtoNDTetraIntrpCrvHQ, MOX_4DtoNDTetraInterpCrvHQ, MOX_Kill4DtoNDTetraIntrpCrvHQ},
    {149, MOX_Init5DtoNDTetraIntrpCrvHQ, MOX_5DtoNDTetraInterpCrvHQ, MOX_Kill5DtoNDTetraIntrpCrvHQ},
    {150, MOX_Init6DtoNDTetraIntrpCrvHQ, MOX_6DtoNDTetraInterpCrvHQ, MOX_Kill6DtoNDTetraIntrpCrvHQ},
    {151, MOX_Init7DtoNDTetraIntrpCrvHQ, MOX_7DtoNDTetraInterpCrvHQ, MOX_Kill7DtoNDTetraIntrpCrvHQ},
    {152, MOX_Init8DtoNDTetraIntrpCrvHQ, MOX_8DtoNDTetraInterpCrvHQ, MOX_Kill8DtoNDTetraIntrpCrvHQ},
    {153, MOX_Init9DtoNDTetraIntrpCrvHQ, MOX_9DtoNDTetraInterpCrvHQ, MOX_Kill9DtoNDTetraIntrpCrvHQ},
    {154, MOX_Init10DtoNDTetraIntrpCrvHQ, MOX_10DtoNDTetraInterpCrvHQ, MOX_Kill10DtoNDTetraIntrpCrvHQ},
};

constexpr Operator<PyrIntrpParams> kPyramid = {31, MOX_Init3DtoNDPyrIntrp, MOX_3DtoNDPyrInterp,
                                               MOX_Kill3DtoNDPyrIntrp};
constexpr Operator<PyrIntrpParams> kCompactPyramid = {32, MOX_Init3DtoNDPyrIntrpComp, MOX_3DtoNDPyrInterpComp,
                                                      MOX_Kill3DtoNDPyrIntrpComp};
constexpr Operator<IntrpHQParams> kWordPyramid = {103, MOX_Init3DtoNDPyrIntrpHQ, MOX_3DtoNDPyrInterpHQ,
                                                  MOX_Kill3DtoNDPyrIntrpHQ};
constexpr Operator<FloatTriIntrpParams> kFloat3D = {7, MOX_InitFloat3DtoNDTriIntrp, MOX_Float3DtoNDTriInterp,
                                                    MOX_KillFloat3DtoNDTriIntrp};
constexpr Operator<FloatTriIntrpParams> kFloat4D = {6, MOX_InitFloat4DtoNDTriIntrp, MOX_Float4DtoNDTriInterp,
                                                    MOX_KillFloat4DtoNDTriIntrp};

// An input count without a member goes to the three-input one, whose Init refuses it.
template <typename Params>
Operator<Params> byInputs(const Operator<Params> (&family)[kFamilySize], unsigned inputs) {
    // For 2 inputs memberFor alone would give index 0, the one-input member. Only the choice of
    // operator is changed here: the parameters keep the real count, which lets Init see the
    // mismatch.
    return family[memberFor(hasMember(inputs) ? inputs : 3)];
}

// Guards the subtraction of kFewestAxes and the end of the per-axis families, so it has to hold
// before either of them is indexed.
bool hasAxes(const GridEntry& grid) {
    return grid.inputs >= kFewestAxes && grid.inputs <= MOX_MAX_CHANNELS;
}

bool axesDiffer(const GridEntry& grid) {
    // Counts the axes that match the first one: points of 17, 17 and 33 give 2 against 3 inputs,
    // so the axes differ. hasAxes comes first to keep the scan within the supported input counts;
    // grids of one or two inputs therefore count as uniform whatever their points are.
    return hasAxes(grid) && std::count(grid.points, grid.points + grid.inputs, grid.points[0]) != grid.inputs;
}

bool suitsPyramid(const GridEntry& grid) {
    return grid.inputs == 2 || grid.inputs == 3;
}

EngineError fillPyramid(const Slot& slot, GridEntry& grid) {
    if (!suitsPyramid(grid)) return MOX_ERR_NOT_SUPPORTED;
    // The bits that number the cells along the first axis: 17 points make 16 cells and give 4, 2
    // points make one cell and give 0, and 16 points make 15 cells and round down to 3. Fewer than
    // 2 points are set apart because bit_width(0) - 1 would fall below zero and 0 - 1u would wrap.
    const uint32_t cellBits = grid.points[0] < 2 ? 0 : std::bit_width(grid.points[0] - 1u) - 1;
    auto* nodes = static_cast<uint8_t*>(grid.grid);
    auto* centers = static_cast<uint8_t*>(grid.centers);
    const PyrIntrpParams params = {grid.inputs, kNormalBits, grid.outputs, kNormalBits,
                                   cellBits,    cellBits,    nodes,        centers};
    // Floats are refused at this step, since createIntrpModel has only checked that the slot is
    // free. Nodes and centers are handed over together: success clears both pointers in the entry,
    // failure leaves both.
    return slot.fillForCodes(slot.flags & XFORM_COMPOSE ? kCompactPyramid : kPyramid, &params, grid.grid,
                             grid.centers);
}

EngineError fillFloatGrid(const Slot& slot, GridEntry& grid) {
    // One input, or more than kNarrowSlots on either side, has no floating-point operator in this
    // set.
    const bool narrow = grid.inputs != 1 && grid.inputs <= kNarrowSlots && grid.outputs <= kNarrowSlots;
    if (!narrow || (slot.flags & XFORM_COMPOSE)) return MOX_ERR_NOT_SUPPORTED;
    // One point count stands for all axes. That holds for three and four inputs because
    // createIntrpModel has already sent grids with differing axes to the per-axis factory.
    const FloatTriIntrpParams params = {static_cast<uint8_t*>(grid.grid), grid.points[0], grid.outputs};
    return slot.fill(grid.inputs == 4 ? kFloat4D : kFloat3D, &params, grid.grid);
}

EngineError fillSimplex(const Slot& slot, GridEntry& grid) {
    const bool compact = slot.flags & XFORM_COMPOSE;
    // The three-input compact member shares its Init with the plain family, and like the plain
    // members it gets 0 here; the other compact members get kNarrowSlots.
    const uint16_t layoutHint = compact && grid.inputs != 3 ? kNarrowSlots : 0;
    auto* nodes = static_cast<uint8_t*>(grid.grid);
    const IntrpParams params = {grid.inputs, kNormalBits,    grid.outputs, layoutHint,
                                kNormalBits, grid.points[0], nodes};
    return slot.fill(byInputs(compact ? kCompactSimplex : kSimplex, grid.inputs), &params, grid.grid);
}

// Serves the simplex and pyramid operators alike; for a simplex the centers are null, as its
// callers have tested.
IntrpHQParams wordParams(const GridEntry& grid) {
    auto* nodes = static_cast<uint16_t*>(grid.grid);
    auto* centers = static_cast<uint16_t*>(grid.centers);
    return {grid.inputs, grid.inBits, grid.outputs, grid.outBits, grid.points[0], nodes, centers};
}

template <typename Params, size_t kMembers>
EngineError fillPerAxis(const Slot& slot, const Operator<Params> (&family)[kMembers], GridEntry& grid,
                        uint16_t inBits, uint16_t outBits) {
    // Tested ahead of the slot, so a grid with centers or a request for floats is reported as
    // unsupported even when the transform is full.
    if (grid.centers || slot.wantsFloats()) return MOX_ERR_NOT_SUPPORTED;
    TRY(slot.checkFree());
    if (!hasAxes(grid)) return MOX_ERR_NOT_SUPPORTED;
    // The pointer type comes from the record itself, which lets one template serve both families.
    auto* nodes = static_cast<decltype(Params::grid)>(grid.grid);
    Params params = {grid.inputs, inBits, grid.outputs, outBits, {}, nodes};
    // The whole array is copied, not just the first grid.inputs elements, so gridPoints must be at
    // least as long as grid.points.
    std::ranges::copy(grid.points, params.gridPoints);
    // Three inputs give index 0 and ten give 7. Without the hasAxes test above, 2 inputs would
    // wrap to a huge index.
    return slot.fill(family[grid.inputs - kFewestAxes], &params, grid.grid);
}

}  // namespace
}  // namespace zoepcm

using namespace zoepcm;

EngineError createIntrpModel(EngineContext* context, void* block, uint32_t* slot, Xform* xform,
                             XformFlags flags) {
    // The slot check would find this too, but only after the block has been read and perhaps
    // passed on; here a missing context is reported first.
    if (!context) return MOX_ERR_NO_CONTEXT;
    auto& grid = *static_cast<GridEntry*>(block);
    // Uniform operators take a single point count, so a grid such as 17, 17, 33 cannot stay on
    // this path. The per-axis factory then applies its own limits: no centers, no floats and no
    // XFORM_COMPOSE.
    if (axesDiffer(grid)) return createIntrpCrvModel(context, block, slot, xform, flags);
    const Slot place = {context, slot, xform, flags};
    TRY(place.checkFree());
    // Centers decide before the number format does, so a floating-point request with centers ends
    // in fillPyramid and is refused there instead of reaching fillFloatGrid.
    if (grid.centers) return fillPyramid(place, grid);
    return place.wantsFloats() ? fillFloatGrid(place, grid) : fillSimplex(place, grid);
}

EngineError createIntrpCrvModel(EngineContext* context, void* block, uint32_t* slot, Xform* xform,
                                XformFlags flags) {
    if (!context) return MOX_ERR_NO_CONTEXT;
    // The per-axis families have no compact members to choose.
    if (flags & XFORM_COMPOSE) return MOX_ERR_NOT_SUPPORTED;
    auto& grid = *static_cast<GridEntry*>(block);
    // Both widths are fixed at kNormalBits; the widths in the entry are not consulted, unlike in
    // createIntrpCrvHQModel. Uniform axes are accepted too when this factory is called directly.
    return fillPerAxis({context, slot, xform, flags}, kPerAxisSimplex, grid, kNormalBits, kNormalBits);
}

EngineError createIntrp16PrecModel(EngineContext* context, void* block, uint32_t* slot, Xform* xform,
                                   XformFlags flags) {
    if (!context) return MOX_ERR_NO_CONTEXT;
    auto& grid = *static_cast<GridEntry*>(block);
    if (axesDiffer(grid)) return createIntrpCrvHQModel(context, block, slot, xform, flags);
    const Slot place = {context, slot, xform, flags};
    TRY(place.checkFreeForCodes());
    // Grids with centers are turned away here, while createIntrpHQModel has a pyramid for them.
    if (grid.centers || (flags & XFORM_COMPOSE)) return MOX_ERR_NOT_SUPPORTED;

    // On this path the operators bear the ids of their per-axis forms.
    Operator<IntrpHQParams> oper = byInputs(kWordSimplex, grid.inputs);
    // Only the id changes; Init, run and Kill stay those of the uniform operator. With 5 inputs
    // 114 becomes 149, with 3 inputs 104 stays 104. hasAxes keeps one input, and counts without a
    // member, from indexing the per-axis table.
    if (hasAxes(grid)) oper.id = kPerAxisWordSimplex[grid.inputs - kFewestAxes].id;
    const IntrpHQParams params = wordParams(grid);
    return place.fill(oper, &params, grid.grid);
}

EngineError createIntrpHQModel(EngineContext* context, void* block, uint32_t* slot, Xform* xform,
                               XformFlags flags) {
    if (!context) return MOX_ERR_NO_CONTEXT;
    auto& grid = *static_cast<GridEntry*>(block);
    if (axesDiffer(grid)) return createIntrpCrvHQModel(context, block, slot, xform, flags);
    if (flags & XFORM_FLOAT) return MOX_ERR_NOT_SUPPORTED;
    const Slot place = {context, slot, xform, flags};
    TRY(place.checkFree());
    const IntrpHQParams params = wordParams(grid);
    if (!grid.centers) return place.fill(byInputs(kWordSimplex, grid.inputs), &params, grid.grid);
    // On success the pyramid takes over both arrays. Other input counts are refused before Init,
    // so the entry keeps its pointers.
    return suitsPyramid(grid) ? place.fill(kWordPyramid, &params, grid.grid, grid.centers)
                              : MOX_ERR_NOT_SUPPORTED;
}

EngineError createIntrpCrvHQModel(EngineContext* context, void* block, uint32_t* slot, Xform* xform,
                                  XformFlags flags) {
    if (!context) return MOX_ERR_NO_CONTEXT;
    auto& grid = *static_cast<GridEntry*>(block);
    // The widths come from the entry, so input and output may differ in precision.
    return fillPerAxis({context, slot, xform, flags}, kPerAxisWordSimplex, grid, grid.inBits, grid.outBits);
}
