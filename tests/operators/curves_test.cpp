/*
 * Checks the operators that send each channel through its own lookup table, and the parametric
 * curves that fill such tables. The table tests load tables whose outputs differ by thousands, so
 * a result shows which table a channel went through. Each one builds a RunningOperator from an
 * init, its parameters and the matching kill, then runs pixels against the state that the init
 * made. The curve tests compare whole tables with formulas written out in double precision, and
 * then go through the init to check table sharing and refusals.
 */
#include <zoepcm/lowlevel/float_operators.h>

#include <cmath>
#include <numeric>

#include "tests/operators/running_operator.h"

namespace zoepcm::test {
namespace {

using CurveParams = std::array<float, MOX_CURVE_PARAMS>;

// Table k adds 1000 (k + 1).
auto numberedTables(uint16_t channels) {
    // Returns a callable rather than the parameters, because the tables have to come from the
    // context of the operator that will use them.
    return [channels](TestContext& context) {
        std::vector<uint16_t> values(256 * channels);
        for (size_t i = 0; i < values.size(); ++i) values[i] = i % 256 + 1000 * (i / 256 + 1);
        return UpdtParams{context.table(values), channels, 8};
    };
}

// The last channel's code lies beyond its table.
template <typename Slot, size_t Slots>
void expectEachChannelInItsTable(RunningOperator& tables, XformOperRun run, size_t channels) {
    // With 4 slots and 3 channels, {7, 8, 9, 256} must become {7, 1008, 2009, 3255}. Slot 0 has no
    // table and passes through, and the code 256 is read as 255, the last entry of an 8-bit table.
    std::array<Slot, Slots> in;
    std::iota(in.begin(), in.end(), 7);
    in.back() = 256;
    auto expected = in;
    expected.back() = 255;
    for (size_t k = 0; k < channels; ++k) expected[Slots - channels + k] += 1000 * (k + 1);
    EXPECT_EQ(tables.all(run, std::vector(9, in)), std::vector(9, expected)) << channels << " channels";
}

template <typename Slot>
void expectFamily(Init<UpdtParams> init, const std::array<XformOperRun, 9>& runs, XformOperKill kill) {
    // The channel count goes 1, 3, 4, 5 and so on to 10, in step with the nine runs, so callers
    // must list them in that order. Up to 4 channels a pixel has 4 slots, and beyond that 10, of
    // which the first ones pass through when there are fewer channels.
    uint16_t channels = 1;
    for (const XformOperRun run : runs) {
        RunningOperator tables(init, numberedTables(channels), kill);
        (channels <= 4 ? expectEachChannelInItsTable<Slot, 4>
                       : expectEachChannelInItsTable<Slot, 10>)(tables, run, channels);
        channels += channels == 1 ? 2 : 1;
    }
}

TEST(ChannelTables, EachRunSendsItsRightAlignedChannelsThroughTheirOwnTables) {
    // Adapts the init that takes two precisions to the signature expectFamily needs, with 14 as
    // the second one. It captures nothing, so it converts to a plain function pointer.
    const Init<UpdtParams> initTwoPrecisions = [](EngineContext* context, const UpdtParams* params,
                                                  void** state) {
        const Updt16PrecParams both = {params->tables, params->channels, params->bits, 14};
        return MOX_InitUpdt16Prec(context, &both, state);
    };
    expectFamily<uint16_t>(MOX_InitUpdt,
                           {MOX_2B1DUpdt, MOX_2B3DUpdt, MOX_2B4DUpdt, MOX_2B5DUpdt, MOX_2B6DUpdt,
                            MOX_2B7DUpdt, MOX_2B8DUpdt, MOX_2B9DUpdt, MOX_2B10DUpdt},
                           MOX_KillUpdt);
    expectFamily<uint16_t>(
        initTwoPrecisions,
        {MOX_2B1DUpdt16Prec, MOX_2B3DUpdt16Prec, MOX_2B4DUpdt16Prec, MOX_2B5DUpdt16Prec, MOX_2B6DUpdt16Prec,
         MOX_2B7DUpdt16Prec, MOX_2B8DUpdt16Prec, MOX_2B9DUpdt16Prec, MOX_2B10DUpdt16Prec},
        MOX_KillUpdt16Prec);
    expectFamily<float>(
        MOX_InitFloatUpdt,
        {MOX_Float2B1DUpdt, MOX_Float2B3DUpdt, MOX_Float2B4DUpdt, MOX_Float2B5DUpdt, MOX_Float2B6DUpdt,
         MOX_Float2B7DUpdt, MOX_Float2B8DUpdt, MOX_Float2B9DUpdt, MOX_Float2B10DUpdt},
        MOX_KillFloatUpdt);
}

TEST(ChannelTables, FloatsTakeTheNearestEntry) {
    RunningOperator tables(MOX_InitFloatUpdt, numberedTables(4), MOX_KillFloatUpdt);
    // 9.49 goes to entry 9 and 9.5 up to entry 10. A negative value and a NaN both take entry 0,
    // which leaves the bare 3000 and 4000 of their tables.
    EXPECT_EQ(tables.one(MOX_Float2B4DUpdt, FloatPixel{9.49F, 9.5F, -3, NAN}),
              (FloatPixel{1009, 2010, 3000, 4000}));
}

TEST(ChannelTables, FudgeSparesNeutrals) {
    RunningOperator tables(MOX_InitUpdt, numberedTables(3), MOX_KillUpdt);
    // Three equal channels come back untouched, while a difference of 1 in a single channel sends
    // all three through their tables. Slot 0 stays 1 either way.
    EXPECT_EQ(tables.one(MOX_busFudge, {1, 50, 50, 50}), (Pixel{1, 50, 50, 50}));
    EXPECT_EQ(tables.one(MOX_busFudge, {1, 50, 50, 51}), (Pixel{1, 1050, 2050, 3051}));
}

TEST(ChannelTables, ARunForMoreChannelsThanThereAreTablesIsRefused) {
    RunningOperator tables(MOX_InitUpdt, numberedTables(3), MOX_KillUpdt);
    Pixel pixel = {};
    // The state holds three tables, so a fourth channel would read past them. The run itself must
    // report this, since the init cannot know which run will follow.
    EXPECT_EQ(MOX_2B4DUpdt(TestContext(), pixel.data(), tables.state(), 1), MOX_ERR_CONFIGURATION);
}

// One curve and the function it must follow for x from 0 to 1. The gamma is the exponent as
// applied, so the inverse of a square carries 0.5. In the types from 0x8000 on, the threshold lies
// on the output side of the forward curve: for 0x8004 it is c * d + f = 0.5 * 0.5 + 0.125 = 0.375.
struct CurveCase {
    uint16_t type;
    float gamma;
    CurveParams params;
    double (*model)(double x);
};

// Some jump at their threshold, so that a wrong one shows. Some leave the range.
const CurveCase kCurves[] = {
    {0, 2.2F, {}, [](double x) { return std::pow(x, 2.2); }},
    {1, 2, {2, -0.5F}, [](double x) { return x < 0.25 ? 0 : std::pow(2 * x - 0.5, 2); }},
    {2, 2, {1, -0.25F, 0.125F}, [](double x) { return x < 0.25 ? 0.125 : std::pow(x - 0.25, 2) + 0.125; }},
    {3,
     3,
     {0.5F, 0.5F, 0.25F, 0.375F},
     [](double x) { return x < 0.375 ? x / 4 : std::pow(x / 2 + 0.5, 3); }},
    {4,
     2,
     {1, 0, 0.5F, 0.5F, 0.25F, -0.125F},
     [](double x) { return x < 0.5 ? x / 2 - 0.125 : x * x + 0.25; }},
    {0x8000, 0.5F, {}, [](double x) { return std::sqrt(x); }},
    {0x8001, 0.5F, {0.5F, 0.25F}, [](double x) { return 2 * std::sqrt(x) - 0.5; }},
    {0x8002,
     0.5F,
     {1, -0.25F, 0.125F},
     [](double x) { return x < 0.125 ? 0 : std::sqrt(x - 0.125F) + 0.25; }},
    {0x8003,
     0.5F,
     {2, 0.125F, 0.5F, 0.25F},
     [](double x) { return x < 0.125 ? 2 * x : std::sqrt(x) / 2 - 0.0625; }},
    {0x8004,
     0.5F,
     {1, 0, 0.5F, 0.5F, 0.25F, 0.125F},
     [](double x) { return x < 0.375 ? 2 * x - 0.25 : std::sqrt(x - 0.25); }},
    // A negative base counts as 0, a negative gamma stays in range, and what has no value is 0.
    {4, 2, {1, -0.5F, 0, 0, 0.25F, 0}, [](double x) { return std::pow(std::max(x - 0.5, 0.0), 2) + 0.25; }},
    {0, -1, {}, [](double) { return 1.0; }},
    {3, 1, {NAN}, [](double) { return 0.0; }},
};

TEST(ParametricCurves, TablesFollowTheIccFormulas) {
    for (const CurveCase& curve : kCurves) {
        SCOPED_TRACE(&curve - kCurves);
        std::array<uint16_t, 256> codes;
        std::array<float, 256> values;
        // The maxima 255 and 2047 make entry i stand for x = i / 255 and the value 1 for the code
        // 2047.
        ASSERT_EQ(createGammaLut(codes.data(), curve.gamma, 255, 2047, 256, curve.type, curve.params.data()),
                  MOX_OK);
        ASSERT_EQ(
            computeGammaLut(values.data(), curve.gamma, 2, 255, 2047, 256, curve.type, curve.params.data()),
            MOX_OK);
        for (int i = 0; i < 256; ++i) {
            const double expected = std::clamp(curve.model(i / 255.0), 0.0, 1.0);
            // Rounding to the nearest code is off by at most 0.5, and the extra 0.001 leaves room
            // for single precision.
            ASSERT_NEAR(codes[i], 2047 * expected, 0.501) << i;
            // The scale of 2 makes the top 4094. Entry 0 is 0 here whatever the curve says: the
            // type 2 case starts at 0.125, which gives the code 256 above but the value 0 in this
            // table.
            ASSERT_NEAR(values[i], i == 0 ? 0 : 4094 * expected, 0.01) << i;
        }
    }
}

TEST(ParametricCurves, ChannelsShareATableOnlyWhenAllTheirParametersAgree) {
    GammaParams params = {{1, 1, 1, 1}, 8, 11, 4, {4, 4, 4, 4}, {}};
    // The threshold d = 2 lies above every x, so all inputs take the linear branch, where c is 0.
    for (auto& curve : params.curveParams) curve[3] = 2;  // f alone gives the value
    params.curveParams[0][5] = params.curveParams[1][5] = params.curveParams[3][5] = 1;
    RunningOperator curves(MOX_InitGamma, params, MOX_KillUpdt);
    // Channel 2 differs from the others in its last parameter alone. Sharing a table with any of
    // them would turn its 0 into 2047.
    EXPECT_EQ(curves.one(MOX_2B4DUpdt, {9, 9, 9, 9}), (Pixel{2047, 2047, 0, 2047}));
}

TEST(ParametricCurves, UnknownTypesAndImpossibleSizesAreRefused) {
    // In turn: an unknown type in the last channel, an unknown inverse type, no channels, more
    // channels than the 10 of the widest run, and 16-bit input.
    const GammaParams cases[] = {{{1, 1, 1}, 8, 8, 3, {0, 0, 5}, {}},
                                 {{1}, 8, 8, 1, {0x8005}, {}},
                                 {{1}, 8, 8, 0, {}, {}},
                                 {{1}, 8, 8, 11, {}, {}},
                                 {{1}, 16, 8, 1, {}, {}}};
    for (const GammaParams& params : cases) EXPECT_EQ(refusal(MOX_InitGamma, params), MOX_ERR_CONFIGURATION);
    EXPECT_EQ(refusal(MOX_InitUpdt, {nullptr, 3, 16}), MOX_ERR_CONFIGURATION);
}

}  // namespace
}  // namespace zoepcm::test
