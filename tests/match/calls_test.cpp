// What the matching calls refuse, how they report progress, and their process-wide forms.
#include "tests/match/probe.h"

namespace zoepcm::test {
namespace {

TEST(Calls, RefuseABadMapOnEitherSideBeforeTouchingMemory) {
    struct Case {
        const char* fault;
        void (*spoil)(Pixmap&);
        uint32_t error;
    };
    // The two cases of a bad width change all channels alike, so that the width itself is at
    // fault; changing one channel alone gives the separate error for unequal bits.
    const Case cases[] = {
        {"version", [](Pixmap& map) { map.version = 2; }, 1070},
        {"channels", [](Pixmap& map) { map.channelCount = 4; }, 1070},
        {"pixels", [](Pixmap& map) { map.pixelCount = 3; }, 1070},
        {"no bits", [](Pixmap& map) { std::ranges::fill(map.bits, 0); }, 1070},
        {"17 bits", [](Pixmap& map) { std::ranges::fill(map.bits, 17); }, 1070},
        {"unequal bits", [](Pixmap& map) { map.bits[2] = 16; }, 1180},
        {"empty rectangle", [](Pixmap& map) { map.isRectangle = 1; }, 1070},
        {"inverted rectangle", [](Pixmap& map) { map.isRectangle = map.left = 1; }, 1070},
        {"packed 8-8-8", [](Pixmap& map) { map.isPacked = 1; }, 1430},
        {"no address", [](Pixmap& map) { map.channel[1] = nullptr; }, 1115},
    };
    TestContext context;
    Probe probe(IC_SPACE_RGB, IC_SPACE_RGB);
    Bytes line = noise(12);
    for (const Case& test : cases) {
        // Source and result share the 12 bytes of `line`, so a write through either map would show
        // in the final comparison with a fresh `noise(12)`.
        const Pixmap good = lineOf(line.data(), 3, 4);
        Pixmap bad = good;
        test.spoil(bad);
        EXPECT_EQ(match(context, probe, bad, good), test.error) << test.fault;
        EXPECT_EQ(match(context, probe, good, bad), test.error) << test.fault;
    }
    EXPECT_EQ(line, noise(12));
}

TEST(Calls, CheckContextTransformAndKindInTheirOwnOrder) {
    TestContext context;
    Probe matching(IC_SPACE_GRAY, IC_SPACE_GRAY), checking(IC_SPACE_GRAY, IC_SPACE_GAMUT),
        wide(IC_SPACE_GRAY, IC_SPACE_6CLR);
    Color color{};
    ExColor exColor{};
    uint8_t byte = 0;
    const Pixmap map = lineOf(&byte, 1, 1);
    const GamutBitmap bitmap{0, &byte, 1, 0, 0, 0, 0, 0, 0}, narrow{};

    // 1680 stands for a missing context and 1220 for a missing transform. With both missing, the
    // answer tells which is looked at first: the context when matching colours, the transform when
    // checking them.
    EXPECT_EQ(MOX_MatchColors(nullptr, nullptr, &color, &color, 1), 1680U);
    EXPECT_EQ(MOX_CheckColors(nullptr, nullptr, &color, &byte, 1), 1220U);
    EXPECT_EQ(MOX_CheckColors(nullptr, wide, &color, &byte, 1), 1430U);
    EXPECT_EQ(MOX_MatchColors(context, wide, &color, &color, 1), 1430U);
    // A count of 0 tells the orders apart: the plain call checks the kind of transform first and
    // fails, while the extended one returns success before it gets that far.
    EXPECT_EQ(MOX_MatchColors(context, checking, &color, &color, 0), 1040U);
    EXPECT_EQ(MOX_MatchColorsExt(context, checking, &exColor, &exColor, 0), 0U);
    EXPECT_EQ(MOX_CheckColorsExt(context, matching, &exColor, &byte, 1), 1040U);
    // Null pointers pass with a count of 0, as there is nothing to convert; with one colour a null
    // result is an error.
    EXPECT_EQ(MOX_MatchColors(context, matching, nullptr, nullptr, 0), 0U);
    EXPECT_EQ(MOX_MatchColors(context, matching, &color, nullptr, 1), 1115U);

    // Matching a map looks at the transform before the context, the reverse of matching colours.
    EXPECT_EQ(match(nullptr, nullptr, map, map), 1220U);
    EXPECT_EQ(match(nullptr, matching, map, map), 1680U);
    EXPECT_EQ(match(context, wide, map, map), 1430U);
    EXPECT_EQ(match(context, checking, map, map), 1040U);
    // The all-zero bitmap is reported although the context is missing too, so the bitmap is
    // checked first.
    EXPECT_EQ(MOX_CheckPixmap(nullptr, checking, &map, &narrow, nullptr, 0), 1060U);
    EXPECT_EQ(MOX_CheckPixmap(context, matching, &map, &bitmap, nullptr, 0), 1040U);
    EXPECT_EQ(MOX_EnableCache(nullptr, nullptr, 1), 1680U);
    EXPECT_EQ(MOX_EnableCache(context, nullptr, 1), 1220U);
}

// The buffers come before the packers look at the records.
TEST(Calls, ReportALackOfMemoryBeforeARecordThatThePackersRefuse) {
    TestContext context;
    Probe probe(IC_SPACE_RGB, IC_SPACE_RGB, XFORM_FLOAT);
    Bytes line = noise(12);
    auto good = lineOf(line.data(), 3, 4);
    auto bad = good;
    bad.bits[2] = 16;
    auto goodExt = lineOf<PixmapExt>(line.data(), 3, 4);
    auto badExt = goodExt;
    badExt.bits[2] = 16;
    const std::pair<std::function<EngineError()>, const char*> calls[] = {
        {[&] { return match(context, probe, bad, good); }, "map"},
        {[&] { return match(context, probe, goodExt, badExt); }, "extended map"},
    };
    for (const auto& [call, name] : calls) {
        EXPECT_EQ(call(), MOX_ERR_NOT_SUPPORTED) << name;
        // The call above has shown the fault in the record. With the first allocation failing, the
        // same call must report the lack of memory instead, since it never gets as far as the
        // record.
        context.failAllocation(0);
        EXPECT_EQ(call(), MOX_ERR_NO_MEMORY) << name;
        EXPECT_TRUE(context.stopFailing()) << name;
    }
    EXPECT_EQ(line, noise(12));
    EXPECT_TRUE(probe.counts.empty());
}

TEST(Calls, EndWithAnOperatorsErrorBeforeWritingItsChunk) {
    TestContext context;
    Probe probe(IC_SPACE_GRAY, IC_SPACE_GRAY);
    // Runs count from 0, so the second chunk fails. Of the 2000 pixels the first 1024 are written
    // and the other 976 keep their 0.
    probe.failingRun = 1;
    Bytes source(2000, 7), result(2000, 0);
    EXPECT_EQ(match(context, probe, lineOf(source.data(), 1, 2000), lineOf(result.data(), 1, 2000)), 1430U);
    EXPECT_EQ(std::ranges::count(result, 7), 1024);
}

// A plain colour list keeps whole chunks of 1,024 on the float path; only the extended list and the maps
// drop to 256 there.
TEST(Calls, HandTheOperatorsChunksThatDependOnTheCallAndTheTransform) {
    using Runs = std::vector<int>;
    // The chunks of a case must add up to `kCount`: 11 * 256 + 184 and 7 * 408 + 144 both make
    // 3000.
    const auto repeated = [](int chunk, int times, int last) {
        Runs runs(times, chunk);
        runs.push_back(last);
        return runs;
    };
    struct Case {
        const char* call;
        ICSignature out;
        XformFlags flags;
        Runs runs;
    };
    const Case cases[] = {
        {"colors", IC_SPACE_RGB, 0, {1024, 1024, 952}},
        {"colors", IC_SPACE_RGB, XFORM_FLOAT, {1024, 1024, 952}},
        {"check colors", IC_SPACE_GAMUT, XFORM_FLOAT, {1024, 1024, 952}},
        {"extended colors", IC_SPACE_RGB, 0, {1024, 1024, 952}},
        {"extended colors", IC_SPACE_RGB, XFORM_FLOAT, repeated(256, 11, 184)},
        {"extended colors", IC_SPACE_6CLR, 0, repeated(408, 7, 144)},
        {"extended colors", IC_SPACE_6CLR, XFORM_FLOAT, repeated(256, 11, 184)},
        {"map", IC_SPACE_RGB, XFORM_FLOAT, repeated(256, 11, 184)},
        {"extended map", IC_SPACE_RGB, XFORM_FLOAT, repeated(256, 11, 184)},
        {"extended map", IC_SPACE_6CLR, 0, repeated(408, 7, 144)},
    };
    constexpr uint32_t kCount = 3000;
    TestContext context;
    for (const Case& test : cases) {
        Probe probe(IC_SPACE_RGB, test.out, test.flags);
        const std::string call = test.call;
        std::vector<Color> colors(kCount);
        std::vector<ExColor> exColors(kCount);
        std::vector<uint8_t> gamut(kCount);
        Bytes source(3 * kCount), destination(6 * kCount);
        const auto map = lineOf(source.data(), 3, kCount);
        const auto mapExt = lineOf<PixmapExt>(source.data(), 3, kCount);
        const auto to = lineOf<PixmapExt>(destination.data(), probe.xform.outChannels, kCount);
        // Starts as an error, so that a `call` name that matches no branch below fails the test
        // and does not pass unnoticed.
        EngineError error = MOX_ERR_PARAMETER;
        if (call == "colors") error = MOX_MatchColors(context, probe, colors.data(), colors.data(), kCount);
        if (call == "check colors")
            error = MOX_CheckColors(context, probe, colors.data(), gamut.data(), kCount);
        if (call == "extended colors")
            error = MOX_MatchColorsExt(context, probe, exColors.data(), exColors.data(), kCount);
        if (call == "map") error = match(context, probe, map, lineOf(destination.data(), 3, kCount));
        if (call == "extended map") error = match(context, probe, mapExt, to);
        EXPECT_EQ(error, MOX_OK) << &test - cases;
        EXPECT_EQ(probe.counts, test.runs) << &test - cases;
    }
}

TEST(Calls, ReportWhatRemainsAndStopWhenAsked) {
    struct Case {
        uint32_t pixels;
        XformFlags flags;
        uint32_t answer;
        Codes reports;
        uint32_t written;
    };
    // On the integer path a report comes once more than 524,288 pixels are done: exactly 512
    // chunks of 1,024 stay silent, and the 513th brings the 50. A nonzero answer stops the call
    // there, with 513 * 1,024 = 525,312 pixels written. On the float path the reports fall by 12
    // at a time until the closing 0.
    const Case cases[] = {
        {524'288, 0, 0, {}, 524'288},
        {1'048'576, 0, 0, {50, 0}, 1'048'576},
        {1'048'576, XFORM_FLOAT, 0, {88, 76, 64, 52, 40, 28, 16, 0}, 1'048'576},
        {1'048'576, 0, 1, {50}, 525'312},
    };
    TestContext context;
    for (const Case& test : cases) {
        Probe probe(IC_SPACE_GRAY, IC_SPACE_GRAY, test.flags);
        // Without operators the codes pass through unchanged, so the 1s in `result` count the
        // pixels written.
        probe.xform.operCount = 0;
        Bytes source(test.pixels, 1), result(test.pixels, 0);
        const Pixmap from = lineOf(source.data(), 1, test.pixels), to = lineOf(result.data(), 1, test.pixels);
        struct Listener {
            uint32_t answer;
            Codes heard;
        } listener{test.answer, {}};
        // Captures nothing, so that it can be passed as a plain function pointer. The listener
        // travels through the user word instead and must outlive the call.
        const auto hear = [](uint32_t value, UserWord user) {
            auto* self = reinterpret_cast<Listener*>(user);
            self->heard.push_back(static_cast<int>(value));
            return self->answer;
        };
        // Stopping on request is not a failure: the call still returns `MOX_OK`.
        EXPECT_EQ(MOX_MatchPixmap(context, probe, &from, &to, hear, reinterpret_cast<UserWord>(&listener)),
                  MOX_OK);
        EXPECT_EQ(listener.heard, test.reports);
        EXPECT_EQ(std::ranges::count(result, 1), static_cast<ptrdiff_t>(test.written));
    }
}

TEST(Calls, HaveTwinsOnTheProcessWideContext) {
    Probe matching(IC_SPACE_GRAY, IC_SPACE_GRAY), checking(IC_SPACE_GRAY, IC_SPACE_GAMUT);
    Color color{};
    ExColor exColor{};
    uint8_t byte = 0;
    const Pixmap map = lineOf(&byte, 1, 1);
    const auto mapExt = lineOf<PixmapExt>(&byte, 1, 1);
    const GamutBitmap bitmap{0, &byte, 1, 0, 0, 0, 0, 0, 0};
    // A set keeps one of each answer, so comparing it with a set of one error checks ten calls at
    // once. Braced elements are evaluated from left to right, which puts enabling the cache first
    // and disabling it last.
    const auto callAll = [&] {
        return std::set{MOXEnableCache(matching, 1),
                        MOXMatchColors(matching, &color, &color, 1),
                        MOXMatchColorsExt(matching, &exColor, &exColor, 1),
                        MOXMatchPixmap(matching, &map, &map, nullptr, 0),
                        MOXMatchPixmapExt(matching, &mapExt, &mapExt, nullptr, 0),
                        MOXCheckColors(checking, &color, &byte, 1),
                        MOXCheckColorsExt(checking, &exColor, &byte, 1),
                        MOXCheckPixmap(checking, &map, &bitmap, nullptr, 0),
                        MOXCheckPixmapExt(checking, &mapExt, &bitmap, nullptr, 0),
                        MOXDisableCache(matching)};
    };
    EXPECT_EQ(callAll(), std::set{MOX_ERR_NO_CONTEXT});
    // There is still no context here, yet the missing transform is the error given, unlike in
    // `MOX_MatchColors`.
    EXPECT_EQ(MOXMatchColors(nullptr, &color, &color, 1), 1220U);

    const uint32_t version = MOX_ENGINE_VERSION;
    ASSERT_EQ(MOXInitialize(&version), MOX_OK);
    EXPECT_EQ(callAll(), std::set{MOX_OK});
    // Eight of the ten calls convert, with one run each. The two cache calls add nothing, and
    // neither did the round before `MOXInitialize`.
    EXPECT_EQ(matching.counts.size() + checking.counts.size(), 8U);
    // Ends the process-wide context; the test could not be repeated in one process otherwise, as
    // it expects to start without one.
    MOXTerminate();
}

}  // namespace
}  // namespace zoepcm::test
