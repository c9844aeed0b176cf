// Folding: a chain is sampled on a grid and replaced by the one operator that interpolates in it.
#include "engine/transform_builder/sampling/folding.h"

#include <zoepcm/lowlevel/interpolation.h>
#include <zoepcm/lowlevel/sampling.h>

#include <algorithm>
#include <tuple>

#include "engine/core/pixel.h"
#include "engine/transform_builder/factories/slot.h"
#include "engine/transform_builder/sampling/sampler.h"

namespace zoepcm {
namespace {

constexpr Operator<DraftRGB2CMYParams> kDraft = {21, MOX_InitDraftRGB2CMY, MOX_DraftRGB2CMY,
                                                 MOX_KillDraftRGB2CMY};

EngineError fillFirstSlot(ModelFactory* factory, EngineContext* context, Xform* xform, GridEntry entry,
                          uint16_t points, XformFlags flags) {
    // The callers leave the points empty, and each axis gets the same count here. Slot 0 is free
    // after a fold because the transform was emptied; whoever calls the generators directly has to
    // see to that.
    std::ranges::fill(entry.points, points);
    uint32_t slot = 0;
    return factory(context, &entry, &slot, xform, flags);
}

// `install(table, points)` puts the new operator in the emptied transform.
template <typename Sample>
EngineError fold(EngineContext* context, Xform& xform, bool threeInputs, XformFlags flags, unsigned inBits,
                 auto install) {
    // For a draft the three-input request is dropped before the grid size is chosen.
    const uint16_t points = samplePoints(xform.inChannels, threeInputs && !(flags & XFORM_DRAFT), flags);
    // Sampling runs the chain itself, so it has to finish before the operators are disposed, and
    // they have to go before the new one takes the first slot.
    TRY_ASSIGN(Block<Sample> table, sampleGrid<Sample>(context, xform, nodeAxis(points, inBits)));
    disposeXformOper(context, &xform);
    TRY(install(table.data(), points));
    // The operator has the table from here on. Released any earlier, the table would no longer be
    // held by the block if install failed.
    std::ignore = table.release();
    xform.flags = flags;
    xform.composing = 0;
    return MOX_OK;
}

EngineError checkFold(const EngineContext* context, Xform* const* xform) {
    if (!context) return MOX_ERR_NO_CONTEXT;
    return xform && *xform ? MOX_OK : MOX_ERR_MISSING_ARGUMENT;
}

}  // namespace
}  // namespace zoepcm

using namespace zoepcm;

EngineError genComposeOper(EngineContext* context, Xform* xform, uint8_t* grid, uint8_t* centers,
                           uint16_t inputs, uint16_t outputs, XformFlags flags, uint16_t points) {
    // The initializer goes by position, so it must follow the order of GridEntry's members. The
    // sizeof gives the bytes per sample: 1 here, 2 in genComposeOperHQ.
    const GridEntry entry = {grid,        centers,     {},           inputs,        outputs,
                             kNormalBits, kNormalBits, sizeof *grid, MOX_GRID_PLAIN};
    return fillFirstSlot(createIntrpModel, context, xform, entry, points, flags);
}

// The two precisions may differ, and inBits must be the one that the nodes of the grid were spaced
// for.
EngineError genComposeOperHQ(EngineContext* context, Xform* xform, uint16_t* grid, uint16_t* centers,
                             uint16_t inputs, uint16_t outputs, XformFlags flags, uint16_t points,
                             uint16_t inBits, uint16_t outBits) {
    const GridEntry entry = {grid,   centers, {},           inputs,        outputs,
                             inBits, outBits, sizeof *grid, MOX_GRID_PLAIN};
    return fillFirstSlot(createIntrpHQModel, context, xform, entry, points, flags);
}

EngineError genDraftOper(EngineContext* context, Xform* xform, uint8_t* grid) {
    TRY(checkFold(context, &xform));
    // Refused before anything in the transform is touched.
    if (!suitsDraft(xform->inSpace, xform->outSpace)) return MOX_ERR_NOT_SUPPORTED;
    const uint16_t sameSpace = xform->inSpace == xform->outSpace ? 1 : UINT16_MAX;
    // The point count is fixed, so the grid passed in must have been sampled with
    // MOX_DRAFT_GRID_POINTS on each axis. The count that fold worked out is not handed on to here.
    const DraftRGB2CMYParams params = {grid, MOX_DRAFT_GRID_POINTS, sameSpace};
    uint32_t slot = 0;
    return Slot{context, &slot, xform}.fill(kDraft, &params);
}

EngineError createComposeOperation(EngineContext* context, Xform** xform, uint32_t threeInputs,
                                   XformFlags flags) {
    TRY(checkFold(context, xform));
    Xform& chain = **xform;
    // The lambda runs after the old operators are gone and still reads the channel counts from the
    // chain, as the draft reads its spaces, so disposeXformOper must leave those fields alone.
    return fold<uint8_t>(context, chain, threeInputs, flags, kNormalBits,
                         [&](uint8_t* grid, uint16_t points) {
                             if (flags & XFORM_DRAFT) return genDraftOper(context, &chain, grid);
                             return genComposeOper(context, &chain, grid, nullptr, chain.inChannels,
                                                   chain.outChannels, flags, points);
                         });
}

EngineError createComposeOperationHQ(EngineContext* context, Xform** xform, uint32_t threeInputs,
                                     XformFlags flags) {
    TRY(checkFold(context, xform));
    Xform& chain = **xform;
    // One value serves both the node axis and the new operator, so that codes are looked up on the
    // same scale on which the chain was sampled.
    const uint16_t inBits = codeBits(chain.inSpace, flags);
    return fold<uint16_t>(context, chain, threeInputs, flags, inBits, [&](uint16_t* grid, uint16_t points) {
        // There is no draft table of 16-bit samples. The chain is gone by now, as after any failed fold.
        if (flags & XFORM_DRAFT) return MOX_ERR_NOT_SUPPORTED;
        return genComposeOperHQ(context, &chain, grid, nullptr, chain.inChannels, chain.outChannels, flags,
                                points, inBits, codeBits(chain.outSpace, flags));
    });
}
