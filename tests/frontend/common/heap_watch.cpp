/*
 * Counts the heap requests that one shared library makes, and can refuse a chosen one. The
 * replaced malloc, calloc and realloc pass straight through until a HeapWatch is alive; then
 * watch() picks out the library's calls by their return address and lists the blocks they obtain,
 * and free() strikes them off. All of this lives in the single static heap, which each new
 * HeapWatch resets. sweepHeap repeats a job, refusing one request later each time, until a run
 * finishes with none refused.
 */
#include "tests/frontend/common/heap_watch.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <zoepcm/wincompat.h>

#include <algorithm>

// The program's own malloc family stands in front of the sanitizer's, if there is one, or else the C
// library's.
extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* block, size_t size);
void __libc_free(void* block);
// A weak symbol that nothing defines has a null address, which is how the functions below choose
// between the two families.
[[gnu::weak]] void* __interceptor_malloc(size_t size);
[[gnu::weak]] void* __interceptor_calloc(size_t count, size_t size);
[[gnu::weak]] void* __interceptor_realloc(void* block, size_t size);
[[gnu::weak]] void __interceptor_free(void* block);
}

// These functions run before a sanitizer is ready for instrumented code.
#define UNINSTRUMENTED __attribute__((no_sanitize("address", "thread", "undefined")))

namespace zoepcm::test {
namespace {

constexpr size_t kMaxLiveBlocks = 4096;

// Static storage starts as zeros, so watching is false for requests that arrive before any
// constructor has run.
struct {
    bool watching;
    dl_find_object library;
    size_t failingRequest;
    size_t requests;
    size_t largestRequest;
    size_t liveCount;
    void* live[kMaxLiveBlocks];
} heap;

void forget(void* block) {
    void** const end = heap.live + heap.liveCount;
    void** const found = std::find(heap.live, end, block);
    // The last entry fills the gap, as order does not matter. Null and unlisted blocks are
    // ignored.
    if (found != end) *found = heap.live[--heap.liveCount];
}

// `allocate` makes a new block, or one that replaces `old`.
void* watch(const void* caller, void* old, size_t size, auto allocate) {
    if (caller < heap.library.dlfo_map_start || caller >= heap.library.dlfo_map_end) return allocate();
    heap.largestRequest = std::max(heap.largestRequest, size);
    // The index counts from 0, and a refused request is counted too. A refused realloc leaves the
    // old block valid, so it stays listed.
    if (heap.requests++ == heap.failingRequest) return nullptr;
    void* block = allocate();
    if (!block) return nullptr;
    // A realloc may return the same address, which would otherwise be listed twice.
    forget(old);
    if (heap.liveCount == kMaxLiveBlocks) std::abort();
    return heap.live[heap.liveCount++] = block;
}

}  // namespace

HeapWatch::HeapWatch(size_t failingRequest) {
    EXPECT_EQ(_dl_find_object(reinterpret_cast<void*>(zoWclHeapAlloc), &heap.library), 0);
    heap.failingRequest = failingRequest;
    heap.requests = heap.largestRequest = heap.liveCount = 0;
    // Watching starts last, once the range and the counters are set.
    heap.watching = true;
}

HeapWatch::~HeapWatch() {
    heap.watching = false;
}

size_t HeapWatch::requests() const {
    return heap.requests;
}

size_t HeapWatch::largestRequest() const {
    return heap.largestRequest;
}

size_t HeapWatch::liveBlocks() const {
    return heap.liveCount;
}

bool HeapWatch::hasFailed() const {
    return heap.requests > heap.failingRequest;
}

size_t sweepHeap(const std::function<void(const HeapWatch&)>& job) {
    for (size_t failing = 0;; ++failing) {
        SCOPED_TRACE("failing allocation " + std::to_string(failing));
        const HeapWatch watch(failing);
        job(watch);
        EXPECT_EQ(watch.liveBlocks(), 0u);
        // A job with three requests fails at 0, 1 and 2 and returns 3, the number of its requests.
        if (!watch.hasFailed()) return failing;
    }
}

}  // namespace zoepcm::test

using namespace zoepcm::test;

extern "C" UNINSTRUMENTED void* malloc(size_t size) noexcept {
    const auto next = __interceptor_malloc ? __interceptor_malloc : __libc_malloc;
    if (!heap.watching) return next(size);
    // The return address must be taken here, where it still points into the code that called
    // malloc.
    return watch(__builtin_return_address(0), nullptr, size, [=] { return next(size); });
}

extern "C" UNINSTRUMENTED void* calloc(size_t count, size_t size) noexcept {
    const auto next = __interceptor_calloc ? __interceptor_calloc : __libc_calloc;
    if (!heap.watching) return next(count, size);
    return watch(__builtin_return_address(0), nullptr, count * size, [=] { return next(count, size); });
}

extern "C" UNINSTRUMENTED void* realloc(void* block, size_t size) noexcept {
    const auto next = __interceptor_realloc ? __interceptor_realloc : __libc_realloc;
    if (!heap.watching) return next(block, size);
    return watch(__builtin_return_address(0), block, size, [=] { return next(block, size); });
}

extern "C" UNINSTRUMENTED void free(void* block) noexcept {
    // The block is struck off before its release, after which its address may be handed out again.
    if (heap.watching) forget(block);
    (__interceptor_free ? __interceptor_free : __libc_free)(block);
}

// The leak checker overlooks the blocks that the loader keeps, but only when it is the loader that calls it.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:ld-linux";
}
