// The 8-bit simplex operators, against a plain model and worked figures.
#include <map>

#include "kernels/inspection.h"
#include "kernels_hq/inspection.h"
#include "tests/kernels/expect_conversion.h"
#include "tests/kernels/grid_operator.h"

namespace zoepcm::test {
namespace {

// The tests run the 8-bit simplex operators for 1 and for 3 to 10 inputs, in 16-bit slots, in
// 8-bit slots and on grids with a point count for each axis. Each of these families is a map from
// the number of inputs to the entry points, so a test can loop over a map and build its grid and
// parameters from the key. Models and worked figures check the results; other tests check
// refusals, error codes and the inspection functions.
const std::map<unsigned, Entries<IntrpParams>> kPlain = {
    {1, {MOX_Init1DtoNDIntrp, MOX_1DtoNDInterp, MOX_Kill1DtoNDIntrp}},
    {3, {MOX_Init3DtoNDTetraIntrp, MOX_3DtoNDTetraInterp, MOX_Kill3DtoNDTetraIntrp}},
    {4, {MOX_Init4DtoNDTetraIntrp, MOX_4DtoNDTetraInterp, MOX_Kill4DtoNDTetraIntrp}},
    {5, {MOX_Init5DtoNDTetraIntrp, MOX_5DtoNDTetraInterp, MOX_Kill5DtoNDTetraIntrp}},
    {6, {MOX_Init6DtoNDTetraIntrp, MOX_6DtoNDTetraInterp, MOX_Kill6DtoNDTetraIntrp}},
    {7, {MOX_Init7DtoNDTetraIntrp, MOX_7DtoNDTetraInterp, MOX_Kill7DtoNDTetraIntrp}},
    {8, {MOX_Init8DtoNDTetraIntrp, MOX_8DtoNDTetraInterp, MOX_Kill8DtoNDTetraIntrp}},
    {9, {MOX_Init9DtoNDTetraIntrp, MOX_9DtoNDTetraInterp, MOX_Kill9DtoNDTetraIntrp}},
    {10, {MOX_Init10DtoNDTetraIntrp, MOX_10DtoNDTetraInterp, MOX_Kill10DtoNDTetraIntrp}},
};

// Some functions are shared with the plain family: Init for 3 inputs, and Kill for 1, 3 and 4. The
// keys must match those of kPlain, because the model test looks them up with at(), which throws
// for a missing key.
const std::map<unsigned, Entries<IntrpParams>> kCompact = {
    {1, {MOX_Init1DtoNDIntrpComp, MOX_1DtoNDInterpComp, MOX_Kill1DtoNDIntrp}},
    {3, {MOX_Init3DtoNDTetraIntrp, MOX_3DtoNDTetraInterpComp, MOX_Kill3DtoNDTetraIntrp}},
    {4, {MOX_Init4DtoNDTetraIntrpComp, MOX_4DtoNDTetraInterpComp, MOX_Kill4DtoNDTetraIntrp}},
    {5, {MOX_Init5DtoNDTetraIntrpComp, MOX_5DtoNDTetraInterpComp, MOX_Kill5DtoNDTetraIntrpComp}},
    {6, {MOX_Init6DtoNDTetraIntrpComp, MOX_6DtoNDTetraInterpComp, MOX_Kill6DtoNDTetraIntrpComp}},
    {7, {MOX_Init7DtoNDTetraIntrpComp, MOX_7DtoNDTetraInterpComp, MOX_Kill7DtoNDTetraIntrpComp}},
    {8, {MOX_Init8DtoNDTetraIntrpComp, MOX_8DtoNDTetraInterpComp, MOX_Kill8DtoNDTetraIntrpComp}},
    {9, {MOX_Init9DtoNDTetraIntrpComp, MOX_9DtoNDTetraInterpComp, MOX_Kill9DtoNDTetraIntrpComp}},
    {10, {MOX_Init10DtoNDTetraIntrpComp, MOX_10DtoNDTetraInterpComp, MOX_Kill10DtoNDTetraIntrpComp}},
};

const std::map<unsigned, Entries<IntrpCrvParams>> kPerAxis = {
    {3, {MOX_Init3DtoNDTetraIntrpCrv, MOX_3DtoNDTetraInterpCrv, MOX_Kill3DtoNDTetraIntrpCrv}},
    {4, {MOX_Init4DtoNDTetraIntrpCrv, MOX_4DtoNDTetraInterpCrv, MOX_Kill4DtoNDTetraIntrpCrv}},
    {5, {MOX_Init5DtoNDTetraIntrpCrv, MOX_5DtoNDTetraInterpCrv, MOX_Kill5DtoNDTetraIntrpCrv}},
    {6, {MOX_Init6DtoNDTetraIntrpCrv, MOX_6DtoNDTetraInterpCrv, MOX_Kill6DtoNDTetraIntrpCrv}},
    {7, {MOX_Init7DtoNDTetraIntrpCrv, MOX_7DtoNDTetraInterpCrv, MOX_Kill7DtoNDTetraIntrpCrv}},
    {8, {MOX_Init8DtoNDTetraIntrpCrv, MOX_8DtoNDTetraInterpCrv, MOX_Kill8DtoNDTetraIntrpCrv}},
    {9, {MOX_Init9DtoNDTetraIntrpCrv, MOX_9DtoNDTetraInterpCrv, MOX_Kill9DtoNDTetraIntrpCrv}},
    {10, {MOX_Init10DtoNDTetraIntrpCrv, MOX_10DtoNDTetraInterpCrv, MOX_Kill10DtoNDTetraIntrpCrv}},
};

// The values are positional and must follow the field order of IntrpParams. The null default
// serves the tests that convert nothing.
IntrpParams evenParams(uint16_t inputs, uint16_t points, uint16_t outputs, uint8_t* nodes = nullptr) {
    return {inputs, 8, outputs, 4, 8, points, nodes};
}

// Takes the point count of the first axis for all axes, so the grid must be even.
Operator<IntrpParams> evenOperator(TestContext& context, const Entries<IntrpParams>& entries,
                                   const Grid<uint8_t>& grid) {
    return {context, entries,
            evenParams(grid.inputs(), grid.points[0], grid.outputs, context.table(grid.nodes))};
}

TEST(Simplex, EvenGridsMatchTheModelInBothLayouts) {
    TestContext context;
    for (const auto& [inputs, plain] : kPlain) {
        for (const unsigned points : pointCountsFor(inputs)) {
            for (const unsigned outputs : outputCountsFor(inputs)) {
                const Grid<uint8_t> grid(Codes(inputs, points), outputs);
                // What happens to the slots in front of the outputs depends on the layout. The
                // 16-bit loops keep them for 1 input and for 3 inputs with 3 outputs, and clear
                // them otherwise. The 8-bit loops keep them for 3 inputs with any number of
                // outputs.
                const bool plainKeeps = inputs == 1 || (inputs == 3 && outputs == 3);
                expectSimplex<uint16_t>(grid, plainKeeps ? Front::Kept : Front::Cleared,
                                        evenOperator(context, plain, grid));
                expectSimplex<uint8_t>(grid, inputs == 3 ? Front::Kept : Front::Cleared,
                                       evenOperator(context, kCompact.at(inputs), grid));
            }
        }
    }
}

TEST(Simplex, PerAxisGridsMatchTheModel) {
    TestContext context;
    for (const auto& [inputs, entries] : kPerAxis) {
        for (const unsigned outputs : outputCountsFor(inputs)) {
            const Grid<uint8_t> grid(mixedPoints(inputs, outputs), outputs);
            const auto params = perAxisParams<IntrpCrvParams>(grid, context.table(grid.nodes));
            expectSimplex<uint16_t>(grid, Front::Kept, Operator(context, entries, params));
        }
    }
}

TEST(Simplex, TruncatesAndStretchesTheTopCodes) {
    // Each step along an axis adds 25.
    Grid<uint8_t> grid(Codes(5, 3), 1);
    for (size_t i = 0; i < grid.nodes.size(); ++i) {
        // The five base-3 digits of i are the node's position on the five axes. The last needs no
        // remainder, as there are 243 nodes, and the largest sum, 10 steps, gives 250 and still
        // fits a byte.
        grid.nodes[i] = 25 * (i % 3 + i / 3 % 3 + i / 9 % 3 + i / 27 % 3 + i / 81);
    }
    // Three points make cells of 128 codes. Code 64 gives 25 * 64 / 128 = 12.5, truncated to 12,
    // and {100, 100, 50, 50, 0} gives 25 * 300 / 128 = 58.6, truncated to 58. Code 255 lies 127
    // codes into the second cell, which would give 49; it is stretched to 128 and reaches 50.
    const std::pair<Codes, unsigned> cases[] = {
        {{64, 0, 0, 0, 0}, 12},           {{192, 0, 0, 0, 0}, 37},     {{255, 0, 0, 0, 0}, 50},
        {{128, 128, 128, 128, 128}, 125}, {{100, 100, 50, 50, 0}, 58}, {{255, 255, 255, 255, 255}, 250}};

    TestContext context;
    const auto convert = evenOperator(context, kPlain.at(5), grid);
    for (const auto& [codes, expected] : cases) {
        // The five codes go into slots 5 to 9 and the single output comes back in slot 3.
        uint16_t pixel[10] = {};
        std::ranges::copy(codes, pixel + 5);
        convert(pixel, 1);
        EXPECT_EQ(pixel[3], expected) << testing::PrintToString(codes);
    }
}

TEST(Simplex, LeavesPixelsAloneWhereOutputsHaveNoLayout) {
    TestContext context;
    for (const unsigned inputs : {1, 3, 4}) {
        for (const unsigned outputs : {0, 2, 11}) {
            const auto before = testPixels<uint16_t>(20, inputs, 255);
            auto pixels = before;
            // Sized for the largest case: 2 points on 4 axes make 16 nodes, with 11 outputs each.
            const auto params = evenParams(inputs, 2, outputs, context.table(std::vector<uint8_t>(16 * 11)));
            Operator(context, kPlain.at(inputs), params)(pixels.data(), 20);
            EXPECT_EQ(pixels, before);
        }
    }
}

TEST(Simplex, RefusesGridsThatItWouldIndexWrongly) {
    // Three outputs on 9 points and 10 axes need about 10.5 billion node values, more than a
    // 32-bit index can reach. The other cases have too few or too many outputs, or 9 inputs for an
    // Init that takes 10.
    std::vector<IntrpParams> even = {evenParams(10, 3, 0), evenParams(10, 3, 11), evenParams(9, 3, 3),
                                     evenParams(10, 9, 3)};
    // 0 and 1 points leave no cell, 3 or 15 cells don't divide 256 codes evenly, and 512 cells are
    // more than there are codes.
    for (const uint16_t points : {0, 1, 4, 16, 513}) even.push_back(evenParams(10, points, 3));
    even.push_back({10, 16, 3, 4, 8, 3, nullptr});
    for (const IntrpParams& params : even) {
        // The loop variable is a reference into the vector, so the difference is the index of the
        // failing case.
        EXPECT_EQ(refusal(MOX_Init10DtoNDTetraIntrp, params), MOX_ERR_CONFIGURATION) << &params - even.data();
    }

    // The cases are, in order, four inputs for an Init that takes three, 7-bit codes, an axis
    // whose 5 cells don't divide 256, and then 0, 2 and 11 outputs. Two outputs are an error here,
    // while the even 3-input loop just leaves the pixels alone.
    const IntrpCrvParams perAxis[] = {{4, 8, 3, 8, {9, 9, 9, 9}, nullptr}, {3, 7, 3, 8, {9, 9, 5}, nullptr},
                                      {3, 8, 3, 8, {9, 9, 6}, nullptr},    {3, 8, 0, 8, {9, 9, 5}, nullptr},
                                      {3, 8, 2, 8, {9, 9, 5}, nullptr},    {3, 8, 11, 8, {9, 9, 5}, nullptr}};
    for (const IntrpCrvParams& params : perAxis) {
        EXPECT_EQ(refusal(MOX_Init3DtoNDTetraIntrpCrv, params), MOX_ERR_CONFIGURATION) << &params - perAxis;
    }
}

TEST(Simplex, KeepsTheOperatorContract) {
    for (const auto& family : {kPlain, kCompact}) {
        for (const auto& [inputs, entries] : family) {
            expectContract(entries, evenParams(inputs, 2, 3), MOX_ERR_NO_XFORM, MOX_ERR_NO_XFORM);
        }
    }
    for (const auto& [inputs, entries] : kPerAxis) {
        const Grid<uint8_t> grid(Codes(inputs, 2), 3);
        // The grid only lends its shape. The node type has to be spelled out because it can't be
        // deduced from nullptr.
        expectContract(entries, perAxisParams<IntrpCrvParams, uint8_t>(grid, nullptr), MOX_ERR_NO_XFORM,
                       MOX_ERR_NO_XFORM);
    }
}

TEST(Simplex, TheMissingVariantNeverReportsSuccess) {
    // Each loop runs once on the state of the plain Init and once on that of the MMX Init. Only
    // the plain loop on its own state converts. The MMX loops refuse both states with one error,
    // while the Asm loops report a missing argument on the MMX state.
    const struct {
        XformOperRun run;
        EngineError withPlainState, withMmxState;
    } cases[] = {{MOX_3DtoNDTetraInterp, MOX_OK, MOX_ERR_MISSING_ARGUMENT},
                 {MOX_3DtoNDTetraInterpMMX, MOX_ERR_NOT_SUPPORTED, MOX_ERR_NOT_SUPPORTED},
                 {MOX_3DtoNDTetraInterpCompMMX, MOX_ERR_NOT_SUPPORTED, MOX_ERR_NOT_SUPPORTED},
                 {MOX_3DtoNDTetraInterpAsm, MOX_ERR_NOT_SUPPORTED, MOX_ERR_MISSING_ARGUMENT},
                 {MOX_3DtoNDTetraInterpCompAsm, MOX_ERR_NOT_SUPPORTED, MOX_ERR_MISSING_ARGUMENT}};
    TestContext context;
    const Grid<uint8_t> grid({2, 2, 2}, 3);
    uint16_t pixel[4] = {};
    for (const auto& [run, withPlainState, withMmxState] : cases) {
        const Entries<IntrpParams> plain = {MOX_Init3DtoNDTetraIntrp, run, MOX_Kill3DtoNDTetraIntrp};
        // Only Init differs from the set above; the same Kill ends both kinds of state.
        const Entries<IntrpParams> mmx = {MOX_Init3DtoNDTetraIntrpMMX, run, MOX_Kill3DtoNDTetraIntrp};
        EXPECT_EQ(evenOperator(context, plain, grid).run(pixel, 1), withPlainState);
        EXPECT_EQ(evenOperator(context, mmx, grid).run(pixel, 1), withMmxState);
        expectContract(mmx, evenParams(3, 2, 3), MOX_ERR_NO_XFORM, MOX_ERR_NO_XFORM);
    }
}

TEST(Inspection, ShowsAGridOnlyAtItsOwnNodeSize) {
    TestContext context;
    const Grid<uint8_t> grid({33}, 3);
    const auto gray = evenOperator(context, kCompact.at(1), grid);
    EXPECT_TRUE(std::ranges::equal(kernels::gridOf(gray.state()), grid.nodes));
    // The state holds byte nodes, so the high-precision view must be empty rather than show them
    // at another size.
    EXPECT_TRUE(kernels::gridOfHq(gray.state()).empty());
    EXPECT_TRUE(kernels::gridOf(nullptr).empty());
}

TEST(Inspection, LightnessTablesHoldTheKnownLuminances) {
    // The figures follow the CIE lightness formula. Code 128 of 255 is a lightness of 50.2, whose
    // luminance of 0.186 times 1023 gives 190.
    const std::map<unsigned, unsigned> normal = {{0, 0},     {1, 0},      {2, 1},     {10, 4},
                                                 {20, 9},    {50, 30},    {100, 110}, {128, 190},
                                                 {200, 552}, {254, 1013}, {255, 1023}};
    // Codes 163 and 164 lie on either side of lightness 8, where the formula passes from a
    // straight line to a cube, and the table must not jump there. The top entry is 1024 here, not
    // 1023.
    const std::map<unsigned, unsigned> high = {{1, 0},      {163, 9},    {164, 9},     {1023, 188},
                                               {1024, 189}, {1536, 495}, {2046, 1022}, {2047, 1024}};
    for (const auto& [code, luminance] : normal) EXPECT_EQ(kernels::lightnessToY()[code], luminance) << code;
    for (const auto& [code, luminance] : high) EXPECT_EQ(kernels::lightnessToYHq()[code], luminance) << code;
}

}  // namespace
}  // namespace zoepcm::test
