// Mapping a whole file for reading.
#include <zoepcm/lowlevel/frontend.h>

#include "wincompat/handle.h"

using namespace zoepcm;

WclBool MAPFILE(const wchar_t* path, const void** view, const void** data, uint32_t* size) {
    const OpenHandle file(
        zoWclCreateFileW(path, WCL_GENERIC_READ, 0, nullptr, WCL_OPEN_EXISTING, 0, nullptr));
    if (!file || !view || !data) return false;

    const OpenHandle mapping(zowclCreateFileMappingW(file.get(), nullptr, 0, 0, 0, nullptr));
    if (!mapping) return false;
    // Not a second look at the file, which may have grown since: callers bound their reads by this size.
    if (size) *size = static_cast<const WclMapping*>(mapping->payload)->size;

    const void* address = zowclMapViewOfFile(mapping.get(), 0, 0, 0, 0);
    if (!address) return false;
    *view = *data = address;
    return true;
}
