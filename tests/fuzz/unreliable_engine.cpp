/*
 * Draws at most one kind of failure per input, stores and opens profiles, and checks that a call
 * struck by the failure admits it. The failure is armed by startFailing, and expectHonest disarms
 * it after its one call.
 */
#include "tests/fuzz/unreliable_engine.h"

#include "tests/fuzz/profile_input.h"

namespace zoepcm::test {

// Members are set in the order of their declaration, so files_ exists before context_ takes its
// callbacks.
UnreliableEngine::UnreliableEngine(Choices& choose)
    : failure_(choose.oneIn(8) ? choose.among({Failure::Memory, Failure::File}) : Failure::None),
      callsBeforeFailure_(choose.below(choose.oneIn(2) ? 256 : 32)),
      context_(files_.callbacks()) {}

ProfileDescriptor UnreliableEngine::store(const Bytes& profile, bool asFile) {
    // A deque leaves its elements in place as it grows, so the earlier blocks stay where they are.
    if (!asFile && failure_ != Failure::File)
        return memoryDescriptor(blocks_.emplace_back(asMemoryBlock(profile)));
    const Path path = scratchFile(std::to_string(fileCount_++) + ".icc");
    writeFile(path, profile);
    return fileDescriptor(path);
}

UnreliableEngine::Profile UnreliableEngine::open(ProfileDescriptor descriptor, uint32_t mode) {
    ProfileRecord* profile = nullptr;
    const EngineError error = observe(MOX_OpenProfile(context_, &descriptor, &profile, mode));
    EXPECT_EQ(error == MOX_OK, profile != nullptr);
    return {profile, [this](ProfileRecord* opened) { MOX_CloseProfile(context_, opened); }};
}

void UnreliableEngine::startFailing() {
    if (failure_ == Failure::Memory) context_.failAllocation(callsBeforeFailure_);
    if (failure_ == Failure::File) files_.failCall(callsBeforeFailure_);
}

EngineError UnreliableEngine::expectHonest(const std::function<EngineError()>& call) {
    startFailing();
    const EngineError error = observe(call());
    const bool lackedMemory = context_.stopFailing();
    const std::string fileCall = files_.stopFailing();
    // An error is accepted even if nothing was made to fail. Success is wrong after a lost
    // allocation, but may follow a failed file call that isSurvivable accepts.
    if (error == MOX_OK) {
        EXPECT_FALSE(lackedMemory) << "success without allocation " << callsBeforeFailure_;
        EXPECT_TRUE(fileCall.empty() || isSurvivable(fileCall)) << "success after a failed " << fileCall;
    }
    return error;
}

}  // namespace zoepcm::test
