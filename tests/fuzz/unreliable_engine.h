// An engine context in which the input may choose one allocation or one file call to fail.
#pragma once

#include <zoepcm/profile.h>

#include <deque>
#include <memory>

#include "tests/fuzz/target.h"
#include "tests/support/faulty_files.h"
#include "tests/support/test_context.h"

namespace zoepcm::test {

class UnreliableEngine {
public:
    using Profile = std::unique_ptr<ProfileRecord, std::function<void(ProfileRecord*)>>;

    explicit UnreliableEngine(Choices& choose);

    operator EngineContext*() const { return context_; }

    // Keeps the profile in a file or in memory, for as long as the engine lasts. If a file call is to fail,
    // in a file.
    ProfileDescriptor store(const Bytes& profile, bool asFile);

    // Null if it does not open.
    Profile open(ProfileDescriptor descriptor, uint32_t mode);

    // Runs one call with the chosen failure, and holds it to reporting that failure.
    EngineError expectHonest(const std::function<EngineError()>& call);

    // Lets the chosen failure strike whichever call comes to it.
    void startFailing();

private:
    enum class Failure { None, Memory, File };

    Failure failure_;
    size_t callsBeforeFailure_;
    FaultyFiles files_;
    TestContext context_;
    std::deque<Bytes> blocks_;
    int fileCount_ = 0;
};

}  // namespace zoepcm::test
