// The heap, virtual and global memory calls, all over the process heap.
#include <zoepcm/wincompat.h>

#include <algorithm>
#include <cstdlib>

void* zoWclHeapAlloc(void* /*heap*/, uint32_t /*flags*/, uint32_t size) {
    return std::calloc(1, size);
}

WclBool zoWclHeapFree(void* /*heap*/, uint32_t /*flags*/, void* block) {
    if (!block) return false;
    std::free(block);
    return true;
}

void* zoWclVirtualAlloc(void* /*address*/, uint32_t size, uint32_t /*type*/, uint32_t /*protection*/) {
    return zoWclHeapAlloc(nullptr, WCL_HEAP_ZERO_MEMORY, size);
}

WclBool zoWclVirtualFree(void* block, uint32_t /*size*/, uint32_t /*type*/) {
    return zoWclHeapFree(nullptr, 0, block);
}

void* zowclGlobalAlloc(uint32_t /*flags*/, uint32_t size) {
    return zoWclHeapAlloc(nullptr, WCL_HEAP_ZERO_MEMORY, size);
}

void* zowclGlobalFree(void* block) {
    std::free(block);
    return nullptr;
}

void* zowclGlobalReAlloc(void* block, uint32_t size, uint32_t /*flags*/) {
    // For 0 bytes realloc frees the block and answers null, which here means that the block still lives.
    return std::realloc(block, std::max(size, 1u));
}

void* zowclGlobalHandle(void* block) {
    return block;
}

void* zowclGlobalLock(void* block) {
    return block;
}
