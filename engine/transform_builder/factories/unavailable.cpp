// The factories of operators that the high-precision path does not have.
#include <zoepcm/lowlevel/factories.h>
#include <zoepcm/lowlevel/sampling.h>

// Refuses every request with MOX_ERR_NOT_SUPPORTED, so a caller learns at once that the operator
// cannot be built at high precision. The parameters are unnamed because none is read: the Xform,
// the data pointer and the counters stay as the caller left them, and nothing is allocated that
// would need freeing. The functions share no state and can be called in any order.
EngineError createRGB2HLSHQModel(EngineContext*, void*, uint32_t*, Xform*, XformFlags) {
    return MOX_ERR_NOT_SUPPORTED;
}

EngineError createHLS2CMYHQModel(EngineContext*, void*, uint32_t*, Xform*, XformFlags) {
    return MOX_ERR_NOT_SUPPORTED;
}

EngineError createCMY2HLSHQModel(EngineContext*, void*, uint32_t*, Xform*, XformFlags) {
    return MOX_ERR_NOT_SUPPORTED;
}

EngineError createHLS2RGBHQModel(EngineContext*, void*, uint32_t*, Xform*, XformFlags) {
    return MOX_ERR_NOT_SUPPORTED;
}

EngineError createMaskHQModel(EngineContext*, void*, uint32_t*, Xform*, XformFlags) {
    return MOX_ERR_NOT_SUPPORTED;
}

EngineError createBgUcrHQModel(EngineContext*, void*, uint32_t*, Xform*, XformFlags) {
    return MOX_ERR_NOT_SUPPORTED;
}

EngineError createColorWarpHQModel(EngineContext*, void*, uint32_t*, Xform*, XformFlags) {
    return MOX_ERR_NOT_SUPPORTED;
}

EngineError createFCAMHQModel(EngineContext*, void*, uint32_t*, Xform*, XformFlags) {
    return MOX_ERR_NOT_SUPPORTED;
}

EngineError createICAMHQModel(EngineContext*, void*, uint32_t*, Xform*, XformFlags) {
    return MOX_ERR_NOT_SUPPORTED;
}

// Takes an output pointer in place of the factories' arguments. It is never written through, so
// its target holds no result after the call.
EngineError genDraftOperHQ(EngineContext*, Xform*, uint16_t*) {
    return MOX_ERR_NOT_SUPPORTED;
}
