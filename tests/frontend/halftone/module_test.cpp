/*
 * Runs halftoning jobs against scripted modules that supply matrices, sub-objects and curves at
 * interface levels 1 to 3. The callbacks have no state of their own: they read their instructions
 * from the global `script` and append a letter to it for each call, so a test can check both the
 * order of calls and their effect. A test registers a module, creates a job, which questions the
 * module while it is being set up, and then finds out from converted lines which matrix each
 * object word leads to. The last tests call the readers directly and make memory run out.
 */
#include "tests/frontend/common/heap_watch.h"
#include "tests/frontend/common/test_module.h"
#include "tests/frontend/halftone/job.h"

namespace zoepcm::test {
namespace {

// A module whose n-th matrix is the single threshold 10 n, and which writes down what it is asked.
struct Script {
    // One letter for each call: i for init, d for a matrix, s for a sub-object, c for curves, x
    // for close and r for release. Asking for the number of sub-objects leaves no letter.
    std::string calls;
    int matrices = 0;
    // Counted from 1, so the default 0 refuses none. A refused matrix still uses up its number,
    // and the next one keeps its threshold.
    int refusedMatrix = 0;
    bool initFails = false;
    bool hasCurves = true;
} script;

constexpr uint8_t kThresholds[] = {0, 10, 20, 30, 40, 50, 60, 70};

// The third gives no answer; the fourth is disabled and the fifth has no such base class.
constexpr SubObjEntry kSubObjects[] = {{0x8101, 1, 1, {9, 20, 0, 0}},
                                       {0x8201, 1, 1, {30, 15, 0, 0}},
                                       {},
                                       {0x8302, 0, 2, {9, 9, 9, 9}},
                                       {0x8402, 1, 3, {}},
                                       {0x8500, 1, 0, {}}};

constexpr InfoHtLevel3 kLevel3 = {
    .release = [](InfoInstanceWord*) { script.calls += 'r'; },
    .init =
        [](InfoInstanceWord* instance, const char*, const char*) {
            // The instance word doubles as the result: zero means that init failed, and no further
            // call is then expected.
            script.calls += 'i';
            *instance = !script.initFails;
        },
    .close = [](InfoInstanceWord*) { script.calls += 'x'; },
    .dither = [](InfoInstanceWord*, const char*, uint16_t, HtDither* description, uint16_t, uint16_t,
                 uint16_t first, uint16_t second) -> uint32_t {
        script.calls += 'd';
        EXPECT_EQ(std::pair(first, second), (std::pair<uint16_t, uint16_t>(11, 22)));
        description->kind3 = {3, 1, 1, 1, 1, 0, 0, &kThresholds[++script.matrices]};
        return script.matrices != script.refusedMatrix;
    },
    .subObjectCount = [](InfoInstanceWord*, const char*, uint16_t) -> uint32_t {
        return std::size(kSubObjects);
    },
    .subObject = [](InfoInstanceWord*, const char*, uint16_t, uint32_t number, uint32_t* id,
                    uint32_t* enabled, uint32_t* baseClass, uint32_t* at300, uint32_t* at600, uint32_t*,
                    uint32_t*) -> uint32_t {
        script.calls += 's';
        const SubObjEntry& entry = kSubObjects[number - 1];
        std::tie(*id, *enabled, *baseClass) = std::tie(entry.id, entry.enabled, entry.baseClass);
        std::tie(*at300, *at600) = std::tie(entry.thresholds[0], entry.thresholds[1]);
        return entry.id != 0;
    },
    .curves = [](InfoInstanceWord*, const char*, uint16_t, uint16_t, uint16_t, uint8_t* curves) -> uint32_t {
        script.calls += 'c';
        // The curves are filled even when the answer is no, so a caller that ignored the answer
        // would print solid instead of using the identity.
        std::fill_n(curves, HT_CURVES_SIZE, 255);
        return script.hasCurves;
    }};

constexpr InfoHtLevel2 kLevel2 = {kLevel3.release, kLevel3.init, kLevel3.dither, kLevel3.curves};

// The lightest ink that gives a dot in the first column of line 0.
int firstInkedTone(const Job& job, uint32_t object) {
    int tone = 0;
    while (tone < 255 && job.line(Bytes(64, tone), 2, 0, 0, object)[0] < 0x80) ++tone;
    return tone;
}

class HalftoneModule : public testing::Test {
    // `script` is global and its matrix counter must start from zero for the expected thresholds
    // to hold.
    void SetUp() override { script = {}; }
};

TEST_F(HalftoneModule, LevelOneGivesOneMatrixAndLeavesDiffusionAlone) {
    const InfoHtLevel1 table = {
        nullptr,
        [](InfoInstanceWord*, const char*, uint16_t, int16_t, uint16_t, uint16_t, uint32_t* size,
           uint32_t* rotation, const uint8_t** thresholds) -> uint32_t {
            std::tie(*size, *rotation, *thresholds) = std::tuple(2, HT_ROTATE_180, kThresholds);
            return 1;
        }};
    const RelayModule module(INFO_KIND_HT, 1, &table);
    // The module gives the 2 by 2 matrix 0, 10, 20, 30 with a half turn, which reverses it.
    EXPECT_EQ(Job(kMono, 0).matrices(0, 2)[0].thresholds, (Levels{30, 20, 10, 0}));
    EXPECT_EQ(Job(kColor, HT_ERROR_DIFFUSION).line(Bytes(64, 255), 2), Bytes(2, 0xFF));
    EXPECT_EQ(module.askedDirectory, "/data");
    EXPECT_FALSE(module.isLoaded());
}

TEST_F(HalftoneModule, LevelTwoSetsEachClassAndIsReleasedAtOnce) {
    const RelayModule module(INFO_KIND_HT, 2, &kLevel2);
    script.refusedMatrix = 1;
    {
        const Job job(kMono, 0);
        EXPECT_EQ(firstInkedTone(job, 0), Dither_Mono_1bit[0] + 1);
        EXPECT_EQ(firstInkedTone(job, 1), 21);
        EXPECT_EQ(firstInkedTone(job, 2), 31);
        // Level 2 asks for one matrix per class and releases the module while the job is still
        // being created. The first was refused, so class 0 keeps its built-in screen, and classes
        // 1 and 2 get thresholds 20 and 30.
        EXPECT_EQ(script.calls, "idddr");
    }
    EXPECT_EQ(script.calls, "idddr");

    script = {.calls = "", .initFails = true};
    EXPECT_EQ(firstInkedTone(Job(kMono, 0), 1), Dither_Mono_1bit[0] + 1);
    EXPECT_EQ(script.calls, "i");
}

TEST_F(HalftoneModule, CurvesReplaceTheBuiltInOnesAndNoAnswerMeansTheIdentity) {
    const Bytes gray(4 * 64, 128);
    const Bytes withIdentity = Job(kColor, HT_NOISE_DIFFUSION, 0, 64).line(gray, 8);
    ASSERT_NE(Job(kMono, HT_NOISE_DIFFUSION | HT_600_DPI, 0, 64).line(gray, 8), withIdentity);

    const RelayModule module(INFO_KIND_HT, 2, &kLevel2);
    // The module's curves map every tone to 255, so even mid gray comes out solid.
    EXPECT_EQ(Job(kMono, HT_NOISE_DIFFUSION | HT_600_DPI, 0, 64).line(gray, 8), Bytes(8, 0xFF));
    script.hasCurves = false;
    EXPECT_EQ(Job(kMono, HT_NOISE_DIFFUSION | HT_600_DPI, 0, 64).line(gray, 8), withIdentity);
}

TEST_F(HalftoneModule, LevelThreeGivesSubObjectsTheirOwnMatrices) {
    const RelayModule module(INFO_KIND_HT, 3, &kLevel3);
    script.refusedMatrix = 6;
    {
        // Without a resolution, colour takes the thresholds for 600 dpi.
        const Job job(kColor, 0);
        // Without the top bit, the high byte is a size, and the smallest threshold above it wins.
        // At 600 dpi class 1 has 20 for 0x8101 and 15 for 0x8201: size 10 finds 0x8201 with tone
        // 51, size 15 is no longer below 15 and finds 0x8101 with 41, and size 20 finds neither
        // and falls back to the class with 21.
        const std::pair<uint32_t, int> expected[] = {{0x8101, 41}, {0x8201, 51}, {0x0A01, 51}, {0x0F01, 41},
                                                     {0x1401, 21}, {0x8302, 31}, {0x0102, 31}, {0x8402, 31},
                                                     {0x8500, 11}, {0x8703, 11}};
        for (const auto& [object, tone] : expected)
            EXPECT_EQ(firstInkedTone(job, object), tone) << std::hex << object;
        EXPECT_EQ(job.matrices(0, 0x8201)[0].thresholds, Levels{50});

        uint16_t threshold = 0;
        EXPECT_EQ(HT_GetSubObjThreshold(job, 0x8201, 300, &threshold), 1);
        EXPECT_EQ(threshold, 30);
        EXPECT_EQ(HT_GetSubObjThreshold(job, 0x8500, 300, &threshold), 0) << "it got no matrix";
        // Three matrices for the classes come first, then the six sub-objects. Only the first,
        // second and last are followed by a request for a matrix, and the last is refused. Close
        // ends the questions, while release waits until the job is gone.
        EXPECT_EQ(script.calls, "idddsdsdssssdx");
    }
    EXPECT_EQ(script.calls.back(), 'r');

    script = {};
    // A mono job without a resolution goes by the 300 dpi thresholds, 9 and 30, so size 5 finds
    // 0x8101. At 600 dpi it would have found 0x8201 and given 51.
    EXPECT_EQ(firstInkedTone(Job(kMono, 0), 0x0501), 41);
    EXPECT_EQ(Job(kMono, HT_ERROR_DIFFUSION).line(Bytes(16, 255), 2, 0, 0, 0x8101), Bytes(2, 0xFF));
}

// Two sub-objects of class 1 that are found by size: 0x0101 below 50 with a 1-bit screen, and 0x0201
// below 10 with a 4-bit one. Looked up as object words themselves, both ids would find 0x0201.
constexpr uint8_t kOneBitScreen[] = {32, 160, 224, 96};
constexpr uint8_t kTwoBitScreen[] = {10, 90, 170, 50, 130, 210, 30, 110, 190, 70, 150, 230};
constexpr auto kFourBitScreen = [] {
    std::array<uint8_t, 4 * 15> cells{};
    // Threshold t of cell c is 16 t + c, so each cell rises and no two cells are alike: entry 17
    // is threshold 2 of cell 1, which is 33.
    for (size_t i = 0; i < cells.size(); ++i) cells[i] = static_cast<uint8_t>(i % 15 * 16 + i / 15);
    return cells;
}();

constexpr InfoHtLevel3 kSizedSubObjects = {
    .release = kLevel3.release,
    .init = kLevel3.init,
    .close = kLevel3.close,
    .dither = [](InfoInstanceWord*, const char*, uint16_t, HtDither* description, uint16_t, uint16_t,
                 uint16_t, uint16_t) -> uint32_t {
        // The three classes keep their built-in screens.
        switch (++script.matrices) {
        case 4: description->kind3 = {3, 1, 2, 2, 1, 0, 0, kOneBitScreen}; return 1;
        case 5: description->kind3 = {3, 1, 2, 2, 4, 0, 0, kFourBitScreen.data()}; return 1;
        default: return 0;
        }
    },
    .subObjectCount = [](InfoInstanceWord*, const char*, uint16_t) -> uint32_t { return 2; },
    .subObject = [](InfoInstanceWord*, const char*, uint16_t, uint32_t number, uint32_t* id,
                    uint32_t* enabled, uint32_t* baseClass, uint32_t* at300, uint32_t* at600,
                    uint32_t* at1200, uint32_t* other) -> uint32_t {
        *id = number == 1 ? 0x0101 : 0x0201;
        *enabled = *baseClass = 1;
        *at300 = *at600 = *at1200 = *other = number == 1 ? 50 : 10;
        return 1;
    },
    .curves = nullptr};

TEST_F(HalftoneModule, ASubObjectFoundBySizeHalftonesWithTheScreenThatItExports) {
    const RelayModule module(INFO_KIND_HT, 3, &kSizedSubObjects);
    constexpr int32_t kCount = 64;
    const Job job(kMono, HT_600_DPI, 0, kCount);
    const Levels values = randomValues(kCount, 255, 3);

    // The line that the exported matrix makes of `values`, in exactly the bytes that it needs.
    const auto expectLineAsExported = [&](uint32_t object, uint32_t bits) {
        SCOPED_TRACE(testing::Message() << std::hex << object);
        const ExportedMatrix matrix = job.matrices(0, object).at(0);
        EXPECT_EQ(matrix.header.bits, bits);
        Levels levels;
        for (size_t x = 0; x < values.size(); ++x) levels.push_back(matrix.level(values[x], x, 2));
        // The length follows the exported bit count: 64 pixels take 8 bytes at 1 bit and 32 at 4.
        // A line made with another screen's depth would leave bytes unwritten or hit the guard.
        const Bytes expected = packed(levels, static_cast<int>(matrix.header.bits));
        EXPECT_EQ(job.line(asSamples(values), expected.size(), 0, 2, object), expected);
    };
    // The smallest threshold above the size wins: 50 for size 12, 10 for sizes 1, 2 and 5.
    for (const auto& [object, bits] : {std::pair(0x0C01U, 1U), {0x0101U, 4U}, {0x0201U, 4U}, {0x0501U, 4U}})
        expectLineAsExported(object, bits);

    // A new screen goes to the sub-object that the object finds, and to no other.
    const HtDither3 twoBits = {3, 1, 2, 2, 2, 0, 0, kTwoBitScreen};
    // Size 12 finds the sub-object whose id is 0x0101, so that one gets the new screen. The object
    // word 0x0101 means size 1, finds 0x0201 and must still export 4 bits.
    ASSERT_EQ(HT_SetMatrixEx(job, &twoBits, 0x0C01), 1);
    expectLineAsExported(0x0C01, 2);
    expectLineAsExported(0x0101, 4);
}

TEST_F(HalftoneModule, AReaderPassesOnTheModulesLastAnswerIfAnythingWasSet) {
    InfoHtLevel2 table = kLevel2;
    table.curves = nullptr;
    table.dither = [](InfoInstanceWord*, const char*, uint16_t, HtDither* description, uint16_t, uint16_t,
                      uint16_t size, uint16_t) -> uint32_t {
        description->kind1 = {1, 1, size, size, 1, 0, kThresholds};
        return 7;
    };
    // The callback returns 7 both times and takes its matrix side from firstModuleWord. Side 2 can
    // be installed, so the 7 is passed on; side 0 is refused, nothing gets set, and the result is
    // 0.
    for (const auto& [size, expected] : {std::pair(2, 7), std::pair(0, 0)}) {
        HtParams params = {};
        params.firstModuleWord = size;
        params.classMethodFlags[2] = HT_NOISE_DIFFUSION;  // nothing to ask for this class
        HtHandle* handle = HT_startEx(&params);
        EXPECT_EQ(ht_GetExternalParamL2(handle, "Test", 0, &table), expected);
        HT_endEx(handle);
    }
}

TEST_F(HalftoneModule, TheEndCallWithoutAModuleLeavesTheInstanceAlone) {
    const HtParams params = {};
    HtHandle* handle = HT_startEx(&params);
    const InfoHtLevel3 table = {kLevel3.release, kLevel3.init, kLevel3.close, {}, {}, {}, {}};
    ht_GetExternalParamL3(handle, "Test", 0, &table);
    HT_endEx(handle);
    // The reader was given its table directly, so the handle has no module of its own and HT_endEx
    // adds no release.
    EXPECT_EQ(script.calls, "ix");
}

TEST_F(HalftoneModule, LackOfMemoryGivesNoHandleOrAWorkingOne) {
    const RelayModule module(INFO_KIND_HT, 3, &kLevel3);
    for (uint16_t method : {0U, HT_ERROR_DIFFUSION, HT_NOISE_DIFFUSION}) {
        sweepHeap([&](const HeapWatch& watch) {
            // The sweep runs this body repeatedly. Without a reset the matrix counter would go on
            // growing and index past the end of kThresholds.
            script = {};
            const Job job(kColor, method);
            // A null handle is accepted only if an allocation really failed. A job that was
            // created in spite of a failure must still print full ink as solid for the three
            // classes and a sub-object.
            ASSERT_TRUE(job || watch.hasFailed());
            if (!job) return;
            const size_t requests = watch.requests();
            for (uint32_t object : {0, 1, 2, 0x8101})
                EXPECT_EQ(job.line(Bytes(64, 255), 2, 1, 0, object), Bytes(2, 0xFF));
            EXPECT_EQ(watch.requests(), requests) << "lines allocate nothing";
        });
    }
}

}  // namespace
}  // namespace zoepcm::test
