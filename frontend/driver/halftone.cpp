// The driver's entry points of halftoning.
#include <zoepcm/driver.h>

#include "frontend/halftone/handle.h"

HtHandle* zohtInitialize(const char* model, uint16_t planeFlags, uint16_t secondModuleWord,
                         uint16_t firstModuleWord, uint16_t methodFlags, int32_t xOrigin, int32_t count,
                         uint16_t pdl, const char* dataDirectory) {
    return zohtInitialize2(model, planeFlags, secondModuleWord, firstModuleWord, methodFlags, methodFlags,
                           methodFlags, xOrigin, count, pdl, dataDirectory);
}

HtHandle* zohtInitialize2(const char* model, uint16_t planeFlags, uint16_t secondModuleWord,
                          uint16_t firstModuleWord, uint16_t class0Flags, uint16_t class1Flags,
                          uint16_t class2Flags, int32_t xOrigin, int32_t count, uint16_t pdl,
                          const char* dataDirectory) {
    HtParams params{};
    params.planeFlags = planeFlags;
    params.firstModuleWord = firstModuleWord;
    params.secondModuleWord = secondModuleWord;
    params.classMethodFlags[0] = class0Flags;
    params.classMethodFlags[1] = class1Flags;
    params.classMethodFlags[2] = class2Flags;
    HtHandle* handle = HT_startExExt(&params, model, pdl, dataDirectory);
    if (HT_FuncInit(handle, xOrigin, 0, count, 0, 0)) return handle;
    HT_endExExt(handle);
    return nullptr;
}

void zohtConvertLine(HtHandle* handle, const void* source, uint8_t* destination, uint32_t plane, int32_t line,
                     uint32_t object) {
    zoepcm::halftone::halftoneInterleaved(handle, source, destination, plane, line, object);
}

int32_t zohtGetDither(HtHandle* handle, void* buffer, uint32_t rotation, uint32_t object) {
    return HT_GetMatrixEx2(handle, buffer, rotation, 0, object);
}

void zohtTerminate(HtHandle* handle) {
    HT_endExExt(handle);
}
