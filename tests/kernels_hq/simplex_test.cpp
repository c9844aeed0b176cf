// The high-precision simplex operators, against a plain model and worked figures.
#include <map>

#include "tests/kernels/expect_conversion.h"
#include "tests/kernels/grid_operator.h"

namespace zoepcm::test {
namespace {

const std::map<unsigned, Entries<IntrpHQParams>> kEven = {
    {1, {MOX_Init1DtoNDIntrpHQ, MOX_1DtoNDInterpHQ, MOX_Kill1DtoNDIntrpHQ}},
    {3, {MOX_Init3DtoNDTetraIntrpHQ, MOX_3DtoNDTetraInterpHQ, MOX_Kill3DtoNDTetraIntrpHQ}},
    {4, {MOX_Init4DtoNDTetraIntrpHQ, MOX_4DtoNDTetraInterpHQ, MOX_Kill4DtoNDTetraIntrpHQ}},
    {5, {MOX_Init5DtoNDTetraIntrpHQ, MOX_5DtoNDTetraInterpHQ, MOX_Kill5DtoNDTetraIntrpHQ}},
    {6, {MOX_Init6DtoNDTetraIntrpHQ, MOX_6DtoNDTetraInterpHQ, MOX_Kill6DtoNDTetraIntrpHQ}},
    {7, {MOX_Init7DtoNDTetraIntrpHQ, MOX_7DtoNDTetraInterpHQ, MOX_Kill7DtoNDTetraIntrpHQ}},
    {8, {MOX_Init8DtoNDTetraIntrpHQ, MOX_8DtoNDTetraInterpHQ, MOX_Kill8DtoNDTetraIntrpHQ}},
    {9, {MOX_Init9DtoNDTetraIntrpHQ, MOX_9DtoNDTetraInterpHQ, MOX_Kill9DtoNDTetraIntrpHQ}},
    {10, {MOX_Init10DtoNDTetraIntrpHQ, MOX_10DtoNDTetraInterpHQ, MOX_Kill10DtoNDTetraIntrpHQ}},
};

const std::map<unsigned, Entries<IntrpCrvHQParams>> kPerAxis = {
    {3, {MOX_Init3DtoNDTetraIntrpCrvHQ, MOX_3DtoNDTetraInterpCrvHQ, MOX_Kill3DtoNDTetraIntrpCrvHQ}},
    {4, {MOX_Init4DtoNDTetraIntrpCrvHQ, MOX_4DtoNDTetraInterpCrvHQ, MOX_Kill4DtoNDTetraIntrpCrvHQ}},
    {5, {MOX_Init5DtoNDTetraIntrpCrvHQ, MOX_5DtoNDTetraInterpCrvHQ, MOX_Kill5DtoNDTetraIntrpCrvHQ}},
    {6, {MOX_Init6DtoNDTetraIntrpCrvHQ, MOX_6DtoNDTetraInterpCrvHQ, MOX_Kill6DtoNDTetraIntrpCrvHQ}},
    {7, {MOX_Init7DtoNDTetraIntrpCrvHQ, MOX_7DtoNDTetraInterpCrvHQ, MOX_Kill7DtoNDTetraIntrpCrvHQ}},
    {8, {MOX_Init8DtoNDTetraIntrpCrvHQ, MOX_8DtoNDTetraInterpCrvHQ, MOX_Kill8DtoNDTetraIntrpCrvHQ}},
    {9, {MOX_Init9DtoNDTetraIntrpCrvHQ, MOX_9DtoNDTetraInterpCrvHQ, MOX_Kill9DtoNDTetraIntrpCrvHQ}},
    {10, {MOX_Init10DtoNDTetraIntrpCrvHQ, MOX_10DtoNDTetraInterpCrvHQ, MOX_Kill10DtoNDTetraIntrpCrvHQ}},
};

IntrpHQParams evenParams(uint16_t inputs, uint16_t bits, uint16_t points, uint16_t outputs,
                         uint16_t* nodes = nullptr) {
    return {inputs, bits, outputs, 11, points, nodes, nullptr};
}

TEST(SimplexHq, EvenGridsMatchTheModel) {
    TestContext context;
    for (const auto& [inputs, entries] : kEven) {
        for (const unsigned points : pointCountsFor(inputs)) {
            for (const unsigned outputs : outputCountsFor(inputs)) {
                Grid<uint16_t> grid(Codes(inputs, points), outputs);
                // The same nodes serve all three precisions. `bits` is the one thing that changes,
                // and it must be set before the model uses the grid.
                for (const unsigned bits : {8, 11, 16}) {
                    grid.bits = bits;
                    const auto params = evenParams(inputs, bits, points, outputs, context.table(grid.nodes));
                    expectSimplex<uint16_t>(grid, inputs == 1 ? Front::CopiedOnRepeat : Front::Kept,
                                            Operator(context, entries, params));
                }
            }
        }
    }
}

TEST(SimplexHq, PerAxisGridsMatchTheModel) {
    TestContext context;
    for (const auto& [inputs, entries] : kPerAxis) {
        for (const unsigned outputs : outputCountsFor(inputs)) {
            // The output count doubles as the variant of the mixed points, which saves another
            // loop. Four outputs are tried at 8 bits, the rest at 11.
            const Grid<uint16_t> grid(mixedPoints(inputs, outputs), outputs, outputs == 4 ? 8 : 11);
            const auto params = perAxisParams<IntrpCrvHQParams>(grid, context.table(grid.nodes));
            expectSimplex<uint16_t>(grid, inputs == 3 ? Front::CopiedOnRepeat : Front::Kept,
                                    Operator(context, entries, params));
        }
    }
}

// At 11 bits and 17 points a cell is 2048 / 16 = 128 codes wide and the last one starts at 1920.
// Code 1984 lies 64 into it and stays 64; code 1985 lies 65 in and becomes 66; code 2047 lies 127
// in and becomes 128, the node itself. That makes 63 stretched codes, one fewer than half a cell.
// Code 65535 counts as 2047. In cells of 2 codes or 1 code nothing is stretched.
TEST(SimplexHq, StretchesOneCodeFewerThanHalfACell) {
    // The last node is `cell` and all others are 0, so the result is the fraction in the last cell.
    const struct {
        uint16_t bits, points, code, fraction;
    } cases[] = {{11, 17, 1984, 64},  {11, 17, 1985, 66}, {11, 17, 2047, 128}, {11, 17, 65535, 128},
                 {11, 2, 1023, 1023}, {8, 129, 255, 1},   {8, 257, 255, 0}};
    TestContext context;
    for (const auto& [bits, points, code, fraction] : cases) {
        std::vector<uint16_t> nodes(points);
        // Interpolating from 0 to `cell` multiplies by the cell width and divides by it again,
        // which leaves the fraction itself.
        nodes.back() = (1 << bits) / (points - 1);
        uint16_t pixel[4] = {0, 0, 0, code};
        Operator(context, kEven.at(1), evenParams(1, bits, points, 1, context.table(nodes)))(pixel, 1);
        EXPECT_EQ(pixel[3], fraction) << points << " points, code " << code;
    }
}

// The five-input initialization turns down 0 and 11 outputs itself. The operators tried here are
// set up first and refuse at the run, which must leave the pixel unchanged.
TEST(SimplexHq, RunsRefuseOutputsWithoutALayout) {
    TestContext context;
    for (const unsigned inputs : {1, 3, 4}) {
        for (const unsigned outputs : {0, 2, 11}) {
            const auto params =
                evenParams(inputs, 11, 2, outputs, context.table(std::vector<uint16_t>(16 * 11)));
            std::vector<uint16_t> pixel(10, 7);
            EXPECT_EQ(Operator(context, kEven.at(inputs), params).run(pixel.data(), 1), MOX_ERR_PARAMETER);
            EXPECT_EQ(pixel, std::vector<uint16_t>(10, 7));
        }
    }
}

TEST(SimplexHq, RefusesGridsThatItWouldIndexWrongly) {
    // After the first entry, which has the wrong number of inputs, each one breaks a single rule.
    // 6 points make 5 cells, not a power of two; 9 points at 2 bits would need 8 cells from 4
    // codes; 65 points on five axes with 2 outputs make 2,320,581,250 node values, past the range
    // of a signed 32-bit index.
    const IntrpHQParams even[] = {
        evenParams(6, 11, 3, 3), evenParams(5, 0, 2, 3),   evenParams(5, 17, 3, 3),
        evenParams(5, 11, 1, 3), evenParams(5, 11, 6, 3),  evenParams(5, 2, 9, 3),
        evenParams(5, 11, 3, 0), evenParams(5, 11, 3, 11), evenParams(5, 11, 65, 2)};
    for (const IntrpHQParams& params : even) {
        EXPECT_EQ(refusal(MOX_Init5DtoNDTetraIntrpHQ, params), MOX_ERR_CONFIGURATION) << &params - even;
    }
    // The first set has usable axes but 2 outputs, which the even four-input operator refuses at
    // its run and not before; the second has an axis of a single point and so no cell to
    // interpolate in.
    EXPECT_EQ(refusal(MOX_Init4DtoNDTetraIntrpCrvHQ, {4, 11, 2, 11, {9, 9, 9, 5}, nullptr}),
              MOX_ERR_CONFIGURATION);
    EXPECT_EQ(refusal(MOX_Init4DtoNDTetraIntrpCrvHQ, {4, 11, 3, 11, {9, 9, 9, 1}, nullptr}),
              MOX_ERR_CONFIGURATION);
}

TEST(SimplexHq, KeepsTheOperatorContract) {
    // In both families the error of a failed kill depends on the number of inputs, not on whether
    // the axes share one number of points.
    const auto killError = [](unsigned inputs) {
        return inputs <= 4 ? MOX_ERR_MISSING_ARGUMENT : MOX_ERR_NO_XFORM;
    };
    for (const auto& [inputs, entries] : kEven) {
        expectContract(entries, evenParams(inputs, 11, 2, 3), MOX_ERR_NO_XFORM, killError(inputs));
    }
    for (const auto& [inputs, entries] : kPerAxis) {
        const Grid<uint16_t> grid(Codes(inputs, 2), 3, 11);
        // The element type is spelled out because `nullptr` gives the compiler nothing to deduce
        // it from.
        expectContract(entries, perAxisParams<IntrpCrvHQParams, uint16_t>(grid, nullptr), MOX_ERR_NO_XFORM,
                       killError(inputs));
    }
}

}  // namespace
}  // namespace zoepcm::test
