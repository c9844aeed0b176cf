/*
 * Feeds single pixels to the operators that generate black, remove ink under it and convert gray,
 * and compares them with fixed results. The slots matter as much as the values, since black and
 * gray sit in different places of the pixel depending on the operator.
 */
#include <zoepcm/lowlevel/black.h>
#include <zoepcm/lowlevel/gray.h>

#include "tests/operators/running_operator.h"

namespace zoepcm::test {
namespace {

TEST(Black, ComesFromTheSmallestInkOrFromLightness) {
    RunningOperator fromInks(MOX_InitKGen_minCMY, KGenParams{8, 8}, MOX_KillKGen);
    // Slot 0 is dropped, the inks move down by one and the smallest of them becomes the black in
    // the last slot.
    EXPECT_EQ(fromInks.one(MOX_kgenMinCMY, {1, 10, 20, 5}), (Pixel{10, 20, 5, 5}));
    EXPECT_EQ(fromInks.one(MOX_kgenMinCMY, {1, 10, 20, 30}), (Pixel{10, 20, 30, 10}));
    RunningOperator fromLab(MOX_InitBlack, BlackParams{}, MOX_KillBlack);
    EXPECT_EQ(fromLab.one(MOX_lab2black, {1, 77, 20, 30}), (Pixel{0, 0, 0, 77}));
}

TEST(Black, RemovalStopsAtNoInk) {
    const auto tables = [](TestContext& context) {
        const auto blackOver = [&](int divisor) {
            std::vector<uint8_t> values(MOX_BGUCR_ENTRIES);
            for (int black = 0; black < MOX_BGUCR_ENTRIES; ++black) values[black] = black / divisor;
            return context.table(values);
        };
        // The first three tables give the amounts taken from the inks, the fourth the new black.
        // Black 100 takes 100, 50 and 25 from inks of 90, leaving 0, 40 and 65, and becomes 20
        // itself.
        return BgucrParams{blackOver(1), blackOver(2), blackOver(4), blackOver(5)};
    };
    RunningOperator removal(MOX_InitBgucr, tables, MOX_KillBgucr);
    EXPECT_EQ(removal.one(MOX_bgucrLut, {90, 90, 90, 100}), (Pixel{0, 40, 65, 20}));
    // Black 256 lies past the last table entry and is read as 255: 255 - 127 = 128, 255 - 63 =
    // 192, and 255 / 5 = 51.
    EXPECT_EQ(removal.one(MOX_bgucrLut, {255, 255, 255, 256}), (Pixel{0, 128, 192, 51}));
    // Here the black itself, 6, is subtracted from the inks; in the next line it is their minimum,
    // 5. Both leave the black as it was.
    EXPECT_EQ(removal.one(MOX_bgucrKRemoval, {5, 9, 7, 6}), (Pixel{0, 3, 1, 6}));
    EXPECT_EQ(removal.one(MOX_bgucrMin, {5, 9, 7, 6}), (Pixel{0, 4, 2, 6}));
}

TEST(Black, RemovalByTablesNeedsAllFour) {
    // The Init accepts a record without tables, because the other two removals work without them.
    // Only the run that reads them refuses.
    RunningOperator removal(MOX_InitBgucr, BgucrParams{}, MOX_KillBgucr);
    Pixel pixel = {};
    EXPECT_EQ(MOX_bgucrLut(TestContext(), pixel.data(), removal.state(), 1), MOX_ERR_MISSING_ARGUMENT);
}

TEST(Gray, ConvertsToAndFromBothConnectionSpaces) {
    // Gray is read from and written to slot 3, Y is in slot 2 and L in slot 1. Full gray gives Y =
    // 1024, with X and Z scaled by the white: 0.9642 * 1024 is 987.
    const struct {
        XformOperRun run;
        uint16_t inBits, outBits;
        Pixel in, out;
    } cases[] = {
        {MOX_gray2xyz, 8, 11, {9, 9, 9, 255}, {9, 987, 1024, 844}},
        {MOX_gray2xyz, 8, 11, {9, 9, 9, 128}, {9, 496, 514, 424}},  // widened to 1028
        {MOX_gray2xyz, 11, 11, {9, 9, 9, 1028}, {9, 496, 514, 424}},
        {MOX_gray2lab, 8, 8, {9, 9, 9, 77}, {9, 77, 128, 128}},
        {MOX_gray2lab, 11, 11, {9, 9, 9, 777}, {9, 777, 1024, 1024}},
        {MOX_xyz2gray, 11, 8, {9, 9, 515, 9}, {9, 0, 0, 128}},
        {MOX_xyz2gray, 11, 8, {9, 9, 1024, 9}, {9, 0, 0, 255}},
        {MOX_xyz2gray, 11, 11, {9, 9, 515, 9}, {9, 0, 0, 1030}},
        {MOX_lab2gray, 8, 8, {9, 77, 9, 9}, {9, 0, 0, 77}},
    };
    for (const auto& each : cases) {
        const GrayParams params = {each.inBits, each.outBits, 0, 0, 0, 0, {96.42F, 100, 82.49F}, 0};
        EXPECT_EQ(RunningOperator(MOX_InitGray, params, MOX_KillGray).one(each.run, each.in), each.out);
    }
}

}  // namespace
}  // namespace zoepcm::test
