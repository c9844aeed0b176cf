// The dealings with a module: what it is told, how long it lives, its sub-objects, and what happens when it
// or the heap lets the library down.
#include <gtest/gtest.h>
#include <zoepcm/lowlevel/ct_context.h>

#include <algorithm>
#include <cstring>
#include <numeric>
#include <span>

#include "tests/frontend/common/heap_watch.h"
#include "tests/frontend/ct/printer.h"

namespace zoepcm::test {
namespace {

constexpr Color kOrange = {250, 120, 30};
// In the order Y, M, C, K. The complements of 250, 120, 30 are C 5, M 135 and Y 225; the smallest,
// 5, becomes black and is taken off the others, leaving 220, 130, 0 and 5.
constexpr Ymck kSimpleOrange = {220, 130, 0, 5};

void ignore(const Question&) {}

TEST(Module, IsToldWhatTheDriverPassed) {
    uint32_t record[19];
    // Every word differs, so a record that is shifted or cut short shows up in memcmp. The 19
    // words make the 76 bytes compared for kind 2; kinds 0 and 1 are compared over 16 and 36
    // bytes.
    std::iota(record, record + 19, 1000);
    const struct {
        int32_t level;
        int16_t kind;
        size_t size;
    } cases[] = {{2, 0, 16}, {3, 1, 36}, {4, 1, 36}, {5, 1, 36}, {6, 2, 76}};
    for (const auto& test : cases) {
        const CtModule module(test.level, [&](const Question& question) {
            EXPECT_EQ(question.value, 77u);
            // The flags travel as 16 bits and arrive sign-extended: 0x8001 - 0x10000 = -0x7FFF. In
            // the same way 0xFFFE becomes -2, except at level 6, where Question::word keeps its
            // zero.
            EXPECT_EQ(question.flags, -0x7FFF);
            EXPECT_EQ(question.word, test.level < 6 ? -2 : 0);
            EXPECT_EQ(std::memcmp(question.calibration, record, test.size), 0);
            EXPECT_TRUE(test.level == 2 ||
                        std::ranges::equal(std::span(question.classFlags, 3), std::array{5, 6, 7}));
            EXPECT_EQ(question.tableTypes[2], CT_TABLE_NONE);
        });
        zoctTerminate(
            zoctInitialize2("model", 0x8001, 1, 0xFFFE, 5, 6, 7, test.kind, record, 77, 0x108, "/data"));
        EXPECT_TRUE(module.calls.starts_with("init get "));
        EXPECT_EQ(std::tie(module.askedModel, module.askedPdl, module.askedDirectory),
                  std::tuple("model", 0x108, "/data"));
    }
}

TEST(Module, GetsInkLimitsOnlyWithCalibrationKind2) {
    const CtModule module(6, ignore);
    for (int16_t kind : {0, 1, 2, 3}) {
        const Job job(zoctInitialize("model", 1, 0, 0, kind, nullptr, 0, 0, ""), zoctTerminate);
        // The record is null for each kind, yet kind 2 sets the limit to 4080, the top of the
        // level range, while 0, 1 and 3 leave it at zero.
        EXPECT_EQ(job->inkLimits[CT_INK_K], kind == 2 ? 4080 : 0);
        EXPECT_EQ(job->params.classFlags[2], 128);
    }
}

// At levels 1, 2 and 5 the module is released during the start; at 6 and 8 it is closed there and
// released with the job. At 0 and 9 nothing is called. A failing init ends the dealings at level
// 1, but at 2 and 6 the parameters are still fetched. In every case the colour follows the simple
// rule, and the module stays loaded until the job ends.
TEST(Module, IsReleasedOnceAndAsSoonAsItsLevelAllows) {
    const struct {
        int32_t level;
        bool initFails;
        std::string atStart, atEnd;
    } cases[] = {
        {0, false, "", ""},
        {1, false, "init get release ", ""},
        {1, true, "init ", ""},
        {2, true, "init get release ", ""},
        {5, false, "init get release ", ""},
        {6, true, "init get close ", "release "},
        {8, false, "init get close ", "release "},
        {9, false, "", ""},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.level);
        CtModule module(test.level, ignore);
        module.initFails = test.initFails;
        Job job = startJob(kColor);
        EXPECT_EQ(std::exchange(module.calls, ""), test.atStart);
        EXPECT_EQ(convertColor(job.get(), kOrange, 0, 0), kSimpleOrange);
        EXPECT_TRUE(module.isLoaded());
        job.reset();
        EXPECT_EQ(module.calls, test.atEnd);
        EXPECT_FALSE(module.isLoaded());
    }
}

TEST(Module, MayLeaveEverySlotNull) {
    const InfoCtLevel6 empty = {};
    for (int32_t level = 1; level <= 8; ++level) {
        const RelayModule module(INFO_KIND_CT, level, &empty);
        EXPECT_EQ(convertColor(startJob(kColor).get(), kOrange, 0, 0), kSimpleOrange);
    }
}

TEST(Module, OfALowLevelMayDropItsTablesWhenReleased) {
    for (uint32_t type = 1; type <= 5; ++type) {
        const Printer printer(type, kColor);
        auto original = std::make_unique<Printer>(printer);
        const CtModule module(type <= 2 ? 2 : 3,
                              [&](const Question& question) { original->answer(question); });
        const Job job = printer.start();
        // Zeroing before freeing makes a job that still reads the old tables give other inks, even
        // if the memory stays readable after the reset. Class 1 is the one converted below. The
        // module's answer dereferences original, so it must have been asked for the last time by
        // now.
        for (auto& table : original->classes[1].tables) std::ranges::fill(table, 0);
        original.reset();
        for (Color color : {Color{0, 0, 0}, Color{254, 254, 253}}) {
            for (uint32_t set : {0, 1})
                EXPECT_EQ(convertColor(job.get(), color, set, 1), printer.inks(color, set, 1));
        }
    }
}

// Each case takes one block away from class 1 after the printer has filled everything in. That
// class must then give up its table for the simple rule, still through its own curves, while class
// 2 goes on as before. Where tables[0] is the missing block, set 1 is converted, so a keep-gray
// table that is still there does not save the class.
TEST(Module, ThatLeavesSomethingOutGetsTheSimpleRule) {
    const struct {
        uint32_t type;
        uint16_t flags;
        void (*omit)(const Question&);
    } cases[] = {
        {3, kColor, [](const Question& question) { question.conversions[1].tables[0] = nullptr; }},
        {6, kColor, [](const Question& question) { question.finalCurves[1] = nullptr; }},
        {7, kColor, [](const Question& question) { question.wideCurves[1][CT_INK_C] = nullptr; }},
        {8, kColor, [](const Question& question) { question.wideCurves[1][CT_INK_K] = nullptr; }},
        {8, kHq, [](const Question& question) { question.hqConversions[1].tables[0] = nullptr; }},
    };
    for (const auto& test : cases) {
        const Printer printer(test.type, test.flags);
        const CtModule module(6, [&](const Question& question) {
            printer.answer(question);
            test.omit(question);
        });
        const Job job = printer.start();
        EXPECT_EQ(convertColor(job.get(), kOrange, 1, 1), printer.inksAs(CT_TABLE_NONE, kOrange, 1, 1));
        EXPECT_EQ(convertColor(job.get(), kOrange, 1, 2), printer.inks(kOrange, 1, 2));
    }

    const CtModule level1(1, [](const Question& question) { question.tableTypes[0] = 3; });
    EXPECT_EQ(convertColor(startJob(kColor).get(), kOrange, 0, 0), kSimpleOrange);
}

TEST(Module, WithoutAKeepGrayTableConvertsThatSetAsTheNormalOne) {
    for (uint32_t type : {1, 3, 6}) {
        const Printer printer(type, kColor);
        const CtModule module(type == 1 ? 2 : 6, [&](const Question& question) {
            printer.answer(question);
            // For type 1 this slot holds a gray curve of 256 bytes, for types 3 and 6 a second
            // full table. Either way the grays of set 1 must then take the normal path, so that
            // both lines agree.
            question.conversions[0].tables[1] = nullptr;
        });
        EXPECT_EQ(convertLine(printer.start().get(), testColors(), 1, 0),
                  convertLine(printer.start().get(), testColors(), 0, 0));
    }
}

TEST(Module, MayPutItsOwnBlocksInPlaceOfTheLibrarys) {
    Printer printer(6, kHq);
    const CtModule module(6, [&](const Question& question) {
        printer.answer(question);
        question.hqConversions[0].caches[1] = nullptr;
        question.wideCurves[0][CT_INK_M] = printer.classes[0].wideCurves[CT_INK_M].data();
        question.boosts[0][CT_INK_C] = printer.classes[0].boosts[CT_INK_C].data();
    });
    const HeapWatch watch;
    const std::vector<Color> colors = testColors();
    const std::vector<Ymck> inks = convertLine<uint16_t>(printer.start().get(), colors, 1, 0);
    for (size_t i = 0; i < colors.size(); ++i) ASSERT_EQ(inks[i], printer.inks(colors[i], 1, 0));
    // The vectors colors and inks still hold memory here, so the count leaves out the test's own
    // blocks. What must reach zero is what the library took, including the blocks whose pointers
    // the module has overwritten.
    EXPECT_EQ(watch.liveBlocks(), 0u);
}

// The fields are the id, whether the entry is enabled, the base class and four thresholds. The
// empty second entry is a gap that a search for the later ones has to get across.
const std::vector<SubObjEntry> kSubObjects = {
    {0x8101, 1, 2, {10, 20, 30, 40}}, {}, {0x8201, 1, 0, {5, 15, 35, 45}}, {0x8302, 1, 1, {8, 8, 8, 8}},
    {0x8400, 0, 1, {9, 9, 9, 9}},  // disabled
    {0x8502, 1, 3, {0, 0, 0, 0}},  // of no class
};

// A listed object takes the class of its entry, even a disabled one: 0x8400 gives 1 although its
// low byte is 0. Where the list yields no class from 0 to 2, the low byte is expected: 0x8502
// names class 3 and gives 2, the unlisted 0x8701 gives 1. Lower ids may depend on the class flags:
// 0x1401 gives 1, but 2 with CT_CLASS_1200_DPI. Numbers that fit nothing, such as 3 or 0xFFFFFFFF,
// give 0.
TEST(SubObjects, ConvertAsTheirBaseClass) {
    const struct {
        uint32_t object;
        uint16_t classFlags;
        uint32_t baseClass;
    } cases[] = {
        {0x8101, 0, 2},
        {0x8201, 0, 0},
        {0x8302, 0, 1},
        {0x8400, 0, 1},
        {0x8502, 0, 2},
        {0x8701, 0, 1},
        {0x8002, 0, 2},
        {0x0E01, 0, 0},
        {0x0F01, 0, 2},
        {0x1401, 0, 1},
        {0x1401, CT_CLASS_1200_DPI, 2},
        {0x1E01, CT_CLASS_1200_DPI, 0},
        {0x0702, 0, 1},
        {0x0104, 0, 1},
        {3, 0, 0},
        {7, 0, 0},
        {0xFFFFFFFF, 0, 0},
    };
    for (const Printer& printer : {Printer(5, kColor), Printer(7, kColor), Printer(7, kHq)}) {
        CtModule module(6, [&](const Question& question) {
            printer.answer(question);
            question.blackTypes[2] = CT_BLACK_LEVELS;
            question.blackTables[2].table = printer.classes[2].boosts[0].data();
        });
        module.subObjects = kSubObjects;
        const std::vector<Color> colors = testColors();
        // A function pointer carries no default arguments, so the call below has to pass the
        // format.
        const auto lineOf = printer.flags == kHq ? convertLine<uint16_t> : convertLine<uint8_t>;
        for (const auto& test : cases) {
            SCOPED_TRACE(test.object);
            const Job job = startJob(printer.flags, &printer.calibration, test.classFlags);
            EXPECT_EQ(convertColor(job.get(), kOrange, 0, test.object),
                      printer.inks(kOrange, 0, test.baseClass));
            const std::vector<Ymck> line = lineOf(job.get(), colors, 1, test.object, CT_FORMAT_RGB);
            for (size_t i = 0; i < colors.size(); ++i)
                ASSERT_EQ(line[i], printer.inks(colors[i], 1, test.baseClass));
            EXPECT_EQ(CT_GrayToK1colorEx(job.get(), 9, test.object),
                      CT_GrayToK1colorEx(job.get(), 9, test.baseClass));
        }
    }
}

TEST(SubObjects, PrintLeadingBlackWithDensityMasking) {
    CtModule module(6, [](const Question& question) { question.tableTypes[2] = CT_TABLE_MASKING; });
    module.subObjects = kSubObjects;
    EXPECT_EQ(convertColor(startJob(kColor).get(), {0, 0, 0}, 0, 0x8101), maskedInks({0, 0, 0}));
}

TEST(SubObjects, InMonochromeUseThe300DpiColumnByDefault) {
    CtModule module(6, ignore);
    module.subObjects = kSubObjects;
    for (uint16_t classFlags : {0u, CT_CLASS_600_DPI}) {
        const Job job = startJob(0, nullptr, classFlags);
        // The call overwrites object with the base class it finds, hence a fresh value in each
        // round. Without class flags 0x0701 becomes 0, with CT_CLASS_600_DPI it becomes 1.
        uint32_t object = 0x0701;
        EXPECT_EQ(SetSubObjParamCT(job.get(), &object), job->subContext);
        EXPECT_EQ(object, classFlags ? 1u : 0u);
        EXPECT_EQ(CT_1colorEx(job.get(), 0, 0, 0x0701), 255);
    }
}

TEST(SubObjects, AnswerTheDriversQuestions) {
    CtModule module(6, ignore);
    module.subObjects = kSubObjects;
    const Job job = startJob(kColor);

    uint16_t threshold = 9;
    EXPECT_EQ(CT_GetSubObjThreshold(job.get(), 0x8201, 400, &threshold), 1);
    EXPECT_EQ(threshold, 45);
    EXPECT_EQ(CT_GetSubObjThreshold(nullptr, 0x8201, 600, &threshold), 0);
    EXPECT_EQ(threshold, 0);

    // The index is the mode, and the digits are the classes that keep gray in it. In mode 6 this
    // is class 2 alone, so 2 and 0x8101 answer 1, while 0x8400, whose entry names class 1, answers
    // 0.
    const std::string classesByMode[] = {"01", "01", "0", "", "01", "1", "2", "02", "12", "012", ""};
    uint32_t keep = 9;
    for (uint16_t mode = 0; const std::string& classes : classesByMode) {
        for (const auto& [object, name] :
             {std::pair{0, '0'}, {1, '1'}, {2, '2'}, {0x8101, '2'}, {0x8400, '1'}}) {
            EXPECT_EQ(CT_GetKeepGray(job.get(), object, mode, &keep), 1);
            EXPECT_EQ(keep, classes.find(name) != classes.npos) << "mode " << mode;
        }
        ++mode;
    }
    // Mode 9 keeps gray for all three classes, so a 0 here comes from the refusal and not from the
    // mode. 0x8502 is refused although it converts as class 2.
    for (uint16_t unknown : {0x0101, 0x8502}) {
        EXPECT_EQ(CT_GetKeepGray(job.get(), unknown, 9, &(keep = 9)), 0);
        EXPECT_EQ(keep, 0u);
    }
}

// What a colour may come out as once an allocation has failed: besides the right inks, those of the simple
// rule, with the module's curves or the defaults.
std::vector<Ymck> degradedInks(const Printer& printer) {
    // The right inks have to come first, as the sweep compares with allowed[0] when nothing
    // failed. The last entry is the simple orange at ten bits, each value times four: 220 gives
    // 880.
    return {printer.inks(kOrange, 0, 2),
            printer.inksAs(CT_TABLE_NONE, kOrange, 0, 2),
            kSimpleOrange,
            {880, 520, 0, 20}};
}

TEST(Start, SurvivesEveryFailingAllocation) {
    const std::pair<int32_t, Printer> cases[] = {
        {2, {1, kColor}}, {5, {3, kColor}}, {6, {7, kColor}}, {6, {7, kHq}}};
    for (const auto& test : cases) {
        const Printer& printer = test.second;
        CtModule module(test.first, [&](const Question& question) { printer.answer(question); });
        module.subObjects = {{0x8102, 1, 2, {}}};
        const std::vector<Ymck> allowed = degradedInks(printer);
        const size_t allocations = sweepHeap([&](const HeapWatch& watch) {
            module.calls.clear();
            Job job = printer.start();
            // A start may fail on the first allocation alone. When a later one fails, the job must
            // still start and convert with whatever rule is left to it.
            ASSERT_EQ(!job, watch.hasFailed() && watch.requests() == 1);
            if (!job) return;

            const size_t requests = watch.requests();
            const Ymck inks = printer.flags == kHq ? convertLine<uint16_t>(job.get(), {kOrange}, 0, 0x8102)[0]
                                                   : convertLine(job.get(), {kOrange}, 0, 0x8102)[0];
            // A started job converts without asking for more memory, so a shortage shows at the
            // start and not in the middle of a page.
            EXPECT_EQ(watch.requests(), requests);
            EXPECT_TRUE(watch.hasFailed() ? std::ranges::count(allowed, inks) > 0 : inks == allowed[0]);
            convertColor(job.get(), {255, 255, 0}, 1, 0);

            // A table that could not be copied needs the instance.
            EXPECT_FALSE(watch.hasFailed() && module.calls.ends_with("release "));
            job.reset();
            EXPECT_TRUE(module.calls.empty() || module.calls.ends_with("release "));
            EXPECT_FALSE(module.isLoaded());
        });
        EXPECT_GE(allocations, 8u);
    }
}

TEST(Start, OfMonochromeHighPrecisionSurvivesEveryFailingAllocation) {
    CtParams params = {};
    params.flags = CT_FLAG_HIGH_PRECISION;
    const size_t allocations = sweepHeap([&](const HeapWatch&) {
        CtContext* context = CT_startEx(&params);
        // 1020 is full black at ten bits, 4 * 255, and must come out whichever later allocation
        // failed. Without a context the call answers -1, and CT_endEx still returns 1.
        EXPECT_EQ(CT_GrayToK1colorEx(context, 0, 2), context ? 1020 : -1);
        EXPECT_EQ(CT_endEx(context), 1);
    });
    EXPECT_EQ(allocations, 4u);
}

}  // namespace
}  // namespace zoepcm::test
