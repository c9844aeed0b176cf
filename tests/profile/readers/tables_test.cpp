// The table tools, against the functions that their tables sample and against figures worked by hand.
#include <gtest/gtest.h>
#include <zoepcm/icc.h>
#include <zoepcm/lowlevel/tables.h>

#include <cmath>
#include <numeric>
#include <random>

#include "tests/support/profile_builder.h"
#include "tests/support/test_context.h"

namespace zoepcm::test {
namespace {

using Table = std::vector<uint16_t>;

// Dividing by entries - 1 puts the first sample at exactly 0 and the last at exactly 1. It needs
// at least two entries, since a single one would divide 0 by 0.
Table sampled(size_t entries, const Curve& curve) {
    Table table(entries);
    for (size_t i = 0; i < entries; ++i) table[i] = std::lround(65535 * curve(i / (entries - 1.0)));
    return table;
}

Table ramp(size_t entries) {
    return sampled(entries, [](double x) { return x; });
}

// The same buffer is source and destination, so each use also checks that inversion works in
// place. The table is a copy, which leaves the caller's own unchanged for a second call.
Table inverted(Table table, uint16_t bits) {
    TestContext context;
    EXPECT_EQ(GammaInvert(context, table.data(), table.data(), table.size(), 2, bits), MOX_OK);
    return table;
}

// The filler 0xDEAD makes an entry that was never written stand out in the comparisons.
Table resampled(const Table& source, uint16_t log2Entries, uint16_t bits) {
    Table table(size_t{1} << log2Entries, 0xDEAD);
    TerPolateTable(source.data(), source.size(), IC_TYPE_LUT16, table.data(), {log2Entries, bits, 2});
    return table;
}

TEST(TableInverse, FindsTheNearestEntryOfARisingOrFallingCurve) {
    for (const size_t entries : {16, 256, 4096}) {
        const auto rising = [](double x) { return (x * x + x) / 2; };
        const Table up = inverted(sampled(entries, rising), 16);
        const Table down = inverted(sampled(entries, [&](double x) { return rising(1 - x); }), 16);
        // Half an entry, and the rounding of the table's own values where it is flattest.
        const double tolerance = 0.52 / (entries - 1) + 3.0 / 65535;
        for (size_t i = 0; i < entries; ++i) {
            // Solving y = (x * x + x) / 2 for x gives (sqrt(1 + 8y) - 1) / 2; at y = 1 that is (3
            // - 1) / 2 = 1.
            const double x = (std::sqrt(1 + 8 * i / (entries - 1.0)) - 1) / 2;
            EXPECT_NEAR(up[i] / 65535.0, x, tolerance) << i << " of " << entries;
            EXPECT_NEAR(down[i] / 65535.0, 1 - x, tolerance) << i << " of " << entries;
        }
    }
}

TEST(TableInverse, PinsTheValuesThatTheCurveNeverReaches) {
    // The curve runs from 1024 to 60000, and entry i of the inverse stands for the value 257 * i.
    // Entries 0 to 3 lie below the start and 234 to 255 above the end; entry 4 at 1028 and entry
    // 233 at 59881 join them, which makes 5 and 23.
    const Table inverse = inverted(sampled(256, [](double x) { return (1024 + 58976 * x) / 65535; }), 16);
    EXPECT_EQ(std::ranges::count(inverse, 0), 5);
    EXPECT_EQ(std::ranges::count(inverse, 65535), 23);

    // A constant table is inverted as if it fell: the lowest value gets the last index and the
    // highest value the first.
    const Table constant = inverted(Table(256, 0x8000), 8);
    EXPECT_EQ(constant.front(), 255);
    EXPECT_EQ(constant.back(), 0);
}

TEST(TableInverse, SkipsALongFlatEndButNotAShortOne) {
    // Nine equal entries at an end still give the outermost index. With a tenth, at 9 or at 1014,
    // the answer moves to the inner edge of the flat stretch.
    Table table = ramp(1024);
    std::fill_n(table.begin(), 9, 0);
    std::fill_n(table.rbegin(), 9, 65535);
    EXPECT_EQ(inverted(table, 10).front(), 0);
    EXPECT_EQ(inverted(table, 10).back(), 1023);
    table[9] = 0;
    table[1014] = 65535;
    EXPECT_EQ(inverted(table, 10).front(), 9);
    EXPECT_EQ(inverted(table, 10).back(), 1014);
}

TEST(TableInverse, RoundsIndicesToFewerBitsAndKeepsByteTablesAtEight) {
    const Table narrow = inverted(ramp(1024), 8);
    // Four ten-bit indices share one eight-bit code, rounded to nearest: 1 gives 0 and 2 gives 1.
    // Index 1022 would round to 256 and is held at 255.
    for (int i = 0; i < 1024; ++i) ASSERT_EQ(narrow[i], std::min((i + 2) / 4, 255)) << i;

    TestContext context;
    Bytes tables(3 * 256);
    // Two identities and one reversal, each its own inverse. The bytes must therefore come out the
    // same however many times the sweep repeats the call, and any scaling to the 16 bits requested
    // for the byte table would show.
    for (int i = 0; i < 256; ++i) tables[i] = tables[256 + i] = tables[512 + 255 - i] = i;
    const Bytes ownInverses = tables;
    EXPECT_EQ(GammaInvert(context, tables.data(), tables.data(), 256, 1, 16), MOX_OK);
    sweepAllocations(context, [&] { return InvertGammaTable(context, tables.data()); });
    EXPECT_EQ(tables, ownInverses);
    EXPECT_EQ(GammaInvert(context, tables.data(), tables.data(), 100, 1, 8), MOX_ERR_PARAMETER);
    EXPECT_EQ(GammaInvert(context, tables.data(), tables.data(), 512, 1, 8), MOX_ERR_PARAMETER);
}

TEST(TableResampling, FollowsTheCurveWhateverTheLengths) {
    const auto curve = [](double x) { return 0.1 + 0.5 * x + 0.3 * x * x; };
    for (const size_t entries : {33, 100, 256, 1000, 4096}) {
        for (const auto& [log2Entries, bits] : {std::pair{8, 8}, {8, 12}, {11, 11}, {12, 16}}) {
            const Table table = resampled(sampled(entries, curve), log2Entries, bits);
            // The curve is steepest at x = 1, with slope 0.5 + 2 * 0.3 = 1.1. Being one position
            // off among 256 eight-bit entries thus costs up to 1.1 * 255 / 256, a little over one
            // code.
            const double top = (1 << bits) - 1;
            // Upsampling spreads the source over one position more than there are, and starts segments early.
            const double tolerance =
                1 + (entries < table.size() ? 1.1 * top / table.size() : 0) + top / 10000;
            for (size_t i = 0; i < table.size(); ++i) {
                ASSERT_NEAR(table[i], top * curve(i / (table.size() - 1.0)), tolerance)
                    << i << " from " << entries << " entries to " << bits << " bits";
            }
        }
    }
}

TEST(TableResampling, GivesTheFiguresWorkedByHand) {
    // No source at all means the identity, and a single entry fills the whole table. Narrowing
    // drops the low byte without rounding: 0x01FF becomes 1, not 2.
    EXPECT_EQ(resampled({}, 2, 8), (Table{0, 0x55, 0xAA, 0xFF}));
    EXPECT_EQ(resampled({0x8123}, 1, 8), (Table{0x81, 0x81}));
    EXPECT_EQ(resampled({0x01FF, 0xFFFF}, 1, 8), (Table{1, 255}));
    // Slopes (299 + 1) / 3 and (399 + 1) / 4.
    EXPECT_EQ(resampled({0, 299, 698}, 3, 16), (Table{0, 100, 200, 300, 299, 399, 499, 599}));
    // Shortening interpolates at source positions 0, 4/3, 8/3 and 4. The third is 60 + 31 * 2/3 =
    // 80.67, which is rounded to 81.
    EXPECT_EQ(resampled({0, 30, 60, 91, 120}, 2, 16), (Table{0, 40, 81, 120}));

    // Slope 255 / 4, each value widened by 257.
    const uint8_t bytes[] = {0, 255};
    Table wide(4);
    TerPolateTable(bytes, 2, IC_TYPE_LUT8, wide.data(), {2, 16, 2});
    EXPECT_EQ(wide, (Table{0, 16383, 32767, 49151}));
    Bytes narrow(2);
    TerPolateTable(wide.data(), 4, IC_TYPE_LUT16, narrow.data(), {1, 8, 1});
    EXPECT_EQ(narrow, (Bytes{0, 191}));
}

// Upsampling as its steps describe it: a float climbs each segment and is scaled, or widened, where it is.
Table upsampledInSinglePrecision(const Table& source, unsigned sourceBits, uint16_t log2Entries,
                                 uint16_t bits) {
    // Positive when bits are dropped and negative when they are added. From 16 to 8 bits it is 8,
    // and the top code is 65535 >> 8 = 255.
    const int excess = static_cast<int>(sourceBits) - bits;
    const uint32_t entries = 1U << log2Entries;
    const uint32_t top = excess >= 0 ? ((1U << sourceBits) - 1) >> excess : (1U << bits) - 1;
    const float length = static_cast<float>(entries) / static_cast<float>(source.size() - 1);
    Table table;
    for (uint32_t segment = 1; segment < source.size(); ++segment) {
        const float a = source[segment - 1];
        const float b = source[segment];
        const bool last = segment == source.size() - 1;
        const float end = static_cast<float>(segment) * length;
        // Inner segments stop at the truncated position, so the next one may start early: 100
        // entries spread over 256 give a length of 2.59, and the second segment begins at position
        // 2. The half added to the last end keeps float error from leaving the table one entry
        // short.
        const auto stop = static_cast<uint32_t>(last ? end + 0.5f : end);
        float slope = (b - a) / length;
        // Dividing by length - 1 requires more outputs than segments, which the caller ensures by
        // skipping sources that are not shorter than the result.
        if (excess >= 0) slope = (b - a + 1) / (segment == 1 ? length - 1 : length);
        // The sum is built up step by step and restarts at each source entry. Computing a + k *
        // slope instead would round differently and no longer match entry for entry.
        for (float v = a; table.size() < stop; v += slope) {
            float value = v / std::ldexp(1.0f, excess);
            if (excess < 0) {
                // Widening repeats the source bits below themselves. From 8 to 10 bits, 255 gives
                // 255 * 4 + 255 / 64 = 1023.98, cut to 1023; from 8 to 16 bits the sum is 257
                // times the value.
                const float shifted = v * std::ldexp(1.0f, -excess);
                const float repeated = v / std::ldexp(1.0f, 2 * static_cast<int>(sourceBits) - bits);
                value = shifted + repeated;
            }
            // Negative values are raised to 0 before the conversion, because converting a negative
            // float to unsigned is undefined. The cap is needed since a first segment climbs to b
            // + 1: 65536 / 256 would give 256 at eight bits.
            table.push_back(std::min(static_cast<uint32_t>(std::max(value, 0.0f)), top));
        }
    }
    EXPECT_EQ(table.size(), entries);
    return table;
}

TEST(TableResampling, UpsamplesAndWidensInSinglePrecision) {
    // The default seed is fixed by the standard, so a failing table can be reproduced.
    std::mt19937 random;
    for (const bool byteSource : {true, false}) {
        for (const size_t entries : {2, 3, 17, 100, 255, 256, 1000}) {
            for (const uint16_t log2Entries : {8, 10, 12}) {
                for (const uint16_t bits : {8, 10, 11, 12, 16}) {
                    if (entries >= (1U << log2Entries) || (byteSource && entries > 256)) continue;
                    Table source(entries);
                    std::ranges::generate(source, [&] { return random() >> (byteSource ? 24 : 16); });
                    // Odd lengths are sorted and only rise, while even lengths keep their random
                    // order and so include falling segments.
                    if (entries % 2) std::ranges::sort(source);
                    const Bytes bytes(source.begin(), source.end());
                    Table table(size_t{1} << log2Entries, 0xDEAD);
                    TerPolateTable(byteSource ? static_cast<const void*>(bytes.data()) : source.data(),
                                   entries, byteSource ? IC_TYPE_LUT8 : IC_TYPE_LUT16, table.data(),
                                   {log2Entries, bits, 2});
                    const Table expected =
                        upsampledInSinglePrecision(source, byteSource ? 8 : 16, log2Entries, bits);
                    size_t differing = 0;
                    for (size_t i = 0; i < table.size(); ++i) differing += table[i] != expected[i];
                    EXPECT_EQ(differing, 0U) << "from " << entries << (byteSource ? " bytes" : " words")
                                             << " to 2^" << log2Entries << " values of " << bits << " bits";
                }
            }
        }
    }
}

TEST(TableTools, LinearityIsJudgedBySeventeenEntriesOfByteTables) {
    Bytes tables(512);
    std::iota(tables.begin(), tables.end(), 0);
    // The stray 99 at entry 16 goes unnoticed because that entry is not among those looked at. The
    // loop below changes entries that are, by a single code and in the second table, so both
    // tables count.
    tables[256 + 16] = 99;
    EXPECT_EQ(isLinear(tables.data(), 256, IC_TYPE_LUT8, 2), MOX_ALL_ONES);
    EXPECT_EQ(isLinear(tables.data(), 256, IC_TYPE_LUT16, 2), 0U);
    for (const int sampledEntry : {0, 15, 255}) {
        Bytes bent = tables;
        bent[256 + sampledEntry] ^= 1;
        EXPECT_EQ(isLinear(bent.data(), 256, IC_TYPE_LUT8, 2), 0U) << sampledEntry;
    }
}

TEST(TableTools, PowerTablesScaleByPowersOfTwoAndStopAtTheTopCode) {
    TestContext context;
    const auto entry = [&](uint32_t inBits, uint32_t outBits, double gamma, size_t index) {
        uint16_t* tables = nullptr;
        EXPECT_EQ(gen1DLUTGamma(context, inBits, outBits, 3, std::lround(gamma * 65536), &tables), MOX_OK);
        // Each table has 2^inBits entries, so an offset of twice that reads the third and last
        // one.
        const int value = tables[(size_t{2} << inBits) + index];
        context.free(tables);
        return value;
    };
    EXPECT_EQ(entry(11, 11, 1, 2047), 2047);
    EXPECT_EQ(entry(8, 8, 2, 128), 64);
    // With scales of 256 and 2048 the last input gives 255 * 8 = 2040, not the top code 2047. In
    // the next case 256 * (255 / 256)^0.45 is about 255.55 and must not become 256.
    EXPECT_EQ(entry(8, 11, 1, 255), 2040);
    EXPECT_EQ(entry(8, 8, 0.45, 255), 255);

    EXPECT_EQ(ipow(17, 3), 4913U);
    EXPECT_EQ(ipow(0, 0), 1U);
    // 16^8 is 2^32, whose low 32 bits are all zero.
    EXPECT_EQ(ipow(16, 8), 0U);
}

}  // namespace
}  // namespace zoepcm::test
