// What colours and grays become, for every table type and without a module.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

#include "tests/frontend/ct/printer.h"

namespace zoepcm::test {
namespace {

using Bytes = std::vector<uint8_t>;
using Words = std::vector<uint16_t>;

constexpr Color kWhite = {255, 255, 255};

// One row of the table test: the level that the module offers, the table type and pure type that
// the printer is built with, and the flags of the job. `fallsBack` marks combinations whose inks
// must equal those of CT_TABLE_NONE instead of those of `type`.
struct Case {
    const char* name;
    int32_t level;
    uint32_t type;
    uint16_t flags = kColor;
    uint32_t pure = CT_PURE_NONE;
    bool fallsBack = false;  // to the simple rule
};

// The rows marked true pair a type with a pure type, level or precision that does not go with it.
// Type 6 at level 5 falls back, for example, while the same type at level 6 does not.
const Case kCases[] = {
    {"Simple", 3, CT_TABLE_NONE},
    {"UnknownType", 3, 9},
    {"Masking", 1, 0},
    {"Type1", 2, 1},
    {"Type2", 2, 2},
    {"Type3", 3, 3},
    {"Type4", 4, 4},
    {"Type5", 5, 5},
    {"Type6", 6, 6},
    {"Type7", 7, 7},
    {"Type8", 8, 8},
    {"Type3Strong", 4, 3, kPure, CT_PURE_STRONG},
    {"Type4Strong", 5, 4, kPure, CT_PURE_STRONG},
    {"Type5Strong", 6, 5, kPure, CT_PURE_STRONG},
    {"Type3Weak", 6, 3, kPure, CT_PURE_WEAK},
    {"Type4Weak", 4, 4, kPure, CT_PURE_WEAK},
    {"Type5Weak", 5, 5, kPure, CT_PURE_WEAK},
    {"Type6Boosted", 6, 6, kPure, CT_PURE_BOOSTED},
    {"Type7Boosted", 6, 7, kPure},
    {"PureColorsNotAllowed", 4, 3, kColor, CT_PURE_STRONG},
    {"StrongWithType6", 6, 6, kPure, CT_PURE_STRONG, true},
    {"WeakWithMasking", 6, 0, kPure, CT_PURE_WEAK, true},
    {"BoostedWithType5", 6, 5, kPure, CT_PURE_BOOSTED, true},
    {"UnknownPureType", 4, 3, kPure, 4, true},
    {"Type6BelowLevel6", 5, 6, kColor, CT_PURE_NONE, true},
    {"SimpleHq", 6, CT_TABLE_NONE, kHq},
    {"Type6Hq", 6, 6, kHq},
    {"Type7Hq", 6, 7, kHq | kPure},
    {"Type8Hq", 6, 8, kHq},
    {"Type3Hq", 6, 3, kHq, CT_PURE_NONE, true},
};

class TableType : public testing::TestWithParam<Case> {};

INSTANTIATE_TEST_SUITE_P(, TableType, testing::ValuesIn(kCases),
                         [](const auto& test) { return test.param.name; });

// Checks both ways of converting against the inks that Printer computes. Lines and single colors
// get a job each, so that a context already used by one kind of call cannot hide an error in the
// other.
TEST_P(TableType, LinesAndSingleColorsEqualThePlainModel) {
    const Case& test = GetParam();
    const Printer printer(test.type, test.flags, test.pure);
    const CtModule module(test.level, [&](const Question& question) { printer.answer(question); });
    const Job lines = printer.start(), singles = printer.start();
    const auto lineOf = test.flags & CT_FLAG_HIGH_PRECISION ? convertLine<uint16_t> : convertLine<uint8_t>;
    const std::vector<Color> colors = testColors();

    // Six rounds visit the three object classes with set 0 and then with set 1: round 4 is class 1
    // with set 1. The same two contexts serve all rounds, so nothing kept from one class or set
    // may show up in another.
    for (uint32_t round = 0; round < 6; ++round) {
        const uint32_t objectClass = round % 3, set = round / 3;
        std::vector<Ymck> expected;
        for (Color color : colors) {
            expected.push_back(
                printer.inksAs(test.fallsBack ? CT_TABLE_NONE : test.type, color, set, objectClass));
            ASSERT_EQ(convertColor(singles.get(), color, set, objectClass), expected.back())
                << testing::PrintToString(color) << " in round " << round;
        }
        // The first pass meets the colors fresh in this round and the later ones meet them again,
        // so repeated colors must give the same inks. The plain 7 must give them too.
        for (uint32_t format : {CT_FORMAT_RGB, CT_FORMAT_BGRX, CT_FORMAT_BGR, 7u}) {
            ASSERT_EQ(lineOf(lines.get(), colors, set, objectClass, format), expected) << "format " << format;
        }
    }
}

// Covers a cache entry that nobody has filled. White gives no ink as long as its entry is
// untouched, but once another color has taken the entry, white is converted like any other color
// and gets the printer's inks.
TEST(Caches, WhiteHasNoInkUntilItsEntryIsTaken) {
    for (uint16_t flags : {kColor, kHq}) {
        const Printer printer(7, flags);
        const CtModule module(6, [&](const Question& question) { printer.answer(question); });
        const auto lineOf = flags == kHq ? convertLine<uint16_t> : convertLine<uint8_t>;

        // The change comes amid a group of pixels that are interpolated together.
        std::vector<Color> colors(200, kWhite);
        // This color shares white's cache entry. With the index used in the next test, r + g / 2 +
        // 2 * b, both give 255 + 127 + 510 = 892, because 254 and 255 halve to the same number.
        colors[75] = {255, 254, 255};
        // The 75 pixels before the change expect zero inks. From the change on, even the white
        // pixels expect converted ones.
        std::vector<Ymck> expected(75);
        for (size_t i = 75; i < colors.size(); ++i) expected.push_back(printer.inks(colors[i], 0, 1));
        // The last pixel is white. If its converted inks were zero as well, the two states of the
        // entry could not be told apart.
        ASSERT_NE(expected.back(), Ymck{});
        EXPECT_EQ(lineOf(printer.start().get(), colors, 0, 1, CT_FORMAT_RGB), expected);
    }
}

TEST(Caches, HoldWhatAModulePutsThere) {
    const CtModule module(3, [](const Question& question) {
        // The key holds red in its low byte: 0x1E140A is 10, 20, 30. The index is 10 + 10 + 60 =
        // 80. The inks are stored as cyan, magenta, yellow, black, so {1, 2, 3, 4} reads as 3, 2,
        // 1, 4 in the order of Ymck, and as 0x04030201 in the packed word.
        question.conversions[0].caches[0].entries[10 + 20 / 2 + 2 * 30] = {0x1E140A, {1, 2, 3, 4}};
    });
    const Job job = startJob(kColor);
    std::vector<Color> colors(20, {0, 0, 0});
    colors[11] = {10, 20, 30};
    EXPECT_EQ(convertLine(job.get(), colors, 0, 0)[11], (Ymck{3, 2, 1, 4}));
    EXPECT_EQ(CT_1colorEx(job.get(), 0x1E140A, 0, 0), 0x04030201);
}

// Yellow is 100 from its wide curve plus as much of the boost of 128 as counts, so 228 means the
// full boost and 100 none. The rows change only the limits. A first limit of 76 keeps the full
// boost and 75 drops it; beside a first limit of 100, a last limit of 49 leaves just 1 of it.
TEST(Boost, CountsInFullUpToOneSolidInkAndHardlyAbove) {
    Printer printer(6, kColor);
    Printer::Class& own = printer.classes[0];
    for (auto& curve : own.wideCurves) std::ranges::fill(curve, 100);
    std::ranges::fill(own.boosts[CT_INK_Y], 128);
    // The first 256 final entries map each level to itself, so that 100 and 228 come out
    // unaltered.
    std::iota(own.finalBytes.begin(), own.finalBytes.end(), 0);
    std::ranges::fill(own.tables[1], 255);
    const CtModule module(6, [&](const Question& question) { printer.answer(question); });

    // The limits make the levels: one per cent is 40.8.
    const std::pair<CalibRecord2, uint32_t> cases[] = {
        {{{}, {100, 0, 0, 0}, {}}, 228},  {{{}, {100, 0, 0, 1}, {}}, 100}, {{{}, {100, 0, 0, 49}, {}}, 101},
        {{{}, {100, 0, 0, 51}, {}}, 100}, {{{}, {76, 0, 0, 0}, {}}, 228},  {{{}, {75, 0, 0, 0}, {}}, 100}};
    for (const auto& [calibration, yellow] : cases) {
        EXPECT_EQ(convertColor(startJob(kColor, &calibration).get(), {9, 9, 9}, 1, 0)[CT_INK_Y], yellow);
    }
}

// Red 10, green 100, blue 200 has the complements 245, 155 and 55. The common 55 becomes black and
// is taken from the others, which leaves cyan 190, magenta 100 and yellow 0.
TEST(WithoutAModule, InksAreComplementsWithTheirCommonPartAsBlack) {
    const Bytes source = {9, 9, 9, 255, 0, 0, 0, 0, 0, 10, 100, 200};
    Bytes line(25, 0xEE);
    // One pixel is skipped on the left, three are converted and two are added on the right. The
    // skipped pixel, 9, 9, 9, still takes up space in the output, as zeros, so the line has 6
    // pixels of 4 bytes, in the order black, yellow, magenta, cyan. The 25th byte must keep its
    // 0xEE.
    EXPECT_EQ(CT_1RasterEx(startJob(kColor).get(), source.data(), line.data(), 1, 3, 2, CT_FORMAT_RGB, 0, 0),
              0);
    EXPECT_EQ(line, (Bytes{0, 0,   0,   0, 0, 255, 255, 0, 255, 0, 0, 0,   55,
                           0, 100, 190, 0, 0, 0,   0,   0, 0,   0, 0, 0xEE}));

    Words wide(13, 0xEEEE);
    // In BGRX the skipped pixel covers four source bytes, 9, 9, 9, 255, so the converted one is
    // black. Its level of 255 becomes 1020 in high precision, four times as much.
    EXPECT_EQ(CT_1RasterEx(startJob(kHq).get(), source.data(), wide.data(), 1, 1, 1, CT_FORMAT_BGRX, 0, 0),
              0);
    EXPECT_EQ(wide, (Words{0, 0, 0, 0, 1020, 0, 0, 0, 0, 0, 0, 0, 0xEEEE}));
    EXPECT_EQ(CT_1colorEx(startJob(kColor).get(), 0xC8640A, 0, 2), 190 | 100 << 8 | 55 << 24);
}

// A left or right pad of -4 must neither move the pointers nor write anything, so just the one
// black pixel comes out. In the gray call only the right pad of 1 is left, which clears the first
// byte.
TEST(Lines, NegativeCountsAndPadsAreZero) {
    const Job job = startJob(kColor);
    const Bytes black(3);
    Bytes line(5, 0xEE);
    EXPECT_EQ(CT_1RasterEx(job.get(), black.data(), line.data(), -4, 1, -4, 0, 0, 0), 0);
    EXPECT_EQ(line, (Bytes{255, 0, 0, 0, 0xEE}));
    EXPECT_EQ(CT_GrayToK1RasterEx(job.get(), black.data(), line.data(), -1, -1, 1, 0), 1);
    EXPECT_EQ(line, (Bytes{0, 0, 0, 0, 0xEE}));
}

TEST(Lines, NothingToConvertNeedsNoBuffers) {
    for (uint16_t flags : {kColor, kHq, uint16_t{0}}) {
        const Job job = startJob(flags);
        for (int32_t count : {0, -1}) {
            EXPECT_EQ(zoctConvertLine(job.get(), nullptr, nullptr, count, 0, 0, CT_FORMAT_RGB), 1u);
            EXPECT_EQ(zoctGrayToKLine(job.get(), nullptr, nullptr, count, 0), 1u);
        }
    }
}

// The calls report refusal differently: CT_1RasterEx and the calls that return a packed color give
// -1, while zoctConvertLine, zoctGrayToKLine and CT_1colorEx2 give 0. A high-precision context
// without color is refused like a null one by the color calls. Ending a null context counts as
// success.
TEST(Calls, RefuseWhatTheContextCannotDo) {
    const Job hq = startJob(kHq), monochromeHq = startJob(CT_FLAG_HIGH_PRECISION);
    uint8_t line[8] = {};
    uint32_t ink = 0;
    for (CtContext* context : {static_cast<CtContext*>(nullptr), monochromeHq.get()}) {
        EXPECT_EQ(CT_1RasterEx(context, line, line, 0, 1, 0, 0, 0, 0), -1);
        EXPECT_EQ(zoctConvertLine(context, line, line, 1, 0, 0, 0), 0u);
        EXPECT_EQ(CT_1colorEx(context, 0, 0, 0), -1);
        EXPECT_EQ(CT_1colorEx2(context, 0, 0, 0, &ink, &ink, &ink, &ink, 0, 0), 0);
    }
    // With high precision the packed call is refused, and the call with separate outputs fails if
    // one of its pointers is null.
    EXPECT_EQ(CT_1colorEx(hq.get(), 0, 0, 0), -1);
    EXPECT_EQ(CT_1colorEx2(hq.get(), 0, 0, 0, &ink, &ink, nullptr, &ink, 0, 0), 0);
    EXPECT_EQ(CT_GrayToK1colorEx(nullptr, 0, 0), -1);
    EXPECT_EQ(zoctGrayToKLine(nullptr, line, line, 1, 0), 0u);
    EXPECT_EQ(zoctTerminate(nullptr), 1u);
}

// The source pixel is 10, 100, 200 in BGRX, so red is 200. The weights give 12010 / 100 = 120,
// 11470 / 100 = 114 and 1920 / 16 = 120, all rounded down, and the black is 255 less the gray. The
// output has one byte per pixel.
TEST(Monochrome, ThePrinterIdentifierChoosesTheWeights) {
    const std::pair<uint16_t, int> pdlAndGray[] = {{0x40, (30 * 200 + 59 * 100 + 11 * 10) / 100},
                                                   {0, (21 * 200 + 72 * 100 + 7 * 10) / 100},
                                                   {0x100, (5 * 200 + 9 * 100 + 2 * 10) / 16}};
    for (const auto& [pdl, gray] : pdlAndGray) {
        const Job job(zoctInitialize("model", 2, 0, 0, 0, nullptr, 0, pdl, ""), zoctTerminate);
        const Bytes source = {1, 1, 1, 1, 10, 100, 200, 1, 255, 255, 255, 1, 0, 0, 0, 1};
        Bytes line(6, 0xEE);
        CT_1RasterEx(job.get(), source.data(), line.data(), 1, 3, 1, CT_FORMAT_BGRX, 0, 0);
        EXPECT_EQ(line, (Bytes{0, static_cast<uint8_t>(255 - gray), 0, 255, 0, 0xEE}));
        EXPECT_EQ(CT_1colorEx(job.get(), 0x0A64C8, 0, 0), 255 - gray);
    }
}

// Red 160 weighs 5 * 160 / 16 = 50, so the black is 205, and the curve adds 7 to make 212. The
// curve is given for class 1 alone, so class 0 stays at 205.
TEST(Monochrome, AModuleSetsTheWeightsAndACurveThatIsCopied) {
    Bytes curve(256);
    std::iota(curve.begin(), curve.end(), 7);
    const CtModule module(5, [&](const Question& question) {
        *question.grayType = CT_GRAY_NTSC_PCL;
        question.grayCurves[1] = curve.data();
    });
    const Job job = startJob(0);
    // Clears the module's curve after the start. If the context kept the pointer instead of a
    // copy, the results for class 1 would become 0.
    curve.assign(256, 0);

    const uint8_t source[] = {160, 0, 0};
    uint8_t line[2] = {9, 9};
    CT_1RasterEx(job.get(), source, line, 0, 1, 1, CT_FORMAT_RGB, 0, 1);
    EXPECT_EQ(Bytes(line, line + 2), (Bytes{255 - 50 + 7, 0}));
    EXPECT_EQ(convertColor(job.get(), {160, 0, 0}, 0, 1), (Ymck{0, 0, 0, 255 - 50 + 7}));
    EXPECT_EQ(convertColor(job.get(), {160, 0, 0}, 0, 0), (Ymck{0, 0, 0, 255 - 50}));
    EXPECT_EQ(CT_GrayToK1colorEx(job.get(), 100, 1), 155 + 7);
}

// A row for gray 55, whose level is 255 - 55 = 200 when no table applies. A nonzero
// `bitsWithoutCurve` removes the black curve and sets the output width instead. `single` and
// `inLine` are apart because the two calls can differ in their low bits.
struct BlackCase {
    uint16_t flags;
    uint32_t type;
    uint16_t entry;  // for gray 55; 0 for no table
    uint32_t bitsWithoutCurve;
    uint16_t single, inLine;
};

// An entry of 1603 gives 1603 / 16 = 100 with type 1 and a quarter of that, 25, with type 2. In
// high precision they become 401 and 100. An entry of 65535 is held to the top level, 255 or 1020.
// Without a curve, type 1 at 14 bits gives 4 * 1603 = 6412; type 2 at 12 bits gives 1603 in a line
// but 1600 for a single gray, which lacks the low two bits. A width of 99 gives 0.
TEST(GrayToBlack, FollowsTheTypeTheTableAndTheCurve) {
    constexpr uint16_t kMonoHq = CT_FLAG_HIGH_PRECISION;
    // The default curves divide a level by 16 and, in high precision, by 4.
    const BlackCase cases[] = {
        {kColor, 0, 1603, 0, 200, 200}, {kColor, 3, 1603, 0, 200, 200},  {kColor, 1, 0, 0, 200, 200},
        {0, 1, 1603, 0, 100, 100},      {0, 2, 1603, 0, 25, 25},         {0, 1, 65535, 0, 255, 255},
        {kHq, 0, 0, 0, 800, 800},       {kMonoHq, 1, 1603, 0, 401, 401}, {kMonoHq, 2, 1603, 0, 100, 100},
        {kHq, 2, 65535, 0, 1020, 1020}, {kHq, 0, 0, 8, 200, 200},        {kHq, 1, 1603, 14, 6412, 6412},
        {kHq, 2, 1603, 12, 1600, 1603}, {kHq, 1, 1603, 99, 0, 0},
    };
    for (const BlackCase& test : cases) {
        // Adds the row's index to failure messages, since the rows have no names.
        SCOPED_TRACE(&test - cases);
        Words table(256);
        table[55] = test.entry;
        const CtModule module(6, [&](const Question& question) {
            question.blackTypes[2] = test.type;
            question.blackTables[2].table = test.entry ? table.data() : nullptr;
            if (!test.bitsWithoutCurve) return;
            question.wideCurves[2][CT_INK_K] = nullptr;
            question.outputBits[2] = test.bitsWithoutCurve;
        });
        const Job job = startJob(test.flags);
        EXPECT_EQ(CT_GrayToK1colorEx(job.get(), 55, 2), test.single);

        // Two pixels are skipped and come out as zeros, two are converted and one zero is added.
        // The sixth element keeps its 9, which shows that the call stops in time.
        const auto expectLine = [&](auto line) {
            const uint8_t source[] = {1, 1, 55, 55};
            EXPECT_EQ(CT_GrayToK1RasterEx(job.get(), source, line.data(), 2, 2, 1, 2), 1);
            EXPECT_EQ(Words(line.begin(), line.end()), (Words{0, 0, test.inLine, test.inLine, 0, 9}));
        };
        // The element type must follow the precision, because a high-precision job writes 16-bit
        // values and would overrun a line of bytes.
        test.flags& CT_FLAG_HIGH_PRECISION ? expectLine(Words(6, 9)) : expectLine(Bytes(6, 9));
    }
}

}  // namespace
}  // namespace zoepcm::test
