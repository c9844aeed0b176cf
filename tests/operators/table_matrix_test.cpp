/*
 * Holds the matrix and masking operators to sums worked out in double precision, and pins the
 * rounding of their tables. One parameter record goes through both the fine and the coarse matrix
 * form on the same random pixels, and each result is compared with the exact output after
 * limiting. Matrices made of sixteenths then show where a fraction starts to round up and when the
 * gamut forms raise their flag. The table builders are also called directly, some of them with
 * versions on either side of a change in rounding.
 */
#include <cmath>

#include "tests/operators/running_operator.h"

namespace zoepcm::test {
namespace {

// The two versions are neighbours, 0x0104FFFF + 1 = 0x01050000, so they pin the exact point where
// the rounding changes.
constexpr uint32_t kOldVersion = 0x0104FFFF;
constexpr uint32_t kNewVersion = 0x01050000;

using InputCurve = double (*)(int channel, double x);

// What a matrix step stands for, in output codes and not limited.
std::array<double, 3> exactOutputs(const MtrxParams& params, InputCurve curve, const Pixel& in) {
    const double scale = params.scaleCode == MOX_MATRIX_HALVE    ? 0.5
                         : params.scaleCode == MOX_MATRIX_DOUBLE ? 2
                                                                 : 1;
    const double top = (1 << params.outBits) - 1;
    std::array<double, 3> out = {};
    for (int i = 0; i < 3; ++i) {
        // The offset is cut to a whole code before the products are added: 0.5 x 255 = 127.5
        // counts as 127, and -0.1 x 255 = -25.5 as -25.
        out[i] = std::trunc(params.offset[i] * scale * top);
        for (int k = 0; k < 3; ++k) {
            out[i] +=
                scale * top * params.matrix[3 * i + k] * curve(k, in[k + 1] / ((1 << params.inBits) - 1.0));
        }
    }
    return out;
}

void expectBothFormsNear(const MtrxParams& params, InputCurve curve) {
    RunningOperator fine(MOX_InitMtrx16, params, MOX_KillMtrx16);
    RunningOperator coarse(MOX_InitMtrx, params, MOX_KillMtrx);
    const auto in = randomPixels(2001, (1 << params.inBits) - 1);
    const auto fineOut = fine.all(MOX_Mtrx16, in);
    const auto coarseOut = coarse.all(MOX_Mtrx, in);
    for (size_t i = 0; i < in.size(); ++i) {
        auto expected = exactOutputs(params, curve, in[i]);
        // Only the finished sum is limited, since single terms may be negative or beyond the top.
        for (double& value : expected) value = std::clamp(value, 0.0, (1 << params.outBits) - 1.0);
        // Rounding up from 5/16 alone is worth 0.69. The coarse tables have half codes at 11 bits.
        ASSERT_TRUE(convertedTo(in[i], fineOut[i], expected, 0.85));
        ASSERT_TRUE(convertedTo(in[i], coarseOut[i], expected, params.outBits == 8 ? 0.7 : 1.7));
    }
}

TEST(TableMatrix, FollowsItsMatrixScaleAndOffsetsAtEveryPrecision) {
    for (const uint32_t scaleCode : {0, 1, 2, 3}) {
        // The low bit of the code picks the input precision and the high bit the output precision,
        // so the four codes also cover the four pairs of 8 and 11 bits.
        MtrxParams params = sampleMatrix(scaleCode % 2 ? 11 : 8, scaleCode / 2 ? 11 : 8);
        params.scaleCode = scaleCode;
        params.offset[0] = 0.5F;
        params.offset[2] = -0.1F;
        expectBothFormsNear(params, [](int, double x) { return x; });
    }
}

TEST(TableMatrix, AppliesParametricInputCurvesEvenIfOneChannelHasNone) {
    MtrxParams params = sampleMatrix(8, 11);
    params.gamma[0] = 2;
    params.gamma[2] = 3;
    // Channel 1 keeps the gamma of -1 from sampleMatrix and must act as a power of 1.
    expectBothFormsNear(params, [](int k, double x) { return std::pow(x, std::array{2, 1, 3}[k]); });
    params.curveType[2] = 5;
    EXPECT_EQ(refusal(MOX_InitMtrx16, params), MOX_ERR_CONFIGURATION);
}

TEST(TableMatrix, AppliesOneSampledCurveToAllInputs) {
    std::vector<uint16_t> falling(256);
    // Falls from 4095 to 4095 - 16 x 255 = 15. The record holds only a pointer to these samples,
    // so they must outlive both Init calls.
    for (int i = 0; i < 256; ++i) falling[i] = 4095 - 16 * i;
    MtrxParams params = sampleMatrix(8, 8);
    params.curveTable = falling.data();
    params.curveBits = 12;
    expectBothFormsNear(params, [](int, double x) { return 1 - 16 * 255 * x / 4095; });
}

// Output 0 is input 0 in sixteenths of a code, output 1 is input 1 plus that, output 2 is input 2 less it.
MtrxParams sixteenths() {
    MtrxParams params = sampleMatrix(8, 8);
    std::ranges::copy(std::array<float, 9>{0.0625F, 0, 0, 0.0625F, 1, 0, -0.0625F, 0, 1}, params.matrix);
    return params;
}

TEST(TableMatrix, RoundsUpFromFiveSixteenths) {
    RunningOperator matrix(MOX_InitMtrx16, sixteenths(), MOX_KillMtrx16);
    // 36/16 is 2.25 and stays at 2, while 37/16 below is 2.3125 and becomes 3. The other outputs,
    // 257.25 and -2.25, are limited to 255 and 0.
    EXPECT_EQ(matrix.one(MOX_Mtrx16, {7, 32 + 4, 255, 0}), (Pixel{7, 2, 255, 0}));
    EXPECT_EQ(matrix.one(MOX_Mtrx16, {7, 32 + 5, 100, 0}), (Pixel{7, 3, 103, 0}));
}

TEST(TableMatrix, GamutFormRoundsUpFromFourSixteenthsIgnoresOffsetsAndFlagsWhatItClamps) {
    MtrxParams params = sixteenths();
    // If it were applied, this offset would add 127 codes to output 0.
    params.offset[0] = 0.5F;
    RunningOperator fine(MOX_InitMtrx16, params, MOX_KillMtrx16);
    // The gamut form puts the outputs in slots 0 to 2 and the flag in slot 3, so the 7 is
    // overwritten. Output 2 is 99.8125 here and rounds up to 100.
    EXPECT_EQ(fine.one(MOX_Mtrx16Gamut, {7, 3, 100, 100}), (Pixel{0, 100, 100, 0}));
    EXPECT_EQ(fine.one(MOX_Mtrx16Gamut, {7, 4, 100, 100}), (Pixel{1, 101, 100, 0}));
    // 255 + 15/16 gives 255 without a flag. The flag needs a full 256, as in the next case, or a
    // sum below zero, for which -1/16 is enough.
    EXPECT_EQ(fine.one(MOX_Mtrx16Gamut, {7, 15, 255, 100}), (Pixel{1, 255, 99, 0}));
    EXPECT_EQ(fine.one(MOX_Mtrx16Gamut, {7, 16, 255, 100}), (Pixel{1, 255, 99, 255}));
    EXPECT_EQ(fine.one(MOX_Mtrx16Gamut, {7, 1, 100, 0}), (Pixel{0, 100, 0, 255}));
    RunningOperator coarse(MOX_InitMtrx, params, MOX_KillMtrx);
    EXPECT_EQ(coarse.one(MOX_MtrxGamut, {7, 32, 100, 100}), (Pixel{2, 102, 98, 0}));
    EXPECT_EQ(coarse.one(MOX_MtrxGamut, {7, 32, 100, 0}), (Pixel{2, 102, 0, 255}));
}

TEST(TableMatrix, HugeCoefficientsSaturateInsteadOfWrapping) {
    MtrxParams params = sampleMatrix(8, 8);
    // One term of row 0 reaches 32767 x 255 = 8355585 codes, far beyond a 16-bit table entry.
    std::ranges::copy(std::array<float, 9>{32767, 32767, 32767, -32768, -32768, -32768, 9, 0, 0},
                      params.matrix);
    params.offset[2] = 300;
    EXPECT_EQ(RunningOperator(MOX_InitMtrx16, params, MOX_KillMtrx16).one(MOX_Mtrx16, {0, 255, 255, 255}),
              (Pixel{0, 255, 0, 255}));
    EXPECT_EQ(RunningOperator(MOX_InitMtrx, params, MOX_KillMtrx).one(MOX_Mtrx, {0, 255, 255, 255}),
              (Pixel{0, 255, 0, 255}));
    // Row 2 has only the weight of the squared cross term, which is 9 x 255 x 255 / 255 = 2295
    // when all inputs are 255.
    const MaskingParams masking = {8, 8, 0, {{9}, {-9}, {0, 0, 0, 0, 9}}, kNewVersion};
    EXPECT_EQ(RunningOperator(MOX_InitMasking, masking, MOX_KillMasking).one(MOX_Masking, {0, 255, 255, 255}),
              (Pixel{0, 255, 0, 255}));
}

TEST(TableMatrix, RampsAreRunningSumsInSinglePrecision) {
    std::array<int32_t, 2048> table;
    constexpr float kStep = 1000.1F;
    computeMtrx16LUT(table.data(), kStep, table.size());
    float sum = 0;
    for (size_t i = 1; i < table.size(); ++i) sum += kStep;
    EXPECT_EQ(table.back(), static_cast<int32_t>(16 * sum));
    // The sum must be more than one code, 16 sixteenths, away from the plain product, or the check
    // above could not tell the two apart.
    EXPECT_GT(std::abs(table.back() - 16.0 * kStep * 2047), 16);
}

TEST(TableMatrix, OldProfilesAddTheRoundingHalfBeforeTruncating) {
    std::array<int16_t, 3> table;
    computeMtrxLUT(table.data(), -1.5F, 3, 8, kOldVersion);
    EXPECT_EQ(table, (std::array<int16_t, 3>{7, 6, 4}));  // 8 - 1/3 - 1.5 i
    // The new order truncates towards zero first and adds the 8 afterwards: at i = 1, -1.83
    // becomes -1 and gives 7, where the old order cuts 6.17 to 6.
    computeMtrxLUT(table.data(), -1.5F, 3, 8, kNewVersion);
    EXPECT_EQ(table, (std::array<int16_t, 3>{8, 7, 5}));
}

TEST(TableMatrix, CoarseTablesTruncateTheExactProduct) {
    // 1129.66667 reaches 1130 with its third. The nearest float, 1129.66663, would not.
    const uint16_t sample = 1195;
    int16_t entry = 0;
    // The factor is exact in a float, but its product with 1195 has the numerator 74033835, which
    // needs 27 bits where a float has 24.
    computeUMtrxLUT(&entry, 61953.0F / 65536, &sample, 1, 0, kNewVersion);
    EXPECT_EQ(entry, 1130);
}

TEST(Masking, WeighsTheInputsTheirCrossTermAndItsSquare) {
    for (const uint32_t crossKind : {MOX_MASKING_PRODUCT, 11U}) {
        const MaskingParams params = {
            8,
            8,
            crossKind,
            {{1.1F, -0.2F, 0.1F, 0.3F, -0.4F}, {-0.3F, 0.9F, 0.2F, -0.2F, 0.5F}, {0.1F, 0, 1, 0, 0}},
            kNewVersion};
        RunningOperator masking(MOX_InitMasking, params, MOX_KillMasking);
        for (const Pixel& in : randomPixels(1000, 255)) {
            // The product is scaled back to a code and rounded: 100, 200 and 50 give 15.4 and so
            // 15, where the other kind takes the smallest input, 50.
            const double x = crossKind == MOX_MASKING_PRODUCT ? std::round(in[1] * in[2] * in[3] / 65025.0)
                                                              : std::min({in[1], in[2], in[3]});
            std::array<double, 3> expected;
            for (int i = 0; i < 3; ++i) {
                const float* m = params.matrix[i];
                expected[i] = std::clamp(
                    m[0] * in[1] + m[1] * in[2] + m[2] * in[3] + m[3] * x + m[4] * x * x / 255, 0.0, 255.0);
            }
            ASSERT_TRUE(convertedTo(in, masking.one(MOX_Masking, in), expected, 0.75));
        }
    }
    EXPECT_EQ(refusal(MOX_InitMasking, {11, 8, 0, {}, 0}), MOX_ERR_CONFIGURATION);
}

TEST(Masking, OldProfilesLoseTheRoundingHalfUnderANegativeWeight) {
    using Table = std::array<int16_t, 3>;
    const auto table = [](float weight, int term, uint32_t version) {
        Table values;
        computeMaskMtrxLUT(values.data(), weight, 3, term, version);
        return values;
    };
    // Entries are in sixteenths, so a weight of 1 gives 16 i, plus the half of 8.
    EXPECT_EQ(table(1, 0, kOldVersion), (Table{8, 24, 40}));
    EXPECT_EQ(table(-1, 0, kOldVersion), (Table{0, -16, -32}));
    // The first entry is 7 because the value lies just under 8 before it is truncated. The
    // negative ones are cut towards zero, to -8 and -24.
    EXPECT_EQ(table(-1, 0, kNewVersion), (Table{7, -8, -24}));
    EXPECT_EQ(table(0.055F, 1, kNewVersion), (Table{0, 1, 1}));  // 0.2 + 0.88 i
}

}  // namespace
}  // namespace zoepcm::test
