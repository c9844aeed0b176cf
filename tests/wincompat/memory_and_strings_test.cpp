// The memory calls, string conversion and printing, and the last error.
#include <gtest/gtest.h>
#include <zoepcm/wincompat.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cstring>

namespace zoepcm::test {
namespace {

// Each block is filled with 0xFF before it is freed, so a recycled block that was not cleared
// again would show in the second round.
TEST(Memory, BlocksAreZeroWhateverTheFlagsAndAnyFreeTakesThem) {
    constexpr uint32_t kSize = 200;
    const auto checkAndSoil = [](void* block) {
        EXPECT_EQ(std::count(static_cast<char*>(block), static_cast<char*>(block) + kSize, 0), 200);
        return std::memset(block, 0xFF, kSize);
    };
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(zoWclVirtualFree(checkAndSoil(zoWclHeapAlloc(nullptr, 0, kSize)), 0, 0), 1);
        EXPECT_EQ(zowclGlobalFree(checkAndSoil(zoWclVirtualAlloc(nullptr, kSize, 0, 0))), nullptr);
        EXPECT_EQ(zoWclHeapFree(nullptr, 0, checkAndSoil(zowclGlobalAlloc(0, kSize))), 1);
    }
    // Null is refused with 0 rather than taken as a successful free.
    EXPECT_EQ(zoWclHeapFree(nullptr, 0, nullptr), 0);
    EXPECT_EQ(zoWclVirtualFree(nullptr, 0, 0), 0);
}

TEST(Memory, ResizingKeepsTheContentsAndNeverLosesTheBlock) {
    void* block = std::memcpy(zowclGlobalAlloc(0, 4), "abc", 4);
    block = zowclGlobalReAlloc(block, 100000, 0);
    EXPECT_STREQ(static_cast<char*>(zowclGlobalLock(zowclGlobalHandle(block))), "abc");
    // A size of 0 is raised to one byte, so the result is a live block that still has to be freed.
    block = zowclGlobalReAlloc(block, 0, 0);
    EXPECT_NE(block, nullptr);
    zowclGlobalFree(block);
}

TEST(Strings, ConversionStopsAtTheCapacity) {
    wchar_t wide[] = L"......";
    // An explicit count must fit whole: 5 characters into room for 3 give 0 and leave the dots
    // untouched. With -1 the text is cut at 3, and no terminator is written, so the dots remain
    // behind it.
    EXPECT_EQ(zoWclMultiByteToWideChar(0, 0, "hello", 5, wide, 3), 0);
    EXPECT_STREQ(wide, L"......");
    EXPECT_EQ(zoWclMultiByteToWideChar(0, 0, "hello", -1, wide, 3), 3);
    EXPECT_STREQ(wide, L"hel...");
    // Without a buffer the call only measures, and the 5 leaves out the terminator.
    EXPECT_EQ(zoWclMultiByteToWideChar(0, 0, "hello", -1, nullptr, 0), 5);

    char narrow[] = "......";
    EXPECT_EQ(zoWclWideCharToMultiByte(0, 0, L"hello", 5, narrow, 3, nullptr, nullptr), 0);
    EXPECT_EQ(zoWclWideCharToMultiByte(0, 0, L"hello", -1, narrow, 2, nullptr, nullptr), 2);
    EXPECT_STREQ(narrow, "he....");
}

TEST(Strings, ConversionFollowsTheLocale) {
    wchar_t wide[8];
    char narrow[8];
    EXPECT_EQ(zoWclWideCharToMultiByte(0, 0, L"a\u20AC", -1, narrow, 8, nullptr, nullptr), 0);
    ASSERT_NE(std::setlocale(LC_CTYPE, "C.UTF-8"), nullptr);
    // In UTF-8 the letter takes 1 byte and the euro sign 3, hence 4; in the "C" locale the sign
    // has no form.
    EXPECT_EQ(zoWclWideCharToMultiByte(0, 0, L"a\u20AC", -1, narrow, 8, nullptr, nullptr), 4);
    EXPECT_EQ(zoWclMultiByteToWideChar(0, 0, narrow, -1, wide, 8), 2);
    EXPECT_STREQ(wide, L"a\u20AC");
    EXPECT_EQ(zoWclMultiByteToWideChar(0, 0, "a\xFF", -1, wide, 8), 0);
    // The locale belongs to the whole process, so later tests would inherit it.
    std::setlocale(LC_CTYPE, "C");
}

TEST(Strings, PrintingTakesVariableArguments) {
    char text[32];
    EXPECT_EQ(zoWclwsprintf(text, "%s=%04x %.1f", "id", 0x2A, 1.5), 11);
    EXPECT_STREQ(text, "id=002a 1.5");
}

TEST(LastError, IsTheSystemsErrorNumber) {
    zoWclSetLastError(1234);
    EXPECT_EQ(zoWclGetLastError(), 1234u);
    // The failing lookup sets errno, which replaces the 1234.
    zoWclGetFileAttributes("/no/such/file");
    EXPECT_EQ(zoWclGetLastError(), uint32_t{ENOENT});
}

}  // namespace
}  // namespace zoepcm::test
