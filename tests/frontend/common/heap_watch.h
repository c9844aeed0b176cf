// Counts the blocks that the library takes from the process heap, and makes one of its requests fail. That
// covers zoWclHeapAlloc, the handle records and the engine's default callbacks, but not the test's own
// memory.
#pragma once

#include <cstddef>
#include <functional>

namespace zoepcm::test {

// Watches while it lives. One at a time, and only while the program has one thread.
class HeapWatch {
public:
    static constexpr size_t kNever = ~size_t{0};

    // Requests count from 0.
    explicit HeapWatch(size_t failingRequest = kNever);
    HeapWatch(const HeapWatch&) = delete;
    ~HeapWatch();

    size_t requests() const;
    size_t liveBlocks() const;
    // In bytes, of the requests so far, whether they succeeded or not.
    size_t largestRequest() const;
    bool hasFailed() const;
};

// Runs `job` with its first allocation failing, then its second, and so on until none does, and expects that
// no run leaves a block behind. The job must undo what it does. Returns the number of allocations.
size_t sweepHeap(const std::function<void(const HeapWatch&)>& job);

}  // namespace zoepcm::test
