// The high-precision pyramid operator and its choice of face.
#include <zoepcm/lowlevel/interpolation_kernels.h>

#include <array>
#include <bit>

#include "tests/kernels/expect_conversion.h"
#include "tests/kernels/grid_operator.h"

namespace zoepcm::test {
namespace {

const Entries<IntrpHQParams> kPyramid = {MOX_Init3DtoNDPyrIntrpHQ, MOX_3DtoNDPyrInterpHQ,
                                         MOX_Kill3DtoNDPyrIntrpHQ};

IntrpHQParams pyramidParams(uint16_t points, uint16_t bits = 11, uint16_t outputs = 3) {
    return {3, bits, outputs, 11, points, nullptr, nullptr};
}

TEST(PyramidHq, MatchesTheModel) {
    TestContext context;
    // The last two pairs reach the smallest cells: 16 / 8 = 2 codes at 4 bits and 8 / 8 = 1 code
    // at 3 bits.
    for (const auto& [points, bits] : {std::pair{9u, 16u}, {17, 11}, {33, 8}, {9, 4}, {9, 3}}) {
        for (const unsigned outputs : {1, 2, 3, 4, 6}) {
            const Grid<uint16_t> grid(Codes(3, points), outputs, bits), centres = centresOf(grid);
            IntrpHQParams params = pyramidParams(points, bits, outputs);
            params.grid = context.table(grid.nodes);
            params.centre = context.table(centres.nodes);
            expectPyramid<uint16_t>(grid, centres, Operator(context, kPyramid, params));
        }
    }
}

TEST(PyramidHq, ChoosesTheNearestFaceAndTheEarlierOnATie) {
    // Weights of centre, base and two corners; two offsets; three flags. Strides are 100, 10, 1; the cell
    // is 16.
    using Words = std::array<uint32_t, 9>;
    // In the fourth case the near face of the second input and the far face of the first are both
    // 2 away, and the near one wins. The centre weighs 2 * 2 = 4. What is left along the first and
    // third inputs, 12 and 4, gives corners of 12 - 4 = 8 and 4, and a base of 16 - 4 - 12 = 0.
    // The four weights of each case add up to the cell, 16.
    const std::pair<Codes, Words> cases[] = {
        {{0, 0, 0}, {0, 16, 0, 0, 0, 0, 0, 0, 0}},     {{8, 8, 8}, {16, 0, 0, 0, 1, 11, 0, 0, 0}},
        {{0, 5, 0}, {0, 11, 5, 0, 10, 0, 0, 0, 0}},    {{14, 2, 6}, {4, 0, 8, 4, 100, 101, 0, 0, 0}},
        {{6, 2, 6}, {4, 8, 0, 4, 100, 101, 0, 0, 0}},  {{6, 15, 6}, {2, 9, 0, 5, 1, 101, 0, 1, 0}},
        {{6, 6, 13}, {6, 7, 0, 3, 100, 110, 0, 0, 1}}, {{13, 13, 4}, {6, 0, 9, 1, 10, 11, 1, 0, 0}}};
    for (const auto& [fractions, expected] : cases) {
        PyramidChoice choice;
        selectPyramid(&choice, fractions[0], fractions[1], fractions[2], 100, 10, 1, 16);
        // Comparing as words needs a `PyramidChoice` of exactly nine 32-bit words; another size
        // would not compile.
        EXPECT_EQ(std::bit_cast<Words>(choice), expected) << testing::PrintToString(fractions);
    }
}

TEST(PyramidHq, TakesOnlyNineToThirtyThreePoints) {
    EXPECT_EQ(refusal(kPyramid.init, pyramidParams(5)), MOX_ERR_GRID_TOO_COARSE);
    // 16 points make 15 cells, which is not a power of two. The last entry has a good number of
    // points but 11 outputs.
    for (const auto& params :
         {pyramidParams(65), pyramidParams(1), pyramidParams(16), pyramidParams(9, 11, 11)}) {
        EXPECT_EQ(refusal(kPyramid.init, params), MOX_ERR_CONFIGURATION);
    }
    expectContract(kPyramid, pyramidParams(9), MOX_ERR_MISSING_ARGUMENT, MOX_ERR_MISSING_ARGUMENT);
}

}  // namespace
}  // namespace zoepcm::test
