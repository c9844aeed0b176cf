// File mappings, and the list that remembers each view's length until it is unmapped.
#include <sys/mman.h>

#include "wincompat/handle.h"

namespace zoepcm {
namespace {

struct WclViewEntry {
    WclViewEntry* next;
    void* address;
    uint32_t length;
};

WclViewEntry* views = nullptr;

// The link that leads to the view's entry, or else the null link at the list's end.
WclViewEntry*& linkTo(const void* address) {
    WclViewEntry** link = &views;
    while (*link && (*link)->address != address) link = &(*link)->next;
    return *link;
}

}  // namespace
}  // namespace zoepcm

using namespace zoepcm;

WclHandle* zowclCreateFileMapping(WclHandle* file, void* /*security*/, uint32_t /*protection*/,
                                  uint32_t /*sizeHigh*/, uint32_t /*sizeLow*/, const char* /*name*/) {
    // The mapping records 32 bits of size, and a view of a part of the file would be read as all of it.
    const std::optional<uint64_t> size = fileSizeOf(file);
    if (!size || *size > UINT32_MAX) return nullptr;
    BareHandle handle(HandleNew(WCL_HANDLE_MAPPING));
    auto mapping = allocateRecord<WclMapping>();
    if (!handle || !mapping) return nullptr;
    *mapping = {.descriptor = file->descriptor.file, .size = static_cast<uint32_t>(*size)};
    handle->payload = mapping.release();
    return handle.release();
}

WclHandle* zowclCreateFileMappingW(WclHandle* file, void* security, uint32_t protection, uint32_t sizeHigh,
                                   uint32_t sizeLow, const wchar_t* /*name*/) {
    return zowclCreateFileMapping(file, security, protection, sizeHigh, sizeLow, nullptr);
}

WclBool FileMapDelete(WclHandle* mapping) {
    if (mapping) std::free(mapping->payload);
    return HandleDelete(mapping);
}

void* zowclMapViewOfFile(WclHandle* mapping, uint32_t /*access*/, uint32_t /*offsetHigh*/,
                         uint32_t /*offsetLow*/, uint32_t /*size*/) {
    if (!hasType(mapping, WCL_HANDLE_MAPPING) || !mapping->payload) return nullptr;
    const auto& file = *static_cast<const WclMapping*>(mapping->payload);

    // The entry comes first, because a view without one could never be unmapped.
    auto entry = allocateRecord<WclViewEntry>();
    if (!entry) return nullptr;
    void* address = mmap(nullptr, file.size, PROT_READ, MAP_SHARED, file.descriptor, 0);
    if (address == MAP_FAILED) return nullptr;
    *entry = {.next = views, .address = address, .length = file.size};
    views = entry.release();
    return address;
}

WclBool zowclUnmapViewOfFile(const void* view) {
    WclViewEntry*& link = linkTo(view);
    if (!link || munmap(link->address, link->length) != 0) return false;
    const Allocated<WclViewEntry> entry(link);
    link = entry->next;
    return true;
}
