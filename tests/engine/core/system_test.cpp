#include <gtest/gtest.h>
#include <pthread.h>
#include <sys/stat.h>
#include <zoepcm/lowlevel/system.h>

#include <ctime>
#include <functional>
#include <string>
#include <utility>

#include "tests/support/descriptors.h"
#include "tests/support/test_context.h"

namespace zoepcm::test {
namespace {

TEST(Blocks, AreMovedFilledAndComparedAsSignedBytes) {
    char text[] = "abcdef";
    BlockMove(text + 1, text, 4);
    pmemset(text + 4, '-', 1);
    EXPECT_STREQ(text, "bcde-f");

    for (const auto compare : {pmemcmp, BlockCompare}) {
        EXPECT_EQ(compare("a\x80", "a\x01", 2), -128 - 1);
        EXPECT_EQ(compare("a\x80", "a\x01", 1), 0);
    }
}

TEST(Streams, CountOnlyCompleteItems) {
    const std::string written(150000, 'x');
    std::string read(100000, '?');
    FILE* stream = std::tmpfile();
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(pfwrite(written.data(), 50000, 3, stream), 3U);
    std::rewind(stream);
    EXPECT_EQ(pfread(read.data(), 0, 1, stream), 0U);
    EXPECT_EQ(pfread(read.data(), 100000, 1, stream), 1U);
    EXPECT_TRUE(written.starts_with(read));
    EXPECT_EQ(pfread(read.data(), 100000, 1, stream), 0U);
    std::fclose(stream);
}

// What became of a file opened with a mode, written, rewound and read.
struct Use {
    bool opened = false;
    int error = 0;  // when not opened
    long position = 0;
    size_t written = 0;
    size_t read = 0;
    int closed = 0;
    Bytes after = {};  // '-' for no file, '/' for a folder

    bool operator==(const Use&) const = default;
};

void PrintTo(const Use& use, std::ostream* out) {
    *out << "opened " << use.opened << ", errno " << use.error << ", at " << use.position << ", wrote "
         << use.written << ", read " << use.read << ", closed " << use.closed << ", then "
         << std::string(use.after.begin(), use.after.end());
}

// The default callbacks, and the C library's own streams for a reference.
struct OurStreams {
    EngineContext* context;

    void* open(const Path& path, const char* mode) const {
        const ProfileDescriptor where = fileDescriptor(path);
        void* file = moxSystem_FOPEN(context, 0, &where, mode);
        EXPECT_TRUE(!file || allCloseOnExec(path)) << mode;
        return file;
    }
    long tell(void* file) const { return moxSystem_FTELL(context, 0, file); }
    size_t write(void* file, const char* bytes) const {
        return moxSystem_FWRITE(context, 0, bytes, 2, 1, file);
    }
    int rewind(void* file) const { return moxSystem_FSEEK(context, 0, file, 0, SEEK_SET); }
    size_t read(void* file, uint8_t* byte) const { return moxSystem_FREAD(context, 0, byte, 1, 1, file); }
    int close(void* file) const { return moxSystem_FCLOSE(context, 0, file); }
};

struct TheirStreams {
    static FILE* open(const Path& path, const char* mode) { return std::fopen(path.c_str(), mode); }
    static long tell(FILE* file) { return std::ftell(file); }
    static size_t write(FILE* file, const char* bytes) { return std::fwrite(bytes, 2, 1, file); }
    static int rewind(FILE* file) { return std::fseek(file, 0, SEEK_SET); }
    static size_t read(FILE* file, uint8_t* byte) { return std::fread(byte, 1, 1, file); }
    static int close(FILE* file) { return std::fclose(file); }
};

Bytes contents(const Path& file) {
    if (is_directory(file)) return {'/'};
    return exists(file) ? readFile(file) : Bytes{'-'};
}

enum class Before { File, Nothing, Folder };

Bytes laidOut(Before before) {
    switch (before) {
    case Before::File: return {'a', 'b', 'c'};
    case Before::Nothing: return {'-'};
    case Before::Folder: return {'/'};
    }
    return {};
}

// Lays the file out as it was before and opens it with the mode.
template <typename Streams>
Use use(const Streams& streams, const Path& path, const char* mode, Before before) {
    std::filesystem::remove_all(path);
    if (before == Before::File) writeFile(path, laidOut(before));
    if (before == Before::Folder) create_directory(path);
    errno = 0;
    auto* file = streams.open(path, mode);
    Use result{.opened = file != nullptr, .error = file ? 0 : errno};
    if (file) {
        uint8_t first = 0;
        result.position = streams.tell(file);
        result.written = streams.write(file, "xy");
        EXPECT_EQ(streams.rewind(file), 0) << mode;
        result.read = streams.read(file, &first);
        result.closed = streams.close(file);
    }
    result.after = contents(path);
    return result;
}

std::string describe(const char* mode, Before before) {
    constexpr const char* kPlaces[] = {"a file", "nothing", "a folder"};
    return std::string("[") + mode + "] on " + kPlaces[static_cast<int>(before)];
}

// The C library's own open is the reference for what each mode does to a file.
TEST(DefaultFiles, OpenAsFopenDoesButKeepNoDescriptorForAChild) {
    const TemporaryFolder folder;
    const TestContext context;
    const OurStreams ours{context};
    for (const char* mode :
         {"rb",  "rb+", "r+b", "wb",     "wb+",    "ab",      "ab+",     "a",      "wbx",    "r",
          "w",   "q",   "wx",  "w+x",    "re",     "rm",      "rmc",     "rce",    "r+e",    "we",
          "wxe", "ae",  "a+m", "rbemc+", "rt",     "wt",      "at",      "r+t",    "rt+",    "w+t",
          "a+t", "rbt", "wtx", "atb",    "rtbemc", "wbxemc+", "wxemc+t", "a+cmbe", "a+tcmbe"}) {
        for (const Before before : {Before::File, Before::Nothing, Before::Folder}) {
            EXPECT_EQ(use(ours, folder / "ours", mode, before),
                      use(TheirStreams(), folder / "theirs", mode, before))
                << describe(mode, before);
        }
    }
}

// Modes that C libraries read each in a way of their own. Refused, they leave everything as it was.
TEST(DefaultFiles, RefuseAModeOfUncertainMeaningBeforeTouchingTheFile) {
    const TemporaryFolder folder;
    const TestContext context;
    const OurStreams ours{context};
    // fopen reads no more than six letters after the first, so it would open "wbtxemc+" only for writing.
    for (const char* mode : {"w,x", "w+,x", "r,ccs=UTF-8", "rw", "+r", "", "z", "wbbx", "r +", "rx", "ax",
                             "rbbbb+", "wbbbbbbx", "abbbbb+", "rtt", "tr", "wbtxemc+", "wxemc+bt"}) {
        for (const Before before : {Before::File, Before::Nothing, Before::Folder}) {
            const Use untouched = {.error = EINVAL, .after = laidOut(before)};
            EXPECT_EQ(use(ours, folder / "ours", mode, before), untouched) << describe(mode, before);
        }
    }
}

// A thread that reads one byte, cancelled before that byte arrives.
struct CancelledReader {
    std::function<int()> read;
    int byte = -1;
};

void* readThenEnd(void* reader) {
    auto& self = *static_cast<CancelledReader*>(reader);
    self.byte = self.read();
    return nullptr;
}

// fopen makes no call on a stream opened with 'c' a point where its thread can be cancelled.
TEST(DefaultFiles, HoldOffCancellationOnAStreamOpenedWithC) {
    const TemporaryFolder folder;
    const TestContext context;
    const Path pipe = folder / "pipe";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    // On Linux this is both ends of the pipe, so that the readers' opens do not wait.
    const int writer = ::open(pipe.c_str(), O_RDWR);
    ASSERT_GE(writer, 0);
    const auto readAfterCancel = [&](std::function<int()> read) {
        CancelledReader reader{std::move(read)};
        pthread_t thread{};
        if (pthread_create(&thread, nullptr, readThenEnd, &reader) != 0) return -2;
        pthread_cancel(thread);
        EXPECT_EQ(::write(writer, "x", 1), 1);
        void* end = nullptr;
        pthread_join(thread, &end);
        return end == PTHREAD_CANCELED ? -3 : reader.byte;
    };
    EXPECT_EQ(readAfterCancel([&] {
                  FILE* file = std::fopen(pipe.c_str(), "rc");
                  const int byte = file ? std::fgetc(file) : -1;
                  if (file) std::fclose(file);
                  return byte;
              }),
              'x');
    EXPECT_EQ(readAfterCancel([&] {
                  const ProfileDescriptor where = fileDescriptor(pipe);
                  void* file = moxSystem_FOPEN(context, 0, &where, "rc");
                  uint8_t byte = 0;
                  const bool read = moxSystem_FREAD(context, 0, &byte, 1, 1, file) == 1;
                  moxSystem_FCLOSE(context, 0, file);
                  return read ? byte : -1;
              }),
              'x');
    ::close(writer);
}

// The thread asks to be cancelled before it calls, so that it ends at the call's first point where a thread
// can be cancelled, whether or not the call waits there.
void* runCancelled(void* call) {
    pthread_cancel(pthread_self());
    (*static_cast<std::function<void()>*>(call))();
    return nullptr;
}

// Whether a thread cancelled so in `call` ended there.
bool cancelledIn(std::function<void()> call) {
    pthread_t thread{};
    if (pthread_create(&thread, nullptr, runCancelled, &call) != 0) return false;
    void* end = nullptr;
    pthread_join(thread, &end);
    return end == PTHREAD_CANCELED;
}

// An open of a named pipe waits for the other end, and a close for room in the pipe to write what it holds;
// a thread cancelled at either wait leaves neither memory nor a descriptor behind.
TEST(DefaultFiles, LeaveNothingBehindWhenTheirThreadIsCancelledWhileTheyWait) {
    const TemporaryFolder folder;
    const TestContext context;
    const Path pipe = folder / "pipe";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    const ProfileDescriptor where = fileDescriptor(pipe);
    EXPECT_TRUE(cancelledIn([&] { moxSystem_FOPEN(context, 0, &where, "rb"); }));
    EXPECT_EQ(context.liveBlocks(), 0U);

    // Both ends, so that a writer's open does not wait; filled, so that the next write does.
    const int ends = ::open(pipe.c_str(), O_RDWR | O_NONBLOCK);
    ASSERT_GE(ends, 0);
    const std::string page(4096, 'x');
    while (::write(ends, page.data(), page.size()) > 0 || ::write(ends, "x", 1) > 0) {
    }
    void* file = moxSystem_FOPEN(context, 0, &where, "wb");
    ASSERT_NE(file, nullptr);
    ASSERT_EQ(moxSystem_FWRITE(context, 0, "y", 1, 1, file), 1U);
    EXPECT_TRUE(cancelledIn([&] { moxSystem_FCLOSE(context, 0, file); }));
    EXPECT_EQ(context.liveBlocks(), 0U);
    EXPECT_EQ(descriptorsOn(pipe), std::vector<int>{ends});
    ::close(ends);
}

// A stream reads ahead of its reader; closed, it leaves errno as fclose does, also where the file's offset
// cannot be moved back to what was read, as on a pipe.
TEST(DefaultFiles, CloseAStreamThatReadAheadAsFcloseDoes) {
    const TemporaryFolder folder;
    const TestContext context;
    const Path pipe = folder / "pipe";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    const int ends = ::open(pipe.c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(ends, 0);
    const auto closeAfterOneByte = [&](const auto& streams) {
        EXPECT_EQ(::write(ends, "xyz", 3), 3);
        auto* file = streams.open(pipe, "rb");
        uint8_t byte = 0;
        EXPECT_EQ(file ? streams.read(file, &byte) : 0U, 1U);
        errno = 0;
        const int closed = file ? streams.close(file) : -2;
        return std::pair(closed, errno);
    };
    EXPECT_EQ(closeAfterOneByte(OurStreams{context}), closeAfterOneByte(TheirStreams()));
    ::close(ends);
}

TEST(DefaultFiles, NeverTakeATerminalForTheProcess) {
    const Terminal terminal;
    if (terminal.path().empty()) GTEST_SKIP() << "the system has no pseudo-terminals";
    const TestContext context;
    const ProfileDescriptor where = fileDescriptor(terminal.path());
    for (const char* mode : {"rb", "rb+", "ab"}) {
        EXPECT_FALSE(terminal.isTakenBy([&] {
            moxSystem_FCLOSE(context, 0, moxSystem_FOPEN(context, 0, &where, mode));
        })) << mode;
    }
}

TEST(Date, IsTheLocalTimeWithTheFullYear) {
    uint16_t date[6] = {};
    ASSERT_EQ(getDateTime(date), MOX_OK);
    std::tm local{};
    local.tm_year = date[0] - 1900;
    local.tm_mon = date[1] - 1;
    local.tm_mday = date[2];
    local.tm_hour = date[3];
    local.tm_min = date[4];
    local.tm_sec = date[5];
    local.tm_isdst = -1;
    EXPECT_NEAR(std::difftime(std::time(nullptr), std::mktime(&local)), 0, 30);
}

}  // namespace
}  // namespace zoepcm::test
