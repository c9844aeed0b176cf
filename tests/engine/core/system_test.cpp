#include <gtest/gtest.h>
#include <zoepcm/lowlevel/system.h>

#include <ctime>
#include <string>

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

// The C library's own open is the reference for what each mode does to a file.
TEST(DefaultFiles, OpenAsFopenDoesButKeepNoDescriptorForAChild) {
    const TemporaryFolder folder;
    const TestContext context;
    const Path ours = folder / "ours";
    const Path theirs = folder / "theirs";
    const auto contents = [](const Path& file) { return exists(file) ? readFile(file) : Bytes{'-'}; };
    for (const char* mode : {"rb", "rb+", "r+b", "wb", "wb+", "ab", "ab+", "a", "wbx", "r", "w", "q"}) {
        for (const bool existed : {true, false}) {
            for (const Path& file : {ours, theirs}) {
                std::filesystem::remove(file);
                if (existed) writeFile(file, {'a', 'b', 'c'});
            }
            const ProfileDescriptor where = fileDescriptor(ours);
            void* file = moxSystem_FOPEN(context, 0, &where, mode);
            FILE* reference = std::fopen(theirs.c_str(), mode);
            ASSERT_EQ(file != nullptr, reference != nullptr) << mode << (existed ? " on a file" : " on none");
            if (!file) continue;
            EXPECT_TRUE(allCloseOnExec(ours)) << mode;
            EXPECT_EQ(moxSystem_FTELL(context, 0, file), std::ftell(reference)) << mode;
            EXPECT_EQ(moxSystem_FWRITE(context, 0, "xy", 2, 1, file), std::fwrite("xy", 2, 1, reference));
            EXPECT_EQ(moxSystem_FSEEK(context, 0, file, 0, SEEK_SET), std::fseek(reference, 0, SEEK_SET));
            uint8_t first = 0;
            EXPECT_EQ(moxSystem_FREAD(context, 0, &first, 1, 1, file), std::fread(&first, 1, 1, reference));
            EXPECT_EQ(moxSystem_FCLOSE(context, 0, file), std::fclose(reference));
            EXPECT_EQ(contents(ours), contents(theirs)) << mode << (existed ? " on a file" : " on none");
        }
    }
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
