// The 8-bit pyramid operators.
#include "tests/kernels/expect_conversion.h"
#include "tests/kernels/grid_operator.h"

namespace zoepcm::test {
namespace {

// Each set names an operator's Init, run and Kill. The model test feeds both sets the same two
// node grids, the first with 16-bit pixel slots and the second with 8-bit ones.
const Entries<PyrIntrpParams> kPlain = {MOX_Init3DtoNDPyrIntrp, MOX_3DtoNDPyrInterp, MOX_Kill3DtoNDPyrIntrp};
const Entries<PyrIntrpParams> kCompact = {MOX_Init3DtoNDPyrIntrpComp, MOX_3DtoNDPyrInterpComp,
                                          MOX_Kill3DtoNDPyrIntrpComp};

// The grid size is a bit count: 3, 4 and 5 mean 9, 17 and 33 points an axis. Both tables stay
// null, so a caller that converts pixels must fill them in first.
PyrIntrpParams pyramidParams(uint32_t gridBits, uint32_t outputs = 3, uint32_t bits = 8) {
    return {3, bits, outputs, 8, gridBits, gridBits, nullptr, nullptr};
}

TEST(Pyramid, MatchesTheModelInBothLayouts) {
    TestContext context;
    for (const unsigned gridBits : {3, 4, 5}) {
        for (const unsigned outputs : {1, 2, 3, 4, 5, 10}) {
            const Grid<uint8_t> grid(Codes(3, (1 << gridBits) + 1), outputs), centres = centresOf(grid);
            // Runs once for each operator, so the two don't share the result of one context.table
            // call.
            const auto params = [&] {
                PyrIntrpParams filled = pyramidParams(gridBits, outputs);
                filled.grid = context.table(grid.nodes);
                filled.centre = context.table(centres.nodes);
                return filled;
            };
            expectPyramid<uint16_t>(grid, centres, Operator(context, kPlain, params()));
            expectPyramid<uint8_t>(grid, centres, Operator(context, kCompact, params()));
        }
    }
}

TEST(Pyramid, TakesOnlyNineToThirtyThreePointsOfEightBits) {
    for (const auto& entries : {kPlain, kCompact}) {
        EXPECT_EQ(refusal(entries.init, pyramidParams(2)), MOX_ERR_GRID_TOO_COARSE);
        // One value leaves its range in each case. A count of 40 bits is also too large to shift a
        // 32-bit number by.
        for (const auto& params : {pyramidParams(6), pyramidParams(40), pyramidParams(4, 0),
                                   pyramidParams(4, 11), pyramidParams(4, 3, 7)}) {
            EXPECT_EQ(refusal(entries.init, params), MOX_ERR_CONFIGURATION);
        }
        expectContract(entries, pyramidParams(3), MOX_ERR_MISSING_ARGUMENT, MOX_OK);
    }
}

}  // namespace
}  // namespace zoepcm::test
