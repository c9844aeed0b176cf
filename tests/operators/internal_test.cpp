// What the library does not export: the vector twins, and the matrix with one curve for each input.
#include <zoepcm/lowlevel/lab.h>

#include "base/processor.h"
#include "operators/table_matrix.h"
#include "operators/table_sum.h"
#include "tests/operators/running_operator.h"
#include "tests/support/fenced.h"

namespace zoepcm::test {
namespace {

using namespace operators;

// The vector twin's buffer ends at a fence, so each count also gives it another alignment.
void expectTwinsAgree(RunningOperator&& running) {
    // The cast holds only for operators whose init stores a TableSum as its state, so pass no
    // others.
    const auto& sum = *static_cast<const TableSum*>(running.state());
    // The counts lie on and around multiples of 4, 8 and 16, so that leftover pixels after whole
    // vectors are covered too.
    for (const size_t count : {0, 1, 3, 4, 5, 7, 8, 9, 15, 17, 33, 4999}) {
        std::vector<uint16_t> scalar;
        for (const Pixel& pixel : randomPixels(count, sum.entries - 1)) {
            scalar.insert(scalar.end(), pixel.begin(), pixel.end());
        }
        // Plants codes beyond the table, in turn 0xFFFF and the first code past the end. A step of
        // 97 is one more than a multiple of 4, so they visit all four slots. Counts up to 9 give
        // at most 36 values and keep valid codes only.
        for (size_t i = 50; i < scalar.size(); i += 97) scalar[i] = i % 2 ? sum.entries : 0xFFFF;
        // Copies the input before the scalar twin overwrites it, since both twins work in place.
        const Fenced vector(scalar, Fence::After);
        sumTablesScalar(sum, scalar.data(), count);
        sumTablesAvx2(sum, vector.data(), count);
        ASSERT_EQ(vector.values(), scalar) << count << " pixels";
    }
}

TEST(TableSum, VectorTwinGivesTheSameBits) {
    if (!hasAvx2()) GTEST_SKIP();
    for (const uint16_t bits : {8, 11, 15}) {
        MtrxParams params = sampleMatrix(bits, bits == 15 ? 16 : bits);
        // A negative offset lets sums fall below 0, where the twins must also agree.
        params.offset[1] = -0.1F;
        expectTwinsAgree({MOX_InitMtrx16, params, MOX_KillMtrx16});
        expectTwinsAgree({MOX_InitMtrx, params, MOX_KillMtrx});
    }
    expectTwinsAgree({MOX_InitXYZ2LabHQ, LabHQParams{{96, 100, 82}, 11, 11}, MOX_KillXYZ2LabHQ});
}

TEST(TableMatrix, AbsorbedCurvesGoEachToItsOwnInput) {
    std::vector<uint16_t> curves;
    // Each input gets a flat curve of 256 entries, so the output level names the curve that was
    // read, whatever the code.
    for (const uint16_t level : {10, 20, 30}) curves.insert(curves.end(), 256, level);
    MtrxParams params = sampleMatrix(8, 8);
    // The rows pick inputs 1, 2 and 0, so the outputs must be 20, 30 and 10. If all inputs read
    // the first curve, each output would be 10.
    std::ranges::copy(std::array<float, 9>{0, 1, 0, 0, 0, 1, 1, 0, 0}, params.matrix);
    params.curveTable = curves.data();
    params.curveBits = 8;
    EXPECT_EQ(RunningOperator(initMtrx16WithCurvePerInput, params, MOX_KillMtrx16).one(MOX_Mtrx16, {}),
              (Pixel{0, 20, 30, 10}));
    EXPECT_EQ(RunningOperator(initMtrxWithCurvePerInput, params, MOX_KillMtrx).one(MOX_Mtrx, {}),
              (Pixel{0, 20, 30, 10}));
}

// The fine tables from their rules, step by step in single precision: the step of a ramp is m / (N - 1) x
// max x scale, and the factor of a sampled curve m x max / cMax x scale.
std::vector<int32_t> fineShares(const MtrxParams& params, float coefficient) {
    // The shares are fixed-point numbers. The scale lifts outputs of fewer than 12 bits to 12, and
    // the factor 16 adds four more: with 8-bit output, a coefficient of 1 ends at 255 * 16 * 16 =
    // 65280.
    const auto entries = 1 << params.inBits;
    const auto top = static_cast<float>((1 << params.outBits) - 1);
    const auto scale = static_cast<float>(1 << std::max(12 - params.outBits, 0));
    std::vector<int32_t> shares;
    if (params.curveTable) {
        // Keep the order of these operations, since regrouping them can change the last bit in
        // single precision.
        const float factor = coefficient * top / static_cast<float>((1 << params.curveBits) - 1) * scale;
        for (int v = 0; v < entries; ++v) {
            const float product = factor * static_cast<float>(params.curveTable[v]);
            // The cast cuts toward zero after 0.5 is added, so negative shares are not rounded to
            // the nearest: -3.7 becomes -3.2 and then -3.
            shares.push_back(static_cast<int32_t>(0.5F + product * 16));
        }
        return shares;
    }
    const float step = coefficient / static_cast<float>(entries - 1) * top * scale;
    float ramp = 0;
    // The ramp is summed step by step on purpose. Its rounding errors build up along the table,
    // and v * step would not reproduce them.
    for (int v = 0; v < entries; ++v, ramp += step) shares.push_back(static_cast<int32_t>(0.5F + 16 * ramp));
    return shares;
}

TEST(TableMatrix, FineTablesFollowTheirRulesToTheLastBit) {
    std::vector<uint16_t> curve(2048);
    // The remainder stays below 4093 and so fits the 12 curve bits. From v = 64 on the curve also
    // falls back again and again (64 * 64 gives 3), so a neighbouring entry read by mistake shows
    // up. 2048 entries are enough for 11-bit input, and 8-bit input uses the first 256.
    for (size_t v = 0; v < curve.size(); ++v) curve[v] = static_cast<uint16_t>(v * v % 4093);
    std::mt19937 random(7);
    std::uniform_real_distribution<float> coefficients(-2, 2);
    for (const bool sampled : {false, true}) {
        for (const auto& [inBits, outBits] : {std::pair{8, 8}, {11, 8}, {8, 11}, {11, 11}, {11, 12}}) {
            MtrxParams params = sampleMatrix(inBits, outBits);
            if (sampled) {
                params.curveTable = curve.data();
                params.curveBits = 12;
            }
            for (int trial = 0; trial < 20; ++trial) {
                for (float& m : params.matrix) m = coefficients(random);
                // The tables are built at init, so each set of coefficients needs a new operator.
                RunningOperator matrix(MOX_InitMtrx16, params, MOX_KillMtrx16);
                const auto& sum = *static_cast<const TableSum*>(matrix.state());
                for (unsigned input = 0; input < 3; ++input) {
                    for (unsigned output = 0; output < 3; ++output) {
                        // The matrix is stored by rows, one for each output, whereas the tables
                        // are grouped by input.
                        const auto expected = fineShares(params, params.matrix[3 * output + input]);
                        for (uint32_t v = 0; v < sum.entries; ++v) {
                            ASSERT_EQ(sum.sharesOf(input)[v].output[output], expected[v])
                                << "code " << v << " of input " << input << " to output " << output << ", "
                                << inBits << " to " << outBits << " bits, sampled " << sampled;
                        }
                    }
                }
            }
        }
    }
}

}  // namespace
}  // namespace zoepcm::test
