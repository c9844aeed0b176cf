// Turns the entries of a prepared list into the operators of a transform.
#include "engine/transform_builder/assembly.h"

#include <zoepcm/lowlevel/factories.h>
#include <zoepcm/lowlevel/mapping.h>
#include <zoepcm/lowlevel/sampling.h>
#include <zoepcm/lowlevel/tables.h>

#include <algorithm>

#include "engine/transform_builder/factories/removal.h"

namespace zoepcm {
namespace {

// Builds an Xform from a prepared list: each active entry's kind is looked up in kModels, the
// factory for the wanted precision is called, and the costs are summed. A chain that costs more
// than kCostOfShortChain is then folded if the caller's flags ask for it. An owner holds the
// transform from its allocation until success, so a failure at any step also disposes of the
// operators made before it. The two exported entries share this path and differ only in the
// precision that they serve.
template <LabHQFactory* kFactory>
EngineError ignoringFlags(EngineContext* context, void* block, uint32_t* slot, Xform* xform, XformFlags) {
    // These factories take no flags, so the wrapper gives them the signature that the table's
    // column needs.
    return kFactory(context, block, slot, xform);
}

// A removal's block does not say which removal it is.
template <uint32_t kKind>
EngineError removalOfKind(EngineContext* context, void* block, uint32_t* slot, Xform* xform,
                          XformFlags flags) {
    return createRemovalModel(kKind, context, block, slot, xform, flags);
}

// A null highPrecision means that the kind cannot be built with XFORM_HQ; appendOperator then
// answers MOX_ERR_NOT_SUPPORTED.
struct Model {
    uint32_t kind;
    uint32_t cost;  // a rough measure of the time for one pixel
    ModelFactory* normal;
    ModelFactory* highPrecision;
};

// The search by kind takes the first match, so a second row for the same kind would never be used.
// The costs decide about folding: curves, grid and curves again add up to 1 + 3 + 1 = 5.
constexpr Model kModels[] = {
    {MOX_ENTRY_MATRIX, 2, createMtrx16Model, createMtrx16Model},
    {MOX_ENTRY_MATRIX_GAMUT, 2, createMtrx16GamutModel, createMtrx16GamutModel},
    {MOX_ENTRY_MATRIX_ALT, 2, createMtrx16Model, nullptr},
    {MOX_ENTRY_MATRIX_GAMUT_ALT, 2, createMtrx16GamutModel, nullptr},
    {MOX_ENTRY_MASK_PRODUCT, 5, createMaskModel, nullptr},
    {MOX_ENTRY_MASK_MINIMUM, 5, createMaskModel, nullptr},

    {MOX_ENTRY_GRID, 3, createIntrpModel, createIntrpHQModel},
    {MOX_ENTRY_GRID_PREC, 3, createIntrp16PrecModel, createIntrpHQModel},

    {MOX_ENTRY_GAMMA, 1, createGammaModel, createGammaModel},
    {MOX_ENTRY_CURVES, 1, createUpdtModel, createUpdtModel},
    {MOX_ENTRY_CURVES_PREC, 1, createUpdt16PrecModel, createUpdtModel},
    {MOX_ENTRY_FUDGE, 1, createFUDGEModel, createFUDGEModel},

    {MOX_ENTRY_XYZ_TO_LAB, 2, createXYZ2LabModel, ignoringFlags<createXYZ2LabHQModel>},
    {MOX_ENTRY_LAB_TO_XYZ, 2, createLab2XYZModel, ignoringFlags<createLab2XYZHQModel>},
    {MOX_ENTRY_RELATIVE_TO_LAB, 2, createXnYnZn2LabModel, ignoringFlags<createXnYnZn2LabHQModel>},
    {MOX_ENTRY_LAB_TO_RELATIVE, 2, createLab2XnYnZnModel, ignoringFlags<createLab2XnYnZnHQModel>},
    {MOX_ENTRY_GRAY, 2, createGrayModel, createGrayModel},

    {MOX_ENTRY_RGB_TO_HLS, 2, createRGB2HLSModel, nullptr},
    {MOX_ENTRY_CMY_TO_HLS, 2, createCMY2HLSModel, nullptr},
    {MOX_ENTRY_HLS_TO_RGB, 2, createHLS2RGBModel, nullptr},
    {MOX_ENTRY_HLS_TO_CMY, 2, createHLS2CMYModel, nullptr},
    {MOX_ENTRY_HUE_WARP, 1, createColorWarpModel, nullptr},

    {MOX_ENTRY_K_GENERATION, 1, createKGenModel, createKGenModel},
    {MOX_ENTRY_UCR_TABLES, 1, removalOfKind<MOX_ENTRY_UCR_TABLES>, nullptr},
    {MOX_ENTRY_UCR_BLACK, 1, removalOfKind<MOX_ENTRY_UCR_BLACK>, nullptr},
    {MOX_ENTRY_UCR_MINIMUM, 1, removalOfKind<MOX_ENTRY_UCR_MINIMUM>, nullptr},
    {MOX_ENTRY_BLACK, 2, createBlackModel, createBlackModel},

    {MOX_ENTRY_CAT, 2, createCATModel, createCATModel},
    {MOX_ENTRY_CAM, 2, createCAMModel, createCAMModel},
    {MOX_ENTRY_CAM02, 2, createCAM02Model, createCAM02Model},
    {MOX_ENTRY_CAM_FORWARD, 2, createFCAMModel, nullptr},
    {MOX_ENTRY_CAM_INVERSE, 2, createICAMModel, nullptr},
};

// Without the fold flags: until it is folded, the chain works on 16-bit slots.
Result<OwnedXform> emptyXform(EngineContext* context, const XformList& list, XformFlags flags) {
    // The record moves to an owner that kills the operator states as well; freeing the record
    // alone would lose the states that later steps put into it.
    OwnedXform xform(allocate<Xform>(context, 1).release(), DisposeXform(context));
    if (!xform) return MOX_ERR_NO_MEMORY;
    xform->flags = flags & ~kFoldFlags;
    // Only the FORCE word acts here; with any other word XFORM_FORCE_CAT stays as the flags gave
    // it.
    if (list.adaptationWord == MOX_ADAPTATION_FORCE) xform->flags |= XFORM_FORCE_CAT;
    xform->inSpace = list.inSpace;
    xform->outSpace = list.outSpace;
    xform->inChannels = computNumComps(list.inSpace);
    xform->outChannels = computNumComps(list.outSpace);
    // Testing the larger count covers both ends in one comparison, which relies on
    // MOX_UNKNOWN_CHANNELS being no smaller than any real count.
    if (std::max(xform->inChannels, xform->outChannels) == MOX_UNKNOWN_CHANNELS) return MOX_ERR_UNKNOWN_SPACE;
    xform->isMatch = list.lastRole != MOX_ROLE_GAMUT_CHECK;
    xform->in3 = xform->inChannels == 3;
    return xform;
}

EngineError appendOperator(EngineContext* context, XformListEntry& entry, Xform& xform) {
    const Model* model = std::ranges::find(kModels, entry.kind, &Model::kind);
    if (model == std::end(kModels)) return MOX_ERR_NOT_SUPPORTED;
    // The choice and the factory both use the transform's own flags, which lack the fold flags and
    // may have gained XFORM_FORCE_CAT, not the flags that the caller passed.
    ModelFactory* factory = xform.flags & XFORM_HQ ? model->highPrecision : model->normal;
    if (!factory) return MOX_ERR_NOT_SUPPORTED;
    // A local copy: what a factory writes to it is dropped, and the next entry starts again from
    // operCount.
    uint32_t slot = xform.operCount;
    TRY(factory(context, &entry.block, &slot, &xform, xform.flags));
    xform.cost += model->cost;
    return MOX_OK;
}

// Takes the caller's flags, since emptyXform removed the fold flags from the transform's. The
// folder gets the address of a local pointer, while the owner in assemble keeps the original one,
// so the record has to be folded in place.
EngineError fold(EngineContext* context, Xform* xform, XformFlags flags) {
    const auto folder = hasWordEnd(*xform) ? createComposeOperationHQ : createComposeOperation;
    return folder(context, &xform, xform->in3 ? MOX_ALL_ONES : 0, flags);
}

// `consumed` counts list positions, inactive ones included, and is kept up to date on failure: if
// entry 2 of 4 fails it stays 2, and after a full pass it is 4. It is 0 when the transform itself
// could not be set up.
Result<OwnedXform> assemble(EngineContext* context, XformList& list, XformFlags flags, uint32_t& consumed) {
    consumed = 0;
    TRY_ASSIGN(OwnedXform xform, emptyXform(context, list, flags));
    for (; consumed < std::min<uint32_t>(list.count, MOX_MAX_ENTRIES); ++consumed) {
        if (list.active[consumed]) TRY(appendOperator(context, list.entries[consumed], *xform));
    }
    // A chain that costs exactly kCostOfShortChain stays unfolded.
    if ((flags & kFoldFlags) && xform->cost > kCostOfShortChain) TRY(fold(context, xform.get(), flags));
    return xform;
}

// `path` is XFORM_HQ or 0.
EngineError assembleOnPath(XformFlags path, EngineContext* context, XformList* list, Xform** xform,
                           XformFlags flags, uint32_t* consumed) {
    // A call meant for the other precision leaves *xform and *consumed untouched, so a caller may
    // try both entries in turn without losing the first one's result. A null context skips this
    // test and is reported below.
    if (context && (flags & XFORM_HQ) != path) return MOX_OK;
    if (xform) *xform = nullptr;
    if (!context) return MOX_ERR_NO_CONTEXT;
    if (!list || !xform || !consumed) return MOX_ERR_MISSING_ARGUMENT;
    TRY_ASSIGN(OwnedXform assembled, assemble(context, *list, flags, *consumed));
    *xform = assembled.release();
    return MOX_OK;
}

}  // namespace

// Needs no path check, because appendOperator picks the precision from the flags.
Result<OwnedXform> assembleXform(EngineContext* context, XformList& list, XformFlags flags) {
    uint32_t consumed = 0;
    return assemble(context, list, flags, consumed);
}

}  // namespace zoepcm

using namespace zoepcm;

// With a context and XFORM_HQ set this answers MOX_OK without building anything, so MOX_OK alone
// does not prove that *xform was written.
EngineError createXformList(EngineContext* context, XformList* list, Xform** xform,
                            ProgressCallback /*progress*/, UserWord /*user*/, XformFlags flags,
                            uint32_t* consumed) {
    return assembleOnPath(0, context, list, xform, flags, consumed);
}

EngineError createXformListHQ(EngineContext* context, XformList* list, Xform** xform,
                              ProgressCallback /*progress*/, UserWord /*user*/, XformFlags flags,
                              uint32_t* consumed) {
    return assembleOnPath(XFORM_HQ, context, list, xform, flags, consumed);
}
