// The exported inner loops for 16-bit nodes: with their operators' tables they interpolate as the operators
// do, and with other tables they compute from what those tables hold.
#include <zoepcm/lowlevel/interpolation_kernels.h>

#include "tests/kernels/expect_loop.h"

namespace zoepcm::test {
namespace {

using WordLoop = SimplexLoop<uint16_t>;

// The four loops of one input count, for 1, 3, 4 and 5 to 10 outputs. `NodeTables` is their number of
// node-offset arguments.
template <unsigned NodeTables, typename Narrow, typename Wide>
std::vector<WordLoop> narrowLoops(Narrow toOne, Narrow toThree, Narrow toFour, Wide toWide) {
    // Wraps a kernel in the common loop signature. `outputs` is empty for a kernel with a fixed
    // number of outputs and holds one value for the wide kernel, which takes it as its last
    // argument. Passing `grid.points[0]` alone is enough because an even grid has the same number
    // of points on each axis.
    const auto call = [](auto kernel, auto... outputs) {
        return [kernel, outputs...](void* pixels, uint16_t count, const SimplexTables& t,
                                    const Grid<uint16_t>& grid) {
            const auto with = [&](auto... nodeOffsets) {
                kernel(static_cast<uint16_t*>(pixels), count, grid.points[0], t.unit, t.shift, nodeOffsets...,
                       t.corners.data(), t.fractions(0), grid.nodes.data(), outputs...);
            };
            // The branches have to be discarded at compile time: `with` passes its arguments
            // straight to the kernel, and a call with the wrong number of node-offset tables would
            // not compile.
            if constexpr (NodeTables == 1) with(t.nodeOffsets(0));
            if constexpr (NodeTables == 3) with(t.nodeOffsets(0), t.nodeOffsets(1), t.nodeOffsets(2));
            if constexpr (NodeTables == 4) {
                with(t.nodeOffsets(0), t.nodeOffsets(1), t.nodeOffsets(2), t.nodeOffsets(3));
            }
        };
    };
    const auto front = [](unsigned) { return NodeTables == 1 ? Front::CopiedOnRepeat : Front::Kept; };
    // The loops for a number of outputs check the grid's number against their own.
    const auto only = [](unsigned outputs, auto convert) {
        return [outputs, convert](void* pixels, uint16_t count, const SimplexTables& t,
                                  const Grid<uint16_t>& grid) {
            // A fatal assertion returns from this lambda before `convert`, so a kernel with a
            // fixed layout never runs over nodes laid out for another number of outputs.
            ASSERT_EQ(grid.outputs, outputs);
            convert(pixels, count, t, grid);
        };
    };
    // The order 1, 3, 4, wide is relied on by `evenLoops`, which pairs these entries by position
    // with the output counts of its grids.
    return {
        {NodeTables, false, front, only(1, call(toOne))},
        {NodeTables, false, front, only(3, call(toThree))},
        {NodeTables, false, front, only(4, call(toFour))},
        {NodeTables, false, front,
         [call, toWide](void* pixels, uint16_t count, const SimplexTables& t, const Grid<uint16_t>& grid) {
             call(toWide, grid.outputs)(pixels, count, t, grid);
         }}};
}

// With each loop the number of outputs that it takes.
std::vector<std::pair<WordLoop, unsigned>> evenLoops() {
    std::vector<std::pair<WordLoop, unsigned>> loops;
    const auto add = [&](std::vector<WordLoop> four) {
        for (unsigned i = 0; const unsigned outputs : {1u, 3u, 4u, 6u})
            loops.emplace_back(four[i++], outputs);
    };
    add(narrowLoops<1>(tetraIntrp1x1DHQ_RunTime, tetraIntrp1x3DHQ_RunTime, tetraIntrp1x4DHQ_RunTime,
                       tetraIntrp1xNDHQ_RunTime));
    add(narrowLoops<3>(tetraIntrp3x1DHQ_RunTime, tetraIntrp3x3DHQ_RunTime, tetraIntrp3x4DHQ_RunTime,
                       tetraIntrp3xNDHQ_RunTime));
    add(narrowLoops<4>(tetraIntrp4x1DHQ_RunTime, tetraIntrp4x3DHQ_RunTime, tetraIntrp4x4DHQ_RunTime,
                       tetraIntrp4xNDHQ_RunTime));
    // These kernels share one function type, which lets a single list hold them. They must stay in
    // rising order of inputs, because `inputs` is counted up from 5 and not read from the kernel.
    for (unsigned inputs = 5; auto kernel : {tetraIntrp5xNDHQ, tetraIntrp6xNDHQ, tetraIntrp7xNDHQ,
                                             tetraIntrp8xNDHQ, tetraIntrp9xNDHQ, tetraIntrp10xNDHQ}) {
        const auto call = [kernel](void* pixels, uint16_t count, const SimplexTables& t,
                                   const Grid<uint16_t>& grid) {
            // From five inputs on, the node offsets travel as one block together with the number
            // of codes, 2048 at 11 bits, instead of as a pointer for each input.
            kernel(static_cast<uint16_t*>(pixels), count, grid.points[0], t.unit, t.shift,
                   t.nodeOffsetBlock.data(), grid.top() + 1, t.corners.data(), t.fractions(0),
                   grid.nodes.data(), grid.outputs);
        };
        for (const unsigned outputs : {3u, 7u}) {
            loops.emplace_back(WordLoop{inputs, false, [](unsigned) { return Front::Cleared; }, call},
                               outputs);
        }
        ++inputs;
    }
    return loops;
}

std::vector<WordLoop> perAxisLoops() {
    std::vector<WordLoop> loops;
    for (unsigned inputs = 3; auto kernel : {tetraIntrp3xNDCrvHQ, tetraIntrp4xNDCrvHQ, tetraIntrp5xNDCrvHQ,
                                             tetraIntrp6xNDCrvHQ, tetraIntrp7xNDCrvHQ, tetraIntrp8xNDCrvHQ,
                                             tetraIntrp9xNDCrvHQ, tetraIntrp10xNDCrvHQ}) {
        const auto call = [kernel](void* pixels, uint16_t count, const SimplexTables& t,
                                   const Grid<uint16_t>& grid) {
            // The argument order differs from that of the even kernels: the output count comes
            // early and the nodes come last. `t.shifts` is a table because the axes may differ in
            // their number of points.
            kernel(static_cast<uint16_t*>(pixels), count, grid.outputs, t.shifts.data(), t.shift,
                   t.corners.data(), grid.top() + 1, t.nodeOffsetBlock.data(), t.fractionBlock.data(),
                   grid.nodes.data());
        };
        // Advances `inputs` once per kernel, from 3 to 10. All eight loops are held to
        // `CopiedOnRepeat`, whereas the per-axis operators of four and more inputs are held to
        // `Kept`.
        loops.push_back({inputs++, false, [](unsigned) { return Front::CopiedOnRepeat; }, call});
    }
    return loops;
}

TEST(ExportedLoopsHq, InterpolateEvenGridsWithTheTablesOfTheirOperators) {
    for (const auto& [loop, outputs] : evenLoops()) {
        // The number of nodes is the points to the power of the inputs, so the larger grids stop
        // at four inputs: 3 points on ten axes already make 59,049 nodes, and 5 points would make
        // 9,765,625.
        for (const unsigned points : loop.inputs <= 4 ? Codes{2, 5, 17} : Codes{2, 3}) {
            expectOperatorTables(loop, Grid<uint16_t>(Codes(loop.inputs, points), outputs, 11), false);
        }
    }
}

TEST(ExportedLoopsHq, InterpolatePerAxisGridsWithTheTablesOfTheirOperators) {
    for (const WordLoop& loop : perAxisLoops()) {
        for (unsigned variant = 0; variant < 2; ++variant) {
            expectOperatorTables(loop, Grid<uint16_t>(mixedPoints(loop.inputs, variant), 3, 11), true);
        }
    }
}

// A loop that worked out fractions, corners or offsets for itself could still pass with its
// operator's tables; altering the tables exposes it. The swap of node offsets is tried on the even
// loops and not on the per-axis ones.
TEST(ExportedLoopsHq, ComputeFromTheTablesTheyAreGiven) {
    for (const auto& [loop, outputs] : evenLoops()) {
        const Grid<uint16_t> grid(Codes(loop.inputs, loop.inputs <= 4 ? 9 : 3), outputs, 11);
        expectChangedTables(loop, grid, false, {dropFractions, reverseCorners, swapFirstAndLastNodeOffsets});
    }
    for (const WordLoop& loop : perAxisLoops()) {
        expectChangedTables(loop, Grid<uint16_t>(mixedPoints(loop.inputs, 1), 3, 11), true,
                            {dropFractions, reverseCorners});
    }
}

TEST(ExportedLoopsHq, GiveTheWorkedFiguresOfOneInput) {
    // Two points at 11 bits: a cell of 2048 codes, in which code 2047 is stretched onto the second node.
    Grid<uint16_t> grid({2}, 1, 11);
    // The two weights add up to 2048. Code 1023 gives (1000 * 1025 + 3000 * 1023) >> 11 =
    // 4,094,000 >> 11 = 1999. Code 2047 without the stretch would give 6,142,000 >> 11 = 2999, so
    // the expected 3000 shows that the last code reaches the node.
    grid.nodes = {1000, 3000};
    const SimplexTables tables = simplexTables(grid, false);
    for (const auto& [code, expected] :
         {std::pair{0u, 1000u}, {1023, (1000 * 1025 + 3000 * 1023) >> 11}, {2047, 3000}}) {
        uint16_t pixel[4] = {7, 7, 7, static_cast<uint16_t>(code)};
        tetraIntrp1x1DHQ_RunTime(pixel, 1, 2, tables.unit, tables.shift, tables.nodeOffsets(0),
                                 tables.corners.data(), tables.fractions(0), grid.nodes.data());
        EXPECT_EQ(pixel[3], expected) << code;
    }
}

// ---- Pyramids ----

// The kernels for 1 or 2, 3, 4 and more outputs.
constexpr std::pair<unsigned, PyrIntrpHQKernel*> kPyramids[] = {
    {1, pyrIntrpHQ}, {3, pyrIntrp3x3DHQ}, {4, pyrIntrp3x4DHQ}, {6, pyrIntrp3xMultiHQ}};

void callPyramid(PyrIntrpHQKernel* kernel, uint16_t* pixels, uint16_t count, const PyramidTables<uint16_t>& t,
                 const Grid<uint16_t>& grid, const Grid<uint16_t>& centres) {
    kernel(pixels, count, t.pairs.data(), grid.nodes.data(), centres.nodes.data(), t.nodeStrides1.data(),
           t.nodeStrides2.data(), t.strides3.data(), t.centreStrides1.data(), t.centreStrides2.data(), 0,
           grid.bits, grid.outputs, t.shift, t.cell, t.faceStrides[0], t.faceStrides[1], t.faceStrides[2]);
}

// An empty `change` compares the kernels with the model built from the grid. Otherwise the
// expected values are computed from the altered tables, because these no longer describe the grid.
void expectPyramidLoops(unsigned points, unsigned bits,
                        const std::function<void(PyramidTables<uint16_t>&)>& change) {
    for (const auto& [outputs, kernel] : kPyramids) {
        const Grid<uint16_t> grid(Codes(3, points), outputs, bits), centres = centresOf(grid);
        PyramidTables<uint16_t> tables = pyramidTables(grid);
        // Has to come before the conversion: the model and the kernel both refer to this one copy
        // of the tables, so they see the same alteration.
        if (change) change(tables);
        const auto model = [&](const Codes& codes, unsigned k) {
            return change ? pyramidFromTables(tables, grid.nodes, centres.nodes, codes, k)
                          : pyramidModel(grid, centres, codes, k);
        };
        expectConversion<uint16_t>(grid, model, Front::Kept, [&](uint16_t* pixels, uint16_t count) {
            callPyramid(kernel, pixels, count, tables, grid, centres);
        });
    }
}

TEST(ExportedLoopsHq, InterpolatePyramidsWithTheTablesOfTheirOperators) {
    // The cells are 2048 / 8 = 256, 2048 / 16 = 128, 256 / 32 = 8 and 65,536 / 8 = 8192 codes
    // wide. The first pair also fixes the element type for the others.
    for (const auto& [points, bits] : {std::pair{9u, 11u}, {17, 11}, {33, 8}, {9, 16}}) {
        expectPyramidLoops(points, bits, nullptr);
    }
}

TEST(ExportedLoopsHq, ComputePyramidsFromTheTablesTheyAreGiven) {
    // Every pixel on its cell's base node; the nodes read as if the first two inputs were exchanged, while
    // the centres are not; the strides of the first two inputs swapped in the table of centres alone.
    expectPyramidLoops(17, 11, [](PyramidTables<uint16_t>& t) {
        // The odd entries alone are cleared: the even ones still choose the cell, while the place
        // within it becomes 0.
        for (size_t i = 1; i < t.pairs.size(); i += 2) t.pairs[i] = 0;
    });
    expectPyramidLoops(9, 11, [](PyramidTables<uint16_t>& t) {
        // The strides to the base node and those to the corners of a face are swapped together, so
        // that both keep to the same exchanged axes.
        std::swap(t.nodeStrides1, t.nodeStrides2);
        std::swap(t.faceStrides[0], t.faceStrides[1]);
    });
    expectPyramidLoops(9, 11,
                       [](PyramidTables<uint16_t>& t) { std::swap(t.centreStrides1, t.centreStrides2); });
}

// ---- Missing tables ----

TEST(ExportedLoopsHq, LeaveThePixelsAloneWithoutATable) {
    const Grid<uint16_t> grid(Codes(3, 17), 3, 11), centres = centresOf(grid);
    const SimplexTables even = simplexTables(grid, false), perAxis = simplexTables(grid, true);
    // The first argument is the number of pointers that are withheld in turn and must match the
    // indices given to `unless`, here 0 to 4.
    expectUntouchedWithoutEachTable(5, 2047, [&](uint16_t* pixels, uint16_t count, unsigned missing) {
        const auto& t = even;
        tetraIntrp3x3DHQ_RunTime(
            pixels, count, 17, t.unit, t.shift, unless(missing == 0, t.nodeOffsets(0)),
            unless(missing == 1, t.nodeOffsets(1)), unless(missing == 2, t.nodeOffsets(2)),
            unless(missing == 3, t.corners.data()), unless(missing == 4, t.fractions(0)), grid.nodes.data());
    });
    expectUntouchedWithoutEachTable(5, 2047, [&](uint16_t* pixels, uint16_t count, unsigned missing) {
        const auto& t = perAxis;
        tetraIntrp3xNDCrvHQ(
            pixels, count, 3, unless(missing == 0, t.shifts.data()), t.shift,
            unless(missing == 1, t.corners.data()), 2048, unless(missing == 2, t.nodeOffsetBlock.data()),
            unless(missing == 3, t.fractionBlock.data()), unless(missing == 4, grid.nodes.data()));
    });
    const PyramidTables<uint16_t> pyramid = pyramidTables(grid);
    // Eight pointers are withheld in turn, the nodes and the centres among them. The tail repeats
    // the argument order of `callPyramid`, with 11 bits and 3 outputs written out to agree with
    // the grid.
    expectUntouchedWithoutEachTable(8, 2047, [&](uint16_t* pixels, uint16_t count, unsigned missing) {
        const auto& t = pyramid;
        pyrIntrp3x3DHQ(
            pixels, count, unless(missing == 0, t.pairs.data()), unless(missing == 1, grid.nodes.data()),
            unless(missing == 2, centres.nodes.data()), unless(missing == 3, t.nodeStrides1.data()),
            unless(missing == 4, t.nodeStrides2.data()), unless(missing == 5, t.strides3.data()),
            unless(missing == 6, t.centreStrides1.data()), unless(missing == 7, t.centreStrides2.data()), 0,
            11, 3, t.shift, t.cell, t.faceStrides[0], t.faceStrides[1], t.faceStrides[2]);
    });
}

}  // namespace
}  // namespace zoepcm::test
