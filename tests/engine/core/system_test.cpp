#include <gtest/gtest.h>
#include <zoepcm/lowlevel/system.h>

#include <ctime>
#include <string>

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
