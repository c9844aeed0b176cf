// The life of an engine context, and the process-wide one.
#include <zoepcm/context.h>
#include <zoepcm/lowlevel/system.h>

#include <algorithm>
#include <cstring>

#include "engine/core/memory.h"

// Clients share these records with the engine as raw memory, so a changed size or offset must stop
// the build.
static_assert(sizeof(EngineInfo) == 116);
static_assert(sizeof(ProfileDescriptor) == 352);
static_assert(offsetof(ProfileDescriptor, location) == 16 &&
              offsetof(ProfileDescriptor, clientVersion) == 272);
static_assert(sizeof(EngineCallbacks) == 12 * sizeof(void*));

namespace zoepcm {
namespace {

constexpr char kEngineName[] = "MOXEN";

// Each missing callback is filled in by itself. A client that brings its own alloc must therefore
// bring the matching free and realloc, or its blocks go to the system's.
EngineCallbacks withDefaults(EngineCallbacks callbacks) {
    if (!callbacks.alloc) callbacks.alloc = moxSystem_ALLOC_HANDLE;
    if (!callbacks.realloc) callbacks.realloc = moxSystem_REALLOC_HANDLE;
    if (!callbacks.free) callbacks.free = moxSystem_FREE_HANDLE;
    if (!callbacks.open) callbacks.open = moxSystem_FOPEN;
    if (!callbacks.close) callbacks.close = moxSystem_FCLOSE;
    if (!callbacks.remove) callbacks.remove = moxSystem_FREMOVE;
    if (!callbacks.read) callbacks.read = moxSystem_FREAD;
    if (!callbacks.write) callbacks.write = moxSystem_FWRITE;
    if (!callbacks.seek) callbacks.seek = moxSystem_FSEEK;
    if (!callbacks.tell) callbacks.tell = moxSystem_FTELL;
    return callbacks;
}

}  // namespace
}  // namespace zoepcm

using namespace zoepcm;

EngineError MOX_Initialize(const uint32_t* version, const EngineCallbacks* callbacks,
                           EngineContext** context) {
    // A client newer than the engine is refused before anything is written; an equal or older
    // version passes.
    if (version && *version > MOX_ENGINE_VERSION) return MOX_ERR_CLIENT_VERSION;
    if (!context) return MOX_ERR_PARAMETER;
    *context = nullptr;
    if (!version) return MOX_ERR_PARAMETER;

    // The local context lends its callbacks to allocate the copy that the caller receives, so the
    // context lives in the client's own memory.
    const EngineContext fresh{.callbacks = withDefaults(callbacks ? *callbacks : EngineCallbacks{}),
                              .templateCounter = 0,
                              .reservedA = -1,
                              .reservedB = 0};
    *context = create<EngineContext>(&fresh, fresh).release();
    return *context ? MOX_OK : MOX_ERR_NO_MEMORY;
}

EngineError MOX_Terminate(EngineContext* context) {
    if (!context) return MOX_ERR_NO_CONTEXT;
    // The deleter copies the free callback out of the context before destroying it. Only the local
    // pointer is cleared; the caller's still holds the old address.
    dispose(context, context);
    return MOX_OK;
}

EngineError MOX_GetMOXENInfo(EngineContext* context, EngineInfo* info) {
    if (!context) return MOX_ERR_NO_CONTEXT;
    if (!info) return MOX_ERR_PARAMETER;
    info->version = MOX_ENGINE_VERSION;
    // The size includes the terminator, so 6 bytes are written and the rest of the field is left
    // alone.
    std::memcpy(info->name, kEngineName, sizeof kEngineName);
    std::ranges::fill(info->reserved, -1);
    return MOX_OK;
}

EngineContext* mox_GlobalContext = nullptr;

EngineError MOXInitialize(const uint32_t* version) {
    // A second start is refused and the running context is kept. After a failed start the pointer
    // is still null, so another attempt is possible.
    if (mox_GlobalContext) return MOX_ERR_NO_CONTEXT;
    return MOX_Initialize(version, nullptr, &mox_GlobalContext);
}

EngineError MOXTerminate() {
    // The pointer is cleared before the context goes, so a second call passes null and gets
    // MOX_ERR_NO_CONTEXT.
    return MOX_Terminate(std::exchange(mox_GlobalContext, nullptr));
}

EngineError MOXGetMOXENInfo(EngineInfo* info) {
    return MOX_GetMOXENInfo(mox_GlobalContext, info);
}
