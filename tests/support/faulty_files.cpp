/*
 * Carries out the engine's file calls on C streams and logs each one, so that a call can be made
 * to fail by its place in the log. The table from callbacks() holds the object's address as its
 * user word, through which the lambdas, which capture nothing, find it again. sweepFileCalls sets
 * one failure, runs the operation, lifts the failure and judges the answer, moving one call
 * further each round.
 */
#include "tests/support/faulty_files.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <utility>

namespace zoepcm::test {
namespace {

// Undoes the cast in callbacks(). The object must stay where it is while the engine holds that
// table.
FaultyFiles& filesOf(UserWord user) {
    return *reinterpret_cast<FaultyFiles*>(user);
}

}  // namespace

// The handle given to the engine. It keeps the mode so that a close can be logged with it, which
// isSurvivable needs to tell one close from another.
struct FaultyFiles::Stream {
    FILE* file;
    std::string mode;

    static FILE* of(void* handle) { return static_cast<Stream*>(handle)->file; }
};

FaultyFiles::~FaultyFiles() {
    EXPECT_EQ(openFiles_, 0) << "files left open";
}

bool FaultyFiles::allows(UserWord user, const std::string& call) {
    FaultyFiles& files = filesOf(user);
    files.calls_.push_back(call);
    // The index runs over the whole life of the object. After 10 logged calls, failCall(2) sets
    // 12, so two calls pass and the third, at index 12, fails.
    return files.calls_.size() - 1 != files.failAt_;
}

EngineCallbacks FaultyFiles::callbacks() {
    EngineCallbacks calls{};
    calls.fileUser = reinterpret_cast<UserWord>(this);
    calls.open = [](EngineContext*, UserWord user, const ProfileDescriptor* where,
                    const char* mode) -> void* {
        // A refused open never reaches fopen, so a mode that would empty the file leaves it
        // untouched.
        FILE* file = allows(user, std::string("open ") + mode) ? std::fopen(where->location, mode) : nullptr;
        if (!file) return nullptr;
        ++filesOf(user).openFiles_;
        return new Stream{file, mode};
    };
    calls.close = [](EngineContext*, UserWord user, void* handle) {
        const std::unique_ptr<Stream> stream(static_cast<Stream*>(handle));
        --filesOf(user).openFiles_;
        const int result = std::fclose(stream->file);
        // The stream is closed and its handle freed even when the answer is EOF, so a made-up
        // failure leaks nothing and the count stays true.
        return allows(user, "close " + stream->mode) ? result : EOF;
    };
    calls.remove = [](EngineContext*, UserWord user, const ProfileDescriptor* where) {
        return allows(user, "remove") ? std::remove(where->location) : -1;
    };
    calls.read = [](EngineContext*, UserWord user, void* buffer, uint32_t size, uint32_t count,
                    void* handle) {
        return allows(user, "read") ? uint32_t(std::fread(buffer, size, count, Stream::of(handle))) : 0;
    };
    calls.write = [](EngineContext*, UserWord user, const void* data, uint32_t size, uint32_t count,
                     void* handle) {
        return allows(user, "write") ? uint32_t(std::fwrite(data, size, count, Stream::of(handle))) : 0;
    };
    calls.seek = [](EngineContext*, UserWord user, void* handle, int32_t offset, int32_t origin) {
        return allows(user, "seek") ? std::fseek(Stream::of(handle), offset, origin) : -1;
    };
    calls.tell = [](EngineContext*, UserWord user, void* handle) {
        return allows(user, "tell") ? int32_t(std::ftell(Stream::of(handle))) : -1;
    };
    return calls;
}

std::string FaultyFiles::stopFailing() {
    // With 12 calls logged, an index of 12 was never reached and the name is empty. An index of 11
    // names the last call. Resetting it first lets everything after this succeed.
    const size_t index = std::exchange(failAt_, SIZE_MAX);
    return index < calls_.size() ? calls_[index] : "";
}

bool isSurvivable(const std::string& call) {
    return call == "open rb" || call == "close rb" || call == "close rb+";
}

void sweepFileCalls(FaultyFiles& files, const std::function<EngineError()>& operation) {
    // The operation may use profiles that are already open, so each round is compared with this
    // count and not with zero.
    const int openBefore = files.openFiles();
    for (size_t skip = 0;; ++skip) {
        SCOPED_TRACE("with file call " + std::to_string(skip) + " failing");
        files.failCall(skip);
        const EngineError error = operation();
        const std::string failed = files.stopFailing();
        ASSERT_EQ(files.openFiles(), openBefore) << failed;
        // The operation ended before its call number `skip`. If it makes five calls, rounds 0 to 4
        // each fail one and round 5 ends the sweep, which therefore needs an operation that
        // succeeds when nothing fails.
        if (failed.empty()) {
            EXPECT_EQ(error, MOX_OK);
            return;
        }
        ASSERT_TRUE(error == MOX_ERR_FILE || (error == MOX_OK && isSurvivable(failed)))
            << "answered " << error << " after a failed " << failed;
    }
}

}  // namespace zoepcm::test
