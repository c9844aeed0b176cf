// Describing and releasing a transform.
#include <zoepcm/lowlevel/xform.h>

#include <algorithm>

#include "engine/core/memory.h"

// Maps a colour space to its channel count, copies a transform's description into a 64-byte
// record, and tears a transform down. Teardown hands each operator state to the kill function
// stored in the same slot, first for the nested transform in kXform, then for the outer one, and
// frees the outer record last. The entries without a context argument pass mox_GlobalContext to
// those that take one.
static_assert(sizeof(XformInfo) == 64);

namespace zoepcm {
namespace {

// Visits all MOX_MAX_OPERATORS slots and does not trust operCount, so a state beyond the count is
// killed too. Each state pointer is nulled before its kill runs, so a second pass finds nothing to
// kill.
void killOperators(EngineContext* context, Xform& xform) {
    for (int slot = 0; slot < MOX_MAX_OPERATORS; ++slot) {
        if (void* state = std::exchange(xform.state[slot], nullptr)) xform.kill[slot](context, state);
    }
    xform.operCount = 0;
}

}  // namespace
}  // namespace zoepcm

using namespace zoepcm;

uint16_t computNumComps(ICSignature space) {
    switch (space) {
    case IC_SPACE_GRAY:
    case IC_SPACE_GAMUT: return 1;
    case IC_SPACE_RGB:
    case IC_SPACE_CMY:
    case IC_SPACE_XYZ:
    case IC_SPACE_LAB:
    case IC_SPACE_LUV:
    case IC_SPACE_YCBCR:
    case IC_SPACE_YXY:
    case IC_SPACE_HSV:
    case IC_SPACE_HLS:
    case IC_SPACE_CRGB: return 3;
    case IC_SPACE_CMYK: return 4;
    case IC_SPACE_5CLR: return 5;
    case IC_SPACE_6CLR: return 6;
    case IC_SPACE_7CLR: return 7;
    case IC_SPACE_8CLR: return 8;
    case IC_SPACE_9CLR: return 9;
    case IC_SPACE_10CLR: return 10;
    // emptyXform turns this answer into MOX_ERR_UNKNOWN_SPACE.
    default: return MOX_UNKNOWN_CHANNELS;
    }
}

// Empties the transform but leaves its record to the caller; MOX_DisposeXform frees that.
EngineError disposeXformOper(EngineContext* context, Xform* xform) {
    if (!context || !xform) return MOX_OK;
    // The nested states go before their record, which holds the kill pointers.
    if (xform->kXform) killOperators(context, *xform->kXform);
    dispose(context, xform->kXform);
    killOperators(context, *xform);
    return MOX_OK;
}

EngineError MOX_DisposeXform(EngineContext* context, Xform* xform) {
    if (!xform) return MOX_OK;
    if (!context) return MOX_ERR_NO_CONTEXT;
    disposeXformOper(context, xform);
    dispose(context, xform);
    return MOX_OK;
}

EngineError MOX_GetXformInfo(EngineContext* context, const Xform* xform, XformInfo* info) {
    if (!context) return MOX_ERR_NO_CONTEXT;
    if (!xform) return MOX_ERR_NO_XFORM;
    if (!info) return MOX_ERR_PARAMETER;
    *info = {.isMatch = xform->isMatch,
             .inChannels = xform->inChannels,
             .outChannels = xform->outChannels,
             .inSpace = xform->inSpace,
             .outSpace = xform->outSpace,
             .flags = xform->flags,
             .hasCache = xform->cache ? UINT32_MAX : 0,
             .reserved = {}};
    // Must follow the assignment above, which zeroes the reserved words.
    std::ranges::fill(info->reserved, UINT32_MAX);
    return MOX_OK;
}

EngineError MOXDisposeXform(Xform* xform) {
    return MOX_DisposeXform(mox_GlobalContext, xform);
}

EngineError MOXGetXformInfo(const Xform* xform, XformInfo* info) {
    return MOX_GetXformInfo(mox_GlobalContext, xform, info);
}
