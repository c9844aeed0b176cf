/*
 * Gives the engine an allocator that records each live block in a set and counts the requests. The
 * engine calls back with the address of the TestContext, which must therefore stay where it is for
 * as long as the context lives. sweepAllocations() uses the count to refuse one allocation per
 * run, moving one further each time until the operation gets through untouched.
 */
#include "tests/support/test_context.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <utility>

namespace zoepcm::test {
namespace {

TestContext& contextOf(UserWord user) {
    return *reinterpret_cast<TestContext*>(user);
}

}  // namespace

TestContext::TestContext(EngineCallbacks files) {
    EngineCallbacks callbacks = files;
    callbacks.memoryUser = reinterpret_cast<UserWord>(this);
    callbacks.alloc = [](UserWord user, uint32_t size) { return contextOf(user).reallocate(nullptr, size); };
    callbacks.realloc = [](UserWord user, void* block, uint32_t size) {
        return contextOf(user).reallocate(block, size);
    };
    callbacks.free = [](UserWord user, void* block) { contextOf(user).free(block); };
    const uint32_t version = MOX_ENGINE_VERSION;
    EXPECT_EQ(MOX_Initialize(&version, &callbacks, &context_), MOX_OK);
}

TestContext::~TestContext() {
    // The engine returns its own block through free(), so the set can be empty only after this
    // call.
    MOX_Terminate(context_);
    EXPECT_EQ(live_.size(), 0U) << "blocks leaked";
}

bool TestContext::stopFailing() {
    // After 5 requests, failAllocation(0) sets the mark to 5; the next request is refused and
    // raises the count to 6, past the mark. An unset mark is never below the count.
    return std::exchange(failAt_, SIZE_MAX) < allocations_;
}

void* TestContext::reallocate(void* block, uint32_t size) {
    const std::lock_guard lock(mutex_);
    largestRequest_ = std::max<size_t>(largestRequest_, size);
    // A refused request still counts, and leaves the old block live and unchanged.
    if (allocations_++ == failAt_ || size > largestGranted_) return nullptr;
    const bool isNew = live_.erase(block) == 0;
    void* result = std::realloc(block, size);
    // Nothing may rely on new memory being zero.
    if (isNew && result) std::memset(result, 0xA5, size);
    live_.insert(result);
    return result;
}

void TestContext::free(void* block) {
    const std::lock_guard lock(mutex_);
    // The assertion returns early, so an unknown block never reaches std::free.
    ASSERT_EQ(live_.erase(block), 1U) << "freed a block that is not allocated";
    std::free(block);
}

void sweepAllocations(TestContext& context, const std::function<EngineError()>& operation,
                      const std::set<EngineError>& errors) {
    const size_t blocksBefore = context.liveBlocks();
    // An operation of three allocations runs four times, the last with nothing refused.
    for (size_t skip = 0;; ++skip) {
        context.failAllocation(skip);
        const EngineError error = operation();
        const bool refused = context.stopFailing();
        ASSERT_EQ(context.liveBlocks(), blocksBefore) << "with allocation " << skip << " refused";
        if (!refused) {
            EXPECT_EQ(error, MOX_OK);
            return;
        }
        ASSERT_TRUE(errors.contains(error))
            << "answered " << error << " with allocation " << skip << " refused";
    }
}

}  // namespace zoepcm::test
