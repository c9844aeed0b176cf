// The cache, black preservation and the way back from floats.
#include <zoepcm/lowlevel/cache.h>

#include <cmath>
#include <numeric>

#include "tests/match/probe.h"

namespace zoepcm::test {
namespace {

// Runs of equal pixels, each of which differs from the one before in one channel only.
Bytes runsOf(unsigned channels, size_t pixels, size_t runLength) {
    // The pixel starts at zero and is stepped before it is first stored. Three channels in runs of
    // two give 1 0 0 twice, 1 1 0 twice, 1 1 1 twice, then 2 1 1. Bytes wrap from 255 to 0, which
    // still makes a difference between neighbours.
    Bytes line;
    Bytes pixel(channels);
    for (size_t i = 0; i < pixels; ++i) {
        if (i % runLength == 0) ++pixel[i / runLength % channels];
        line.insert(line.end(), pixel.begin(), pixel.end());
    }
    return line;
}

// The source comes by value because a map needs a pointer it could write through.
Bytes matched(TestContext& context, Probe& probe, Bytes source) {
    const size_t count = source.size() / probe.xform.inChannels;
    Bytes result(count * probe.xform.outChannels);
    EXPECT_EQ(match(context, probe, lineOf(source.data(), probe.xform.inChannels, count),
                    lineOf(result.data(), probe.xform.outChannels, count)),
              MOX_OK);
    return result;
}

// The same by way of a colour list.
Bytes matchedAsColors(TestContext& context, Probe& probe, const Bytes& source) {
    const unsigned inputs = probe.xform.inChannels;
    std::vector<ExColor> colors(source.size() / inputs);
    // Multiplying by 257 on the way in and keeping the high byte on the way out makes the results
    // comparable with those of 8-bit pixmaps.
    for (size_t i = 0; i < source.size(); ++i) colors[i / inputs].value[i % inputs] = source[i] * 257;
    EXPECT_EQ(MOX_MatchColorsExt(context, probe, colors.data(), colors.data(), colors.size()), MOX_OK);
    Bytes result;
    for (const ExColor& color : colors) {
        for (unsigned c = 0; c < probe.xform.outChannels; ++c) result.push_back(color.value[c] >> 8);
    }
    return result;
}

TEST(Cache, ConvertsEachRunOnceAndChangesNoValue) {
    TestContext context;
    // The spaces lie on both sides of the limit of four channels, so each pairing of narrow and
    // wide pixels is cached once.
    const ICSignature spaces[] = {IC_SPACE_GRAY, IC_SPACE_RGB, IC_SPACE_CMYK, IC_SPACE_9CLR, IC_SPACE_10CLR};
    for (ICSignature in : spaces) {
        for (ICSignature out : spaces) {
            Probe probe(in, out);
            const unsigned inputs = probe.xform.inChannels, outputs = probe.xform.outChannels;
            SCOPED_TRACE(testing::Message() << inputs << " to " << outputs);
            ASSERT_EQ(MOX_EnableCache(context, probe, MOX_CACHE_SHORT_REST), MOX_OK);
            for (size_t runLength : {1, 8}) {
                // The 2048 pixels are two chunks, and 1024 is a multiple of 8, so no run of equal
                // pixels crosses from one chunk into the next.
                const Bytes source = runsOf(inputs, 2048, runLength);
                probe.counts.clear();
                // Wide pixels go in as colours, since the extended pixel-map calls do not use the
                // cache.
                const auto convert = inputs <= 4 && outputs <= 4 ? matched(context, probe, source)
                                                                 : matchedAsColors(context, probe, source);
                EXPECT_TRUE(convert == mixed(source, inputs, outputs));
                // The operator sees one pixel for each run: all 2048 at length 1, and 256 at
                // length 8.
                EXPECT_EQ(std::accumulate(probe.counts.begin(), probe.counts.end(), 0U), 2048 / runLength);
            }
            MOX_DisableCache(context, probe);
        }
    }
}

TEST(Cache, RestsTheLongerTheFewerRepeatsAChunkHad) {
    struct Case {
        int repeats, rest;
    };
    TestContext context;
    // Each pair of neighbouring cases stands on either side of a limit: 64, 128 and 512 repeats
    // among the 1024 pixels of a chunk.
    for (auto [repeats, rest] : {Case{64, 10}, {65, 7}, {128, 7}, {129, 3}, {512, 3}, {513, 0}}) {
        for (uint32_t mode : {0, 1, 2}) {
            Probe probe(IC_SPACE_GRAY, IC_SPACE_GRAY);
            // Neighbouring pixels all differ here, and the next line fills the chunk with copies
            // of the last one, which gives exactly `repeats` repeats. Zeros follow for the chunks
            // at rest and one more.
            Bytes source = runsOf(1, 1024 - repeats, 1);
            source.resize(1024, source.back());
            source.resize(1024 * (2 + rest * mode), 0);

            // The first chunk converts its distinct pixels, the chunks at rest go through whole,
            // and the last one, all zeros, needs a single conversion. With 64 repeats and mode 2
            // that is 960, twenty times 1024, then 1. Mode 0 never rests.
            std::vector<int> expected(2 + rest * mode, 1024);
            expected.front() = 1024 - repeats;
            expected.back() = 1;
            MOX_EnableCache(context, probe, mode);
            matched(context, probe, source);
            MOX_DisableCache(context, probe);
            EXPECT_EQ(probe.counts, expected) << repeats << " repeats, mode " << mode;
        }
    }
}

TEST(Cache, IsReplacedWithoutALeakAndNotGivenToAFoldedTransform) {
    TestContext context;
    Probe probe(IC_SPACE_RGB, IC_SPACE_RGB);
    EXPECT_EQ(MOX_EnableCache(context, probe, 1), MOX_OK);
    EXPECT_EQ(MOX_EnableCache(context, probe, 2), MOX_OK);
    // One live block after two calls means that the second call released the cache of the first.
    EXPECT_EQ(context.liveBlocks(), 1U);
    EXPECT_EQ(probe.xform.cacheMode, 2U);

    Bytes line(30);
    // Ten equal pixels would need only one conversion if the cache were in use.
    const auto map = lineOf<PixmapExt>(line.data(), 3, 10);
    EXPECT_EQ(match(context, probe, map, map), MOX_OK);
    EXPECT_EQ(probe.counts, std::vector{10}) << "the extended pixel-map calls pass the cache by";

    probe.xform.flags = XFORM_COMPOSE;
    EXPECT_EQ(MOX_EnableCache(context, probe, 1), MOX_OK);
    // The call succeeds, but it leaves the folded transform without the cache it had before, and
    // disabling it again is no error.
    EXPECT_EQ(probe.xform.cache, nullptr);
    EXPECT_EQ(MOX_DisableCache(context, probe), MOX_OK);
}

// Two probes joined as the engine expects it, with answers that show which of them had a pixel.
// The main one gives full cyan and yellow for any input, and the second puts the last input code
// into black alone.
struct BlackPreserving {
    BlackPreserving(ICSignature in, XformFlags flags)
        : main(in, IC_SPACE_CMYK, flags), black(in, IC_SPACE_CMYK, flags) {
        main.xform.kXform = black;
        main.function = [this](const Codes&) { return Codes{top(), 0, top(), 0}; };
        black.function = [](const Codes& codes) { return Codes{0, 0, 0, codes.back()}; };
    }
    // 255 or 2047, depending on the flags. Both come out as 255 in an 8-bit result.
    int top() const { return (1 << main.outBits()) - 1; }

    Probe main, black;
};

TEST(BlackSplit, SendsNeutralsThroughTheSecondTransformAndKeepsTheOrder) {
    struct Case {
        ICSignature space;
        Bytes source;
        // The black value expected for each pixel. CMYK is neutral if its first three inks are
        // zero, RGB if all three are equal, and gray in every case shown.
        Codes neutrals;  // -1 for a colour
    };
    const Case cases[] = {
        {IC_SPACE_CMYK,
         {0, 0, 0, 200, 1, 0, 0, 200, 0, 1, 0, 9, 0, 0, 1, 9, 0, 0, 0, 0},
         {200, -1, -1, -1, 0}},
        {IC_SPACE_RGB, {128, 128, 129, 128, 128, 128, 7, 7, 7, 8, 7, 7}, {-1, 128, 7, -1}},
        {IC_SPACE_RGB, {1, 2, 3}, {-1}},
        {IC_SPACE_GRAY, {5, 255}, {5, 255}},
    };
    TestContext context;
    for (const Case& test : cases) {
        Bytes expected;
        for (int k : test.neutrals) {
            // Colours expect the main transform's fixed answer, and neutrals their own value as
            // black.
            for (int ink : k < 0 ? Codes{255, 0, 255, 0} : Codes{0, 0, 0, k}) expected.push_back(ink);
        }
        for (XformFlags path : {0U, XFORM_COMPOSE, XFORM_COMPOSE | XFORM_HQ}) {
            BlackPreserving pair(test.space, path | XFORM_K_PIXMAP | XFORM_K_COLORS);
            EXPECT_EQ(matched(context, pair.main, test.source), expected);
            EXPECT_EQ(matchedAsColors(context, pair.main, test.source), expected);
            // Where all pixels go one way, as with the single colour and the gray cases, the other
            // transform must not be run with a count of zero.
            EXPECT_EQ(std::ranges::count(pair.main.counts, 0) + std::ranges::count(pair.black.counts, 0), 0);
        }
    }
}

TEST(BlackSplit, ServesOnlyTheKindOfCallThatItsFlagNames) {
    TestContext context;
    // The last case sets both flags together with XFORM_FLOAT, where neither kind of call splits,
    // so both comparisons below expect false.
    for (XformFlags flags : {XFORM_K_COLORS, XFORM_K_PIXMAP, XFORM_K_COLORS | XFORM_K_PIXMAP | XFORM_FLOAT}) {
        BlackPreserving pair(IC_SPACE_GRAY, flags);
        // Only the second transform can put the 9 into black, as the main one leaves it at 0.
        EXPECT_EQ(matchedAsColors(context, pair.main, {9})[3] == 9, flags == XFORM_K_COLORS);
        EXPECT_EQ(matched(context, pair.main, {9})[3] == 9, flags == XFORM_K_PIXMAP);
    }
}

TEST(BlackSplit, ReportsAFailureOfTheSecondTransform) {
    TestContext context;
    BlackPreserving pair(IC_SPACE_GRAY, XFORM_K_COLORS);
    // A gray pixel goes to the second transform, whose first run then fails. The call must return
    // that error even though the main transform has none.
    pair.black.failingRun = 0;
    Color color{};
    EXPECT_EQ(MOX_MatchColors(context, pair.main, &color, &color, 1), 1430U);
}

TEST(Floats, ResultsAreRoundedAndClampedToTheCodes) {
    TestContext context;
    for (auto [space, expected] : {std::pair{IC_SPACE_RGB, Bytes{255, 254, 255, 0, 0, 255}},
                                   {IC_SPACE_XYZ, Bytes{31, 31, 32, 0, 0, 255}}}) {
        Probe probe(IC_SPACE_RGB, space, XFORM_FLOAT);
        // Replaces the probe's operator and ignores the input. The eight floats are two pixels of
        // four slots, and the zero in front of each is the slot without a channel.
        probe.xform.run[0] = [](EngineContext*, void* pixels, void*, uint16_t) {
            // For RGB the codes end at 255, so 255.5 is cut to 255. For XYZ they end at 2047, so
            // it becomes 256, which is 32 in a byte, while 254.5 rounds to 255 and gives 31.
            // Negative values and NaN become 0 in both.
            const float results[] = {0, 254.5F, 254.49F, 255.5F, 0, -1.6F, NAN, 1e30F};
            std::ranges::copy(results, static_cast<float*>(pixels));
            return MOX_OK;
        };
        EXPECT_EQ(matched(context, probe, Bytes(6)), expected);
    }
}

TEST(Routes, SurviveEveryFailedAllocation) {
    TestContext context;
    BlackPreserving split(IC_SPACE_RGB, XFORM_K_COLORS);
    Probe floats(IC_SPACE_RGB, IC_SPACE_RGB, XFORM_FLOAT);
    Probe cached(IC_SPACE_RGB, IC_SPACE_RGB);
    // One probe for each route: the split into two transforms, floats, and the plain path with a
    // cache.
    for (Probe* probe : {&split.main, &floats, &cached}) {
        sweepAllocations(context, [&] {
            Color color{};
            EngineError error = MOX_EnableCache(context, *probe, 1);
            if (!error) error = MOX_MatchColors(context, *probe, &color, &color, 1);
            // Runs whether or not the calls before it succeeded, so that no cache is carried from
            // one pass of the sweep into the next. The first error is the one returned.
            MOX_DisableCache(context, *probe);
            return error;
        });
    }
}

}  // namespace
}  // namespace zoepcm::test
