// The exported cores, which take their tables as arguments, and the exported tables.
#include <gtest/gtest.h>
#include <zoepcm/lowlevel/ct_kernels.h>
#include <zoepcm/lowlevel/ct_tables.h>

#include <algorithm>
#include <numeric>

#include "tests/frontend/ct/printer.h"

namespace zoepcm::test {
namespace {

// The word holds cyan in its low byte, then magenta, yellow and black: 0x04030201 becomes {3, 2,
// 1, 4}.
Ymck unpacked(uint32_t inkWord) {
    return {inkWord >> 16 & 0xFF, inkWord >> 8 & 0xFF, inkWord & 0xFF, inkWord >> 24};
}

// Calls `core` with the four curves after its other arguments.
template <typename Curve>
auto withCurves(auto core, const Curve (&curves)[4], auto... arguments) {
    // The variable arguments come last here so that they can be deduced, while the cores want them
    // before the curves.
    return core(arguments..., curves[0].data(), curves[1].data(), curves[2].data(), curves[3].data());
}

// Each core is called with the tables of the printer that serves as the model, so no context or
// module takes part.
TEST(Cores, OfTypes3To5AndTheSimpleRuleEqualThePlainModel) {
    CtTableCore* const cores[3][3] = {{ct_LUT3, ct_LUT3_CAD, ct_LUT3_CAD_Type2},
                                      {ct_LUT4, ct_LUT4_CAD, ct_LUT4_CAD_Type2},
                                      {ct_LUT5, ct_LUT5_CAD, ct_LUT5_CAD_Type2}};
    // The quotient picks the table type and the remainder the pure type: 7 gives type 5 with pure
    // type 1, hence ct_LUT5_CAD.
    for (uint32_t i = 0; i < 9; ++i) {
        const Printer printer(3 + i / 3, kPure, i % 3);
        const Printer::Class& own = printer.classes[0];
        for (const auto& [r, g, b] : testColors()) {
            const Ymck expected = printer.inks({r, g, b}, 0, 0);
            ASSERT_EQ(
                unpacked(withCurves(cores[i / 3][i % 3], own.outputCurves, own.tables[0].data(), r, g, b)),
                expected);
            ASSERT_EQ(unpacked(withCurves(ct_SIMPLE, own.outputCurves, r, g, b)),
                      printer.inksAs(CT_TABLE_NONE, {r, g, b}, 0, 0));
            // A component modulo 255 is zero just for 0 and 255, so the sum is zero for the eight
            // corners of the color cube and nothing else.
            ASSERT_EQ(IsCADRGB(r, g, b), r % 255 + g % 255 + b % 255 == 0);
            // The cores that handle only pure colors are compared just where the printer has a
            // pure type and the color is a corner.
            if (printer.pure == CT_PURE_NONE || !IsCADRGB(r, g, b)) continue;
            ASSERT_EQ(unpacked(withCurves(i % 3 == 1 ? ct_CAD : ct_CAD_Type2, own.outputCurves, r, g, b)),
                      expected);
        }
    }
}

// These cores return the inks before the output curves. Curves that map each value to itself make
// the model's result comparable.
TEST(Cores, OfTypes1And2StopBeforeTheCurves) {
    Printer printer(2, kColor);
    for (auto& curve : printer.sharedCurves) std::iota(curve.begin(), curve.end(), 0);
    for (const Color& color : testColors()) {
        const Ymck expected = printer.inks(color, 0, 0);
        uint8_t inks[4];
        ct_LUT(printer.classes[0].tables[0].data(), color.data(), inks);
        // ct_LUT writes cyan, magenta, yellow and black, so the first three are swapped round for
        // Ymck.
        ASSERT_EQ((Ymck{inks[2], inks[1], inks[0], inks[3]}), expected);
        ASSERT_EQ(unpacked(ct_LUT2(printer.classes[0].tables[0].data(), color[0], color[1], color[2])),
                  expected);
    }
}

TEST(Cores, OfTypes6And7EqualThePlainModel) {
    for (uint32_t type : {6, 7}) {
        const Printer normal(type, kColor), hq(type, kHq);
        const Printer::Class& own = normal.classes[0];
        for (const Color& color : testColors()) {
            // The low bit of green picks the set, so that the same loop covers both modes: even
            // values use table 0 directly, odd ones table 1 with CT_MODE_ADD_RATIO.
            const uint32_t set = color[1] % 2;
            const auto call = [&](auto core, const auto* finals, auto... outputs) {
                // The final curves lie one after another with 4081 entries each, for levels 0 to
                // 4080. The limits are packed two to a word, low half first: 4080, 3672, 3468 and
                // 2448 are 100, 90, 85 and 60 per cent of 4080.
                return core(own.tables[set].data(), color[0], color[1], color[2], own.wideCurves[0].data(),
                            own.wideCurves[1].data(), own.wideCurves[2].data(), own.wideCurves[3].data(),
                            set ? CT_MODE_ADD_RATIO : CT_MODE_DIRECT, own.boosts[0].data(),
                            own.boosts[1].data(), own.boosts[2].data(), finals, finals + 4081,
                            finals + 2 * 4081, finals + 3 * 4081, 4080 | 3672 << 16, 3468 | 2448 << 16,
                            outputs...);
            };
            ASSERT_EQ(unpacked(call(type == 6 ? ct_LUT6 : ct_LUT7, own.finalBytes.data())),
                      normal.inks(color, set, 0));
            uint16_t y, m, c, k;
            // The high-precision cores return through pointers and take the output width, 10 bits,
            // as their last argument.
            call(type == 6 ? ct_LUT6HQ : ct_LUT7HQ, own.finalWords.data(), &y, &m, &c, &k, 10);
            ASSERT_EQ((Ymck{y, m, c, k}), hq.inks(color, set, 0));
        }
    }
}

TEST(Cores, OfType8EqualThePlainModel) {
    const Printer normal(8, kColor), hq(8, kHq);
    const Printer::Class& own = normal.classes[0];
    // The argument `y` only sets the type of the outputs, uint8_t or uint16_t. The other three
    // copy it, so the pointers fit the core.
    const auto inksOf = [&](auto core, auto y, Color color) {
        auto m = y, c = y, k = y;
        withCurves(core, own.wideCurves, own.tables[0].data(), color[0], color[1], color[2], &y, &m, &c, &k);
        return Ymck{y, m, c, k};
    };
    for (const Color& color : testColors()) {
        ASSERT_EQ(inksOf(ct_LUT8, uint8_t{}, color), normal.inks(color, 0, 0));
        ASSERT_EQ(inksOf(ct_LUT8HQ, uint16_t{}, color), hq.inks(color, 0, 0));
    }
}

// With null curves the 8-bit inks move up by the width less 8: by 2 for 10 bits and by 8 for 16.
// Swapping red and blue in the second call swaps cyan and yellow.
TEST(Cores, TheSimpleRuleWithoutCurvesShiftsToTheOutputWidth) {
    uint16_t y, m, c, k;
    ct_SIMPLEHQ(10, 100, 200, &y, &m, &c, &k, nullptr, nullptr, nullptr, nullptr, 10);
    EXPECT_EQ((Ymck{y, m, c, k}), (Ymck{0, 100 << 2, 190 << 2, 55 << 2}));
    ct_SIMPLEHQ(200, 100, 10, &y, &m, &c, &k, nullptr, nullptr, nullptr, nullptr, 16);
    EXPECT_EQ((Ymck{y, m, c, k}), (Ymck{190 << 8, 100 << 8, 0, 55 << 8}));
}

TEST(Masking, GivesTheKnownInksOfBlackGrayAndWhite) {
    const auto pixelOf = [](uint8_t gray) { return ct_RF(Color{gray, gray, gray}.data()); };
    EXPECT_EQ(pixelOf(0), 255u | 0 << 8 | 17 << 16 | 53 << 24);
    EXPECT_EQ(pixelOf(128), 26u | 17 << 8 | 14 << 16 | 23 << 24);
    EXPECT_EQ(pixelOf(255), 0u);
    EXPECT_EQ(Mode2_Table[255 - 128], 38);
}

// The points lie 32 steps apart. The ninth would be at 256, so it is read at 255, the end of the
// table. Between the points a curve may rise by at most 2 per step and never fall.
TEST(Tables, UnderColorCurvesRiseThroughTheirPoints) {
    const std::pair<const uint8_t*, std::vector<int>> curves[] = {
        {UCR_M, {0, 14, 30, 48, 69, 92, 118, 145, 174}},
        {UCR_C, {0, 13, 29, 47, 69, 94, 121, 151, 183}},
        {UCR_Y, {0, 13, 31, 53, 80, 112, 148, 189, 232}},
        {UCR_K, {0, 12, 28, 49, 74, 104, 139, 177, 218}}};
    for (const auto& [curve, points] : curves) {
        for (int i = 0; i < 9; ++i) EXPECT_EQ(curve[std::min(32 * i, 255)], points[i]);
        for (int d = 1; d < 256; ++d) EXPECT_TRUE(curve[d] >= curve[d - 1] && curve[d] <= curve[d - 1] + 2);
    }
}

// The twelve values of msk_mat come from column 8 of MskA, with every fourth row left out: index 5
// reads row 6.
TEST(Tables, ThatNoKernelReadsFitThoseThatItDoes) {
    EXPECT_TRUE(std::ranges::equal(pLog, Log));
    for (int i = 0; i < 12; ++i) EXPECT_EQ(msk_mat[i], MskA[i / 3 * 4 + i % 3][8]);
    // Codes 0 to 255 are spread over positions 0 to 248, eight to a grid step. Code 128 gives 124,
    // which is step 15 with remainder 4 and next step 16. Only code 255 reaches step 31, where the
    // next step stays at 31 so as not to pass the end of the grid.
    for (uint32_t code = 0; code < 256; ++code) {
        const uint32_t position = dt_Lut32TBL[code];
        EXPECT_EQ(position, code * 248 / 255);
        EXPECT_EQ(dt_Lut8Up5TBL[position], position / 8);
        EXPECT_EQ(dt_Lut8Low3TBL[position], position % 8);
        EXPECT_EQ(dt_Lut8add1TBL[position / 8], code == 255 ? 31 : position / 8 + 1);
    }
}

}  // namespace
}  // namespace zoepcm::test
