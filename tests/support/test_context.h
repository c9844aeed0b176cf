// An engine context that watches its memory: it fails the test on a leak or a bad free, and can refuse a
// chosen allocation.
#pragma once

#include <zoepcm/context.h>

#include <algorithm>
#include <functional>
#include <mutex>
#include <set>
#include <vector>

namespace zoepcm::test {

class TestContext {
public:
    // Only the file slots of `files` are used.
    explicit TestContext(EngineCallbacks files = {});
    ~TestContext();

    operator EngineContext*() const { return context_; }

    // Neither counts the context itself.
    size_t liveBlocks() const { return live_.size() - 1; }
    size_t allocations() const { return allocations_ - 1; }

    size_t largestRequest() const { return largestRequest_; }

    // Lets `skip` allocations through and refuses the next one.
    void failAllocation(size_t skip) { failAt_ = allocations_ + skip; }

    // Refuses every request for more than `bytes`, as a caller may to bound what one call can take.
    void refuseAbove(size_t bytes) { largestGranted_ = bytes; }

    // Stops refusing, and tells whether an allocation was refused.
    bool stopFailing();

    // A copy in the context's memory, for calls that take a table over.
    template <typename T>
    T* table(const std::vector<T>& values) {
        auto* copy = static_cast<T*>(reallocate(nullptr, static_cast<uint32_t>(values.size() * sizeof(T))));
        std::ranges::copy(values, copy);
        return copy;
    }

    void free(void* block);

private:
    void* reallocate(void* block, uint32_t size);

    std::mutex mutex_;
    std::set<void*> live_;
    size_t allocations_ = 0;
    size_t largestRequest_ = 0;
    size_t failAt_ = SIZE_MAX;
    size_t largestGranted_ = SIZE_MAX;
    EngineContext* context_ = nullptr;
};

// Runs `operation` with its first allocation refused, then its second, and so on until none is. The operation
// releases what it makes. Each refusal must give one of `errors` and leak nothing; the last run must succeed.
void sweepAllocations(TestContext& context, const std::function<EngineError()>& operation,
                      const std::set<EngineError>& errors = {MOX_ERR_NO_MEMORY});

}  // namespace zoepcm::test
