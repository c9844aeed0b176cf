/* The engine context: the memory and file callbacks under which all profiles and transforms live.
 *
 * Each engine call comes in two forms. MOX_Name takes a context first and answers MOX_ERR_NO_CONTEXT for a
 * null one; MOXName does the same work on the process-wide context that MOXInitialize makes. A few look at
 * another argument first: MOX_DisposeXform answers MOX_OK for a null transform, MOX_CheckColors and the four
 * pixel-map calls MOX_ERR_NO_XFORM for a null transform, and MOX_GetTagText MOX_ERR_PARAMETER for a null
 * code; MOX_XformToProfile and the three calls on the system profile descriptor answer MOX_ERR_NOT_SUPPORTED
 * whatever they are given. */
#ifndef ZOEPCM_CONTEXT_H
#define ZOEPCM_CONTEXT_H

#include <zoepcm/descriptor.h>
#include <zoepcm/errors.h>

ZOEPCM_BEGIN_DECLS

#define MOX_ENGINE_VERSION 0x02020000u

typedef struct EngineContext EngineContext;

/* Memory callbacks, with the meanings of malloc, realloc and free. */
typedef void* (*AllocCallback)(UserWord user, uint32_t size);
typedef void* (*ReallocCallback)(UserWord user, void* block, uint32_t size);
typedef void (*FreeCallback)(UserWord user, void* block);

/* File callbacks, with the meanings and results of fopen, fclose, remove, fread, fwrite, fseek and ftell.
 * `file` is whatever the open callback returned. */
typedef void* (*OpenCallback)(EngineContext* context, UserWord user, const ProfileDescriptor* descriptor,
                              const char* mode);
typedef int32_t (*CloseCallback)(EngineContext* context, UserWord user, void* file);
typedef int32_t (*RemoveCallback)(EngineContext* context, UserWord user, const ProfileDescriptor* descriptor);
typedef uint32_t (*ReadCallback)(EngineContext* context, UserWord user, void* buffer, uint32_t itemSize,
                                 uint32_t itemCount, void* file);
typedef uint32_t (*WriteCallback)(EngineContext* context, UserWord user, const void* buffer,
                                  uint32_t itemSize, uint32_t itemCount, void* file);
typedef int32_t (*SeekCallback)(EngineContext* context, UserWord user, void* file, int32_t offset,
                                int32_t origin);
typedef int32_t (*TellCallback)(EngineContext* context, UserWord user, void* file);

/* A null slot takes its default: the standard heap, or standard streams. */
typedef struct EngineCallbacks {
    UserWord memoryUser;
    AllocCallback alloc;
    ReallocCallback realloc;
    FreeCallback free;
    UserWord fileUser;
    OpenCallback open;
    CloseCallback close;
    RemoveCallback remove;
    ReadCallback read;
    WriteCallback write;
    SeekCallback seek;
    TellCallback tell;
} EngineCallbacks;

/* Threads may share a context if its callbacks allow it, except while making template profiles. */
struct EngineContext {
    EngineCallbacks callbacks; /* no slot is null */
    uint16_t templateCounter;  /* numbers the names of template profiles */
    int32_t reservedA;
    uint32_t reservedB;
};

typedef struct EngineInfo {
    uint32_t version;
    char name[32];
    int32_t reserved[20];
} EngineInfo;

/* Hears how much of a long call remains, in percent. A nonzero answer cancels the call. */
typedef uint32_t (*ProgressCallback)(uint32_t value, UserWord user);

/* Makes a context for a caller written for engine version *version. `callbacks` may be null.
 * Errors: MOX_ERR_CLIENT_VERSION for a version above MOX_ENGINE_VERSION, MOX_ERR_PARAMETER for a null
 * `version` or `context`, MOX_ERR_NO_MEMORY. */
ZOEPCM_API EngineError MOX_Initialize(const uint32_t* version, const EngineCallbacks* callbacks,
                                      EngineContext** context);

/* Frees the context and nothing else: close its profiles and dispose of its transforms first. */
ZOEPCM_API EngineError MOX_Terminate(EngineContext* context);

/* Reports the engine's version and name; MOX_ERR_PARAMETER for a null record. The bytes of `name` after its
 * terminator are left as they were. */
ZOEPCM_API EngineError MOX_GetMOXENInfo(EngineContext* context, EngineInfo* info);

/* The process-wide context, null until MOXInitialize. No lock guards it. */
extern ZOEPCM_API EngineContext* mox_GlobalContext;

/* Makes the process-wide context, with the default callbacks; MOX_ERR_NO_CONTEXT while there is one, and
 * otherwise the errors of MOX_Initialize. */
ZOEPCM_API EngineError MOXInitialize(const uint32_t* version);

/* Ends the process-wide context for everyone who uses it; MOX_ERR_NO_CONTEXT if there is none. */
ZOEPCM_API EngineError MOXTerminate(void);

ZOEPCM_API EngineError MOXGetMOXENInfo(EngineInfo* info);

ZOEPCM_END_DECLS

#endif
