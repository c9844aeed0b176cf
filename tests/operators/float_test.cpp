// The float curves, matrix and grids. Float tables and Lab are tested with their integer twins.
#include <zoepcm/lowlevel/float_operators.h>

#include <cmath>
#include <span>

#include "tests/operators/running_operator.h"

namespace zoepcm::test {
namespace {

void expectNear(const FloatPixel& actual, const FloatPixel& expected) {
    // The tolerance is absolute, and a NaN in either pixel fails, because no comparison with it
    // holds.
    for (size_t slot = 0; slot < 4; ++slot) {
        EXPECT_NEAR(actual[slot], expected[slot], 1e-3) << "slot " << slot;
    }
}

TEST(FloatCurves, EachChannelGetsItsOwnCurveUnclamped) {
    // The input 510 is twice the 8-bit maximum, so a curve sees x = 2 and gives 255 * 2^gamma:
    // 1020 for gamma 2, and about 360.62 for 0.5. A clamp on either side would bring these down to
    // 255.
    const auto convert = [](uint16_t channels) {
        const GammaParams params = {{2, 3, 4, 0.5F}, 8, 8, channels, {}, {}};
        return RunningOperator(MOX_InitFloatGamma, params, MOX_KillFloatGamma)
            .one(MOX_FloatGamma, FloatPixel{510, 510, 510, 510});
    };
    // Channels are right-aligned, so with one channel the first gamma applies to the last slot.
    expectNear(convert(1), {510, 510, 510, 1020});
    expectNear(convert(3), {510, 1020, 2040, 4080});
    expectNear(convert(4), {1020, 2040, 4080, 360.6245F});
}

TEST(FloatCurves, TheSrgbCurveChangesBranchBetweenTenAndEleven) {
    // On the 255 scale the threshold 0.04045 lies at about 10.31, so 10 is divided by 12.92 while
    // 11 takes the power branch.
    const float params[] = {1 / 1.055F, 0.055F / 1.055F, 1 / 12.92F, 0.04045F, 0, 0};
    std::array<float, 8> values = {10, 1, 2, 3, 11};
    // The count 2 means two values that lie four floats apart, at indexes 0 and 4. The 1 at index
    // 1 shows that what lies between them is left alone.
    ASSERT_EQ(createFloatGamma(values.data(), 2.4F, 255, 255, 2, MOX_CURVE_SRGB, params), MOX_OK);
    EXPECT_NEAR(values[0], 10 / 12.92, 1e-6);
    EXPECT_EQ(values[1], 1);
    EXPECT_NEAR(values[4], 255 * std::pow((11.0 / 255 + 0.055) / 1.055, 2.4), 1e-6);
}

TEST(FloatCurves, WhatTheRunCouldNotDoIsRefusedAtInit) {
    // The channel counts 2 and 5 lie beside 1, 3 and 4, which the first test converts. The other
    // two cases are an unknown type in the last channel and an inverse curve.
    const GammaParams cases[] = {{{}, 8, 8, 2, {}, {}},
                                 {{}, 8, 8, 5, {}, {}},
                                 {{}, 8, 8, 3, {0, 0, 5}, {}},
                                 {{}, 8, 8, 1, {MOX_CURVE_INVERSE}, {}}};
    for (const GammaParams& params : cases) {
        EXPECT_EQ(refusal(MOX_InitFloatGamma, params), MOX_ERR_CONFIGURATION);
    }
}

TEST(FloatMatrix, OffsetsAreFractionsOfTheOutputRange) {
    MtrxParams params = sampleMatrix(11, 8);
    std::ranges::copy(std::array<float, 9>{0.2F, 0.4F, 0, 0, 0, -1, 0, 0, 5}, params.matrix);
    params.offset[0] = 0.5F;
    params.scaleCode = MOX_MATRIX_HALVE;
    RunningOperator matrix(MOX_InitFloatMtrx, params, MOX_KillFloatMtrx);
    // The inputs are 1, 0.5 and 1 as fractions of 2047. The first row gives 0.2 + 0.4 * 0.5 = 0.4,
    // the offset makes it 0.9, and halving comes after that, hence 0.45. The other rows leave the
    // range at both ends and are clamped to 0 and 255.
    expectNear(matrix.one(MOX_FloatMtrx, FloatPixel{9, 2047, 1023.5F, 2047}), {9, 0.45F * 255, 0, 255});
}

// Every corner of the cell, weighted by the volume opposite it.
double multilinear(const std::vector<uint8_t>& nodes, unsigned points, unsigned outputs,
                   std::span<const float> inputs, unsigned output) {
    double sum = 0;
    // Each bit of the corner number picks the lower or upper node on one axis, so three inputs
    // give 8 corners and four give 16.
    for (unsigned corner = 0; corner < 1U << inputs.size(); ++corner) {
        double weight = 1;
        size_t node = 0;
        for (size_t axis = 0; axis < inputs.size(); ++axis) {
            // Dividing by 256 alone would leave 255 short of the last node: with 17 points it
            // lands at 15.94. Inputs from 254.5 on therefore jump to the node itself, while 128
            // lies at 8.
            const double position =
                inputs[axis] >= 254.5 ? points - 1 : std::max(inputs[axis], 0.0F) * (points - 1.0) / 256;
            // The lower index stops at points - 2 so that the upper corner still exists. At the
            // last node the lower corner then has weight 0 and the upper one weight 1.
            const unsigned index =
                std::min(static_cast<unsigned>(position), points - 2) + (corner >> axis & 1);
            weight *= 1 - std::abs(position - index);
            // The first input varies slowest, and the outputs of one node lie side by side.
            node = node * points + index;
        }
        sum += weight * nodes[node * outputs + output];
    }
    return sum;
}

TEST(FloatGrid, InterpolatesMultilinearlyAndReachesTheLastNode) {
    const struct {
        unsigned inputs, points, outputs;
    } cases[] = {{3, 17, 3}, {3, 2, 4}, {3, 33, 1}, {4, 9, 4}, {4, 3, 3}};
    for (const auto& grid : cases) {
        std::vector<uint8_t> nodes(static_cast<size_t>(std::pow(grid.points, grid.inputs)) * grid.outputs);
        // A default-seeded generator gives the same nodes on every run, so a failure can be
        // repeated.
        std::ranges::generate(nodes, std::mt19937());
        const auto record = [&](TestContext& context) {
            return FloatTriIntrpParams{context.table(nodes), grid.points, grid.outputs};
        };
        const bool three = grid.inputs == 3;
        RunningOperator interpolation(three ? MOX_InitFloat3DtoNDTriIntrp : MOX_InitFloat4DtoNDTriIntrp,
                                      record,
                                      three ? MOX_KillFloat3DtoNDTriIntrp : MOX_KillFloat4DtoNDTriIntrp);
        for (const Pixel& quarters : randomPixels(2000, 1100)) {
            FloatPixel in;
            // Quarter steps from -10 to 265 go past both ends of the range and are exact in single
            // precision.
            std::ranges::transform(quarters, in.begin(), [](float value) { return value / 4 - 10; });
            FloatPixel expected = in;
            for (unsigned k = 0; k < grid.outputs; ++k) {
                // Outputs are right-aligned, and the slots before them keep their input: a grid
                // with one output changes only slot 3.
                expected[4 - grid.outputs + k] =
                    multilinear(nodes, grid.points, grid.outputs, std::span(in).last(grid.inputs), k);
            }
            expectNear(interpolation.one(three ? MOX_Float3DtoNDTriInterp : MOX_Float4DtoNDTriInterp, in),
                       expected);
            // The checks above do not stop the test, so this ends it at the first bad pixel and
            // prints the input.
            ASSERT_FALSE(HasFailure()) << testing::PrintToString(in);
        }
    }
}

TEST(FloatGrid, RefusesGridsThatItWouldOverrun) {
    // A single point leaves no cell to interpolate in, and 10 is not one more than a power of two,
    // as the sizes tested above are. 513 has that form but is too large, and five outputs do not
    // fit a pixel of four slots.
    const FloatTriIntrpParams cases[] = {
        {nullptr, 1, 3}, {nullptr, 10, 3}, {nullptr, 513, 3}, {nullptr, 17, 5}};
    for (const FloatTriIntrpParams& params : cases) {
        EXPECT_EQ(refusal(MOX_InitFloat3DtoNDTriIntrp, params), MOX_ERR_CONFIGURATION);
        EXPECT_EQ(refusal(MOX_InitFloat4DtoNDTriIntrp, params), MOX_ERR_CONFIGURATION);
    }
}

}  // namespace
}  // namespace zoepcm::test
