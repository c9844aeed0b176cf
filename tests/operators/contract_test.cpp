// What every operator promises, whatever it computes. The hostile inputs are for the sanitizers above all.
#include <zoepcm/lowlevel/black.h>
#include <zoepcm/lowlevel/float_operators.h>
#include <zoepcm/lowlevel/gray.h>
#include <zoepcm/lowlevel/hls.h>

#include <cmath>
#include <cstring>

#include "tests/operators/running_operator.h"

namespace zoepcm::test {
namespace {

// Overwrites one 32-bit word of a parameter record.
struct Damage {
    // SIZE_MAX stands for no damage, so a default Damage leaves the record as it is.
    size_t word = SIZE_MAX;
    float value = 0;
};

// One test parameter: how to start an operator, the runs that share its state, how to end it, and
// which errors it returns when the state is missing. The methods below adjust the defaults on a
// temporary and return a copy, so they can be chained inside the lists of families.
struct Family {
    const char* name;
    // Frees the record's tables if the Init fails, so an Init that freed them too is caught.
    std::function<EngineError(TestContext& memory, EngineContext* context, void** state, Damage)> init;
    // Counts the 4-byte words of the record. It is 0 for families with tables, whose records hold
    // pointers, so the damage test has no rounds for them.
    size_t damageableWords;
    std::vector<XformOperRun> runs;
    XformOperKill kill;
    bool floats = false;
    EngineError runWithoutState = MOX_ERR_MISSING_ARGUMENT;
    EngineError killWithoutState = MOX_OK;

    // Also sets the error expected from a run without state, so a needsNoState() chained after it
    // would replace that error.
    Family onFloats(EngineError error = MOX_ERR_NO_XFORM) && {
        floats = true;
        runWithoutState = error;
        return *this;
    }
    Family needsNoState() && {
        runWithoutState = MOX_OK;
        return *this;
    }
    Family withStrictKill() && {
        killWithoutState = MOX_ERR_MISSING_ARGUMENT;
        return *this;
    }
};

// The record's type is deduced apart from the one that `init` names, which lets the HLS families
// pass a plain 0. The closure keeps its own copy of `params` and damages a fresh one on each call,
// so no damage carries over to the next.
template <typename InitParams, typename Params>
Family family(const char* name, Init<InitParams> init, Params params, std::vector<XformOperRun> runs,
              XformOperKill kill) {
    const auto start = [=](TestContext&, EngineContext* context, void** state, Damage damage) {
        Params record = params;
        // Word 2, for example, replaces bytes 8 to 11, whichever fields lie there. memcpy writes
        // the bits of the float without regard to the fields' types.
        if (damage.word != SIZE_MAX) {
            std::memcpy(reinterpret_cast<char*>(&record) + 4 * damage.word, &damage.value, 4);
        }
        // This record holds a pointer. A damaged one would crash on the first read, which says
        // nothing about the operator, so the good one is put back.
        if constexpr (std::is_same_v<Params, MtrxParams>) record.curveTable = params.curveTable;
        // `record` ends with this call, so the state must not keep its address.
        return init(context, &record, state);
    };
    return {name, start, sizeof(Params) / 4, runs, kill};
}

// `makeRecord(table)` gets each of its tables from table(size in bytes).
template <typename Params, typename MakeRecord>
Family familyWithTables(const char* name, Init<Params> init, MakeRecord makeRecord,
                        std::vector<XformOperRun> runs, XformOperKill kill) {
    // Ignores the Damage, as these records consist largely of table pointers. Tables are made anew
    // for each call because a successful start hands them over to the operator.
    const auto start = [=](TestContext& memory, EngineContext* context, void** state, Damage) {
        std::vector<uint8_t*> tables;
        // The tables come from the context's own allocator, so running out of memory is tried on
        // them as well as on the operator's state.
        const EngineCallbacks& heap = static_cast<EngineContext*>(memory)->callbacks;
        const Params record = makeRecord([&](uint32_t size) {
            // The allocation may fail. A null table is still listed, so that `makeRecord` can
            // finish and the failure is found afterwards.
            auto* table = static_cast<uint8_t*>(heap.alloc(heap.memoryUser, size));
            // The highest value in each byte, which also makes each 16-bit entry 65535.
            if (table) std::fill_n(table, size, 0xFF);
            return tables.emplace_back(table);
        });
        // If a table is missing, the Init is not called, and the result is the error it would give
        // for lack of memory.
        const bool complete = std::ranges::count(tables, nullptr) == 0;
        const EngineError error = complete ? init(context, &record, state) : MOX_ERR_NO_MEMORY;
        // Only after a failure are the tables still owned here. After a success the kill releases
        // them, and freeing them here would release them twice.
        for (uint8_t* table : tables) {
            if (table && error != MOX_OK) memory.free(table);
        }
        return error;
    };
    return {name, start, 0, runs, kill};
}

std::vector<Family> curveAndMatrixFamilies() {
    // Static because the families keep a pointer to its data and run long after this function has
    // returned.
    static const std::vector<uint16_t> kCurve(256, 0xFFFF);
    const auto codes = [](uint8_t* bytes) { return reinterpret_cast<uint16_t*>(bytes); };
    // Ten channels of 256 entries with two bytes each, 5120 bytes. Ten is what the widest run of
    // the family, MOX_2B10DUpdt, needs.
    const auto update = [=](auto table) { return UpdtParams{codes(table(10 * 256 * 2)), 10, 8}; };
    const auto update16 = [=](auto table) { return Updt16PrecParams{codes(table(10 * 256 * 2)), 10, 8, 11}; };
    const GammaParams gamma = {
        {2.4F, 1.8F, 0.5F}, 8, 8, 3, {4, 0x8004, 0}, {{1, 0, 1, 0.1F}, {1, 0, 1, 0.1F}}};
    const GammaParams forwardGamma = {{2.4F, 1.8F, 0.5F}, 8, 8, 3, {4, 2, 0}, {{1, 0, 1, 0.1F}, {1, 0, 1}}};
    // Used for the 16-bit and the float matrix alike, so one record has to satisfy both Inits.
    MtrxParams curved = sampleMatrix(8, 11);
    std::ranges::fill(curved.gamma, 2.2F);
    MtrxParams sampled = sampleMatrix(8, 8);
    sampled.curveTable = kCurve.data();
    sampled.curveBits = 12;
    const MaskingParams masking = {8, 8, MOX_MASKING_PRODUCT, {{1, 0, 0, 0.2F, 0.1F}}, 0};
    return {
        familyWithTables(
            "Updt", MOX_InitUpdt, update,
            {MOX_2B1DUpdt, MOX_2B3DUpdt, MOX_2B4DUpdt, MOX_2B5DUpdt, MOX_2B10DUpdt, MOX_busFudge},
            MOX_KillUpdt),
        familyWithTables("Updt16Prec", MOX_InitUpdt16Prec, update16,
                         {MOX_2B3DUpdt16Prec, MOX_2B10DUpdt16Prec}, MOX_KillUpdt16Prec),
        familyWithTables("FloatUpdt", MOX_InitFloatUpdt, update, {MOX_Float2B1DUpdt, MOX_Float2B10DUpdt},
                         MOX_KillFloatUpdt)
            .onFloats()
            .withStrictKill(),
        family("Gamma", MOX_InitGamma, gamma, {MOX_2B3DUpdt}, MOX_KillUpdt),
        family("FloatGamma", MOX_InitFloatGamma, forwardGamma, {MOX_FloatGamma}, MOX_KillFloatGamma)
            .onFloats(),
        family("Mtrx16", MOX_InitMtrx16, sampleMatrix(8, 8), {MOX_Mtrx16, MOX_Mtrx16Gamut}, MOX_KillMtrx16),
        family("Mtrx16Curved", MOX_InitMtrx16, curved, {MOX_Mtrx16, MOX_Mtrx16Gamut}, MOX_KillMtrx16),
        family("MtrxSampled", MOX_InitMtrx, sampled, {MOX_Mtrx, MOX_MtrxGamut}, MOX_KillMtrx),
        family("FloatMtrx", MOX_InitFloatMtrx, curved, {MOX_FloatMtrx}, MOX_KillFloatMtrx).onFloats(),
        family("Masking", MOX_InitMasking, masking, {MOX_Masking}, MOX_KillMasking)};
}

std::vector<Family> colorSpaceFamilies() {
    const LabHQParams lab = {{96.42F, 100, 82.49F}, 11, 11};
    const XnYnZnParams relative = {11, 11, {}};
    const GrayParams gray = {8, 11, 1, 3, IC_SPACE_GRAY, IC_SPACE_XYZ, {96.42F, 100, 82.49F}, 0};
    const ColorWarpParams warp = {1, 3, 2.5F, 2};
    // One table of 256 bytes for each of the three inks and one for black.
    const auto black = [](auto table) { return BgucrParams{table(256), table(256), table(256), table(256)}; };
    // Three grid points along each of three inputs make 27 nodes, with four output bytes each. The
    // next grid has 3 * 3 * 3 * 3 = 81 nodes with one byte each.
    const auto grid3 = [](auto table) { return FloatTriIntrpParams{table(27 * 4), 3, 4}; };
    const auto grid4 = [](auto table) { return FloatTriIntrpParams{table(81), 3, 1}; };
    // MOX_InitBgucr appears in two families because MOX_bgucrLut needs the four tables and its
    // other runs need neither tables nor state. The second goes through familyWithTables although
    // it asks for no table, which keeps damage away from its null pointers.
    return {family("XYZ2Lab", MOX_InitXYZ2Lab, lab, {MOX_XYZ2Lab}, MOX_KillXYZ2Lab),
            family("Lab2XYZ", MOX_InitLab2XYZ, lab, {MOX_Lab2XYZ}, MOX_KillLab2XYZ),
            family("XnYnZn2Lab", MOX_InitXnYnZn2Lab, relative, {MOX_XnYnZn2Lab}, MOX_KillXnYnZn2Lab),
            family("Lab2XnYnZn", MOX_InitLab2XnYnZn, relative, {MOX_Lab2XnYnZn}, MOX_KillLab2XnYnZn),
            family("XYZ2LabHQ", MOX_InitXYZ2LabHQ, lab, {MOX_XYZ2LabHQ}, MOX_KillXYZ2LabHQ),
            family("Lab2XYZHQ", MOX_InitLab2XYZHQ, lab, {MOX_Lab2XYZHQ}, MOX_KillLab2XYZHQ),
            family("XnYnZn2LabHQ", MOX_InitXnYnZn2LabHQ, relative, {MOX_XnYnZn2LabHQ}, MOX_KillXnYnZn2LabHQ),
            family("Lab2XnYnZnHQ", MOX_InitLab2XnYnZnHQ, relative, {MOX_Lab2XnYnZnHQ}, MOX_KillLab2XnYnZnHQ),
            family("FloatLab2XYZ", MOX_InitFloatLab2XYZ, lab, {MOX_FloatLab2XYZ}, MOX_KillFloatLab2XYZ)
                .onFloats(),
            family("FloatXYZ2Lab", MOX_InitFloatXYZ2Lab, lab, {MOX_FloatXYZ2Lab}, MOX_KillFloatXYZ2Lab)
                .onFloats(),
            family("Gray", MOX_InitGray, gray, {MOX_gray2xyz, MOX_gray2lab, MOX_xyz2gray}, MOX_KillGray),
            family("KGen", MOX_InitKGen_minCMY, KGenParams{}, {MOX_kgenMinCMY}, MOX_KillKGen).needsNoState(),
            family("Black", MOX_InitBlack, BlackParams{}, {MOX_lab2black}, MOX_KillBlack).needsNoState(),
            familyWithTables("BgucrLut", MOX_InitBgucr, black, {MOX_bgucrLut}, MOX_KillBgucr),
            familyWithTables(
                "Bgucr", MOX_InitBgucr, [](auto) { return BgucrParams{}; }, {MOX_bgucrKRemoval, MOX_bgucrMin},
                MOX_KillBgucr)
                .needsNoState(),
            family("RGB2HLS", MOX_InitRGB2HLS, 0, {MOX_RGB2HLS, MOX_CMY2HLS}, MOX_KillRGB2HLS),
            family("HLS2CMY", MOX_InitHLS2CMY, 0, {MOX_HLS2RGB, MOX_HLS2CMY}, MOX_KillHLS2CMY),
            family("ColorWarp", MOX_InitColorWarp, warp, {MOX_ColorWarp}, MOX_KillColorWarp),
            family("HLSAdj", MOX_InitHLSAdj, HLSAdjParams{0, 0, 1, warp}, {MOX_HLSAdj}, MOX_KillHLSAdj),
            familyWithTables("FloatGrid3", MOX_InitFloat3DtoNDTriIntrp, grid3, {MOX_Float3DtoNDTriInterp},
                             MOX_KillFloat3DtoNDTriIntrp)
                .onFloats(MOX_ERR_MISSING_ARGUMENT)
                .withStrictKill(),
            familyWithTables("FloatGrid4", MOX_InitFloat4DtoNDTriIntrp, grid4, {MOX_Float4DtoNDTriInterp},
                             MOX_KillFloat4DtoNDTriIntrp)
                .onFloats(MOX_ERR_MISSING_ARGUMENT)};
}

std::vector<Family> appearanceFamilies() {
    // A reference is enough here, since each family copies the record it is given.
    const CAMParams& both = kSampleConditions;
    return {family("FCAM", MOX_InitFCAM, sourceSide(both), {MOX_FCAM}, MOX_KillFCAM).withStrictKill(),
            family("ICAM", MOX_InitICAM, sourceSide(both), {MOX_ICAM}, MOX_KillICAM).withStrictKill(),
            family("CAM", MOX_InitCAM, both, {MOX_CAM}, MOX_KillCAM).withStrictKill(),
            family("CAM02", MOX_InitCAM02, both, {MOX_CAM02}, MOX_KillCAM02).withStrictKill(),
            family("CAT", MOX_InitCAT, asCie1994(both), {MOX_CAT}, MOX_KillCAT).withStrictKill()};
}

class OperatorContract : public testing::TestWithParam<Family> {
protected:
    // Runs over every mix of the values, in a buffer of exactly the promised size.
    template <typename Slot>
    void runOnMixesOf(const std::array<Slot, 5>& values, void* state) {
        // Three independent choices among five values make 5 * 5 * 5 = 125 pixels.
        constexpr uint16_t kCount = 125;
        for (const XformOperRun run : GetParam().runs) {
            // Refilled for each run, because operators write their results over their input. The
            // buffer has room for the highest channel count, though the mixes fill only four slots
            // per pixel; the rest holds the last value.
            std::vector<Slot> slots(kCount * MOX_MAX_CHANNELS, values.back());
            for (size_t i = 0; i < kCount; ++i) {
                // Slots 0 and 2 share a value while slots 1 and 3 vary on their own. Pixel 38 gets
                // values 2, 3, 2 and 1, which for 16-bit slots means 2047, 0x8000, 2047 and 255.
                std::ranges::copy(
                    std::array{values[i / 5 % 5], values[i % 5], values[i / 5 % 5], values[i / 25]},
                    &slots[4 * i]);
            }
            // Only the return code is checked: for such input there is no expected color.
            EXPECT_EQ(run(context, slots.data(), state, kCount), MOX_OK);
        }
    }

    // Ends the state, so the caller must not use or kill it again.
    void runOnHostilePixelsAndKill(void* state) {
        if (GetParam().floats) {
            // NaN and infinity matter most where a float is turned into a table index, since
            // comparisons with NaN are false and can slip past a range check.
            runOnMixesOf<float>({0, -1e30F, 255.5F, NAN, INFINITY}, state);
        } else {
            // Includes values far above the 8 and 11 bits that the records announce, as a 16-bit
            // slot can hold them whatever the precision.
            runOnMixesOf<uint16_t>({0, 255, 2047, 0x8000, 0xFFFF}, state);
        }
        EXPECT_EQ(GetParam().kill(context, state), MOX_OK);
    }

    TestContext context;
};

TEST_P(OperatorContract, NamesAMissingContextOrState) {
    const Family& family = GetParam();
    void* state = nullptr;
    EXPECT_EQ(family.init(context, nullptr, &state, {}), MOX_ERR_NO_CONTEXT);
    // Asserted, not just expected: the rest of the test needs a state.
    ASSERT_EQ(family.init(context, context, &state, {}), MOX_OK);
    for (const XformOperRun run : family.runs) {
        // Floats are the wider of the two slot types, so this buffer is large enough for the
        // 16-bit operators as well.
        std::array<float, MOX_MAX_CHANNELS> pixel = {};
        EXPECT_EQ(run(nullptr, pixel.data(), state, 1), MOX_ERR_NO_CONTEXT);
        EXPECT_EQ(run(context, pixel.data(), nullptr, 1), family.runWithoutState);
        // With a count of 0 the pixel pointer must not be used, so null is accepted.
        EXPECT_EQ(run(context, nullptr, state, 0), MOX_OK);
    }
    // A kill without context must leave the state alone, because the last line still has to end
    // the same state successfully.
    EXPECT_EQ(family.kill(nullptr, state), MOX_ERR_NO_CONTEXT);
    EXPECT_EQ(family.kill(context, nullptr), family.killWithoutState);
    EXPECT_EQ(family.kill(context, state), MOX_OK);
}

TEST_P(OperatorContract, LeavesNothingBehindWhenMemoryRunsOut) {
    // Each round starts with a null state, so a pointer left behind by a failed Init shows up as a
    // state without MOX_OK. A successful round also runs and kills its state, which gives the
    // memory back before the round ends.
    sweepAllocations(context, [&] {
        void* state = nullptr;
        const EngineError error = GetParam().init(context, context, &state, {});
        EXPECT_EQ(state != nullptr, error == MOX_OK);
        if (state) runOnHostilePixelsAndKill(state);
        return error;
    });
}

// Asks only that a damaged record is refused as a configuration, leaving no state and no memory behind, or
// taken and then run and killed without an error. What it looks for above all, a step outside a table or
// the state, shows only under the sanitizers: on other builds such a step passes unseen.
TEST_P(OperatorContract, RefusesOrSurvivesAnyWordOfItsRecord) {
    for (size_t word = 0; word < GetParam().damageableWords; ++word) {
        // Zero, tiny, huge and non-finite values attack divisions and powers. In an integer field
        // the same bits mean something else: -1.0F is 0xBF800000, a very large count or a negative
        // number.
        for (const float value : {0.0F, -1.0F, 1e-30F, 3e38F, -32768.0F, INFINITY, NAN}) {
            SCOPED_TRACE(testing::Message() << "word " << word << " = " << value);
            void* state = nullptr;
            const EngineError error = GetParam().init(context, context, &state, {word, value});
            EXPECT_EQ(state != nullptr, error == MOX_OK);
            // Runs before the error code is judged, so that an accepted state is released in any
            // case.
            if (error == MOX_OK) runOnHostilePixelsAndKill(state);
            ASSERT_TRUE(error == MOX_OK || error == MOX_ERR_CONFIGURATION || error == MOX_ERR_NOT_SUPPORTED);
        }
    }
}

// Found by GoogleTest through the type of its argument. PrintToStringParamName uses the printed
// text in the test's name, so a family's name must be unique within its suite and contain only
// letters, digits and underscores.
void PrintTo(const Family& family, std::ostream* stream) {
    *stream << family.name;
}

// The prefix and the family's name frame the test's name, as in
// CurvesAndMatrices/OperatorContract.NamesAMissingContextOrState/Updt, which allows a filter to
// pick one operator.
INSTANTIATE_TEST_SUITE_P(CurvesAndMatrices, OperatorContract, testing::ValuesIn(curveAndMatrixFamilies()),
                         testing::PrintToStringParamName());
INSTANTIATE_TEST_SUITE_P(ColorSpaces, OperatorContract, testing::ValuesIn(colorSpaceFamilies()),
                         testing::PrintToStringParamName());
INSTANTIATE_TEST_SUITE_P(Appearance, OperatorContract, testing::ValuesIn(appearanceFamilies()),
                         testing::PrintToStringParamName());

}  // namespace
}  // namespace zoepcm::test
