// File callbacks over standard streams that can fail a chosen call, and fail the test if a file stays open.
#pragma once

#include <zoepcm/context.h>

#include <functional>
#include <string>
#include <vector>

namespace zoepcm::test {

class FaultyFiles {
public:
    FaultyFiles() = default;
    FaultyFiles(const FaultyFiles&) = delete;
    ~FaultyFiles();

    // For a TestContext, which must end before this does. They take both kinds of file descriptor.
    EngineCallbacks callbacks();

    // Lets `skip` calls through and fails the next one.
    void failCall(size_t skip) { failAt_ = calls_.size() + skip; }

    // Stops failing, and names the call that failed, if one did.
    std::string stopFailing();

    // Each is "open <mode>", "close <mode>", "remove", "read", "write", "seek" or "tell".
    const std::vector<std::string>& calls() const { return calls_; }
    int openFiles() const { return openFiles_; }

private:
    struct Stream;

    // Notes the call and tells whether it may succeed.
    static bool allows(UserWord user, const std::string& call);

    std::vector<std::string> calls_;
    size_t failAt_ = SIZE_MAX;
    int openFiles_ = 0;
};

// Only two failures may be survived: closing a file that was only read, and opening one to see whether it
// exists.
bool isSurvivable(const std::string& call);

// Runs `operation` with its first file call failing, then its second, and so on until none does. A failure
// must give MOX_ERR_FILE and leave no file open. Where it survives one, the operation checks its result.
void sweepFileCalls(FaultyFiles& files, const std::function<EngineError()>& operation);

}  // namespace zoepcm::test
