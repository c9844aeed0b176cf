// The exported inner loops for 8-bit nodes: with their operators' tables they interpolate as the operators
// do, and with other tables they compute from what those tables hold.
#include <zoepcm/lowlevel/interpolation_kernels.h>

#include "tests/kernels/expect_loop.h"

namespace zoepcm::test {
namespace {

using ByteLoop = SimplexLoop<uint8_t>;

// `NodeTables` is the number of node-offset arguments: one for each input, or one block for them all.
template <typename Slot, unsigned NodeTables, typename Kernel>
ByteLoop evenLoop(unsigned inputs, Kernel kernel) {
    // The kernel is captured by value because the returned loop outlives this call. The lambda
    // gives kernels with different signatures the one shape that SimplexLoop stores, and casts the
    // untyped pixels back to Slot, the type expectLoop picked through `compact`.
    const auto call = [kernel](void* pixels, uint16_t count, const SimplexTables& t,
                               const Grid<uint8_t>& grid) {
        // The node-offset pointers sit in the middle of the argument list, so a pack lets one body
        // serve the signatures with one, three and four of them.
        const auto with = [&](auto... nodeOffsets) {
            kernel(static_cast<Slot*>(pixels), count, static_cast<uint16_t>(grid.outputs), t.unit, t.shift,
                   nodeOffsets..., t.corners.data(), t.productRows.data(), t.fractions(0), grid.nodes.data(),
                   t.products.data());
        };
        // The branches that pass another number of pointers are discarded at compile time. A plain
        // `if` would have to compile them too, and the kernel's signature accepts just one of the
        // counts.
        if constexpr (NodeTables == 3) {
            with(t.nodeOffsets(0), t.nodeOffsets(1), t.nodeOffsets(2));
        } else if constexpr (NodeTables == 4) {
            with(t.nodeOffsets(0), t.nodeOffsets(1), t.nodeOffsets(2), t.nodeOffsets(3));
        } else {
            with(t.nodeOffsetBlock.data());
        }
    };
    constexpr bool kCompact = sizeof(Slot) == 1;
    // This matters only while inputs and outputs both fit in four slots, since expectConversion
    // expects cleared slots for anything wider. For example, a 16-bit loop from 3 inputs to 1
    // output must zero the three slots before its result, but with 3 outputs it leaves the single
    // spare slot as it was.
    const auto front = [inputs](unsigned outputs) {
        if (kCompact) return inputs == 3 ? Front::Kept : Front::Cleared;
        return inputs == 1 || (inputs == 3 && outputs == 3) ? Front::Kept : Front::Cleared;
    };
    return {inputs, kCompact, front, call};
}

std::vector<ByteLoop> evenLoops() {
    std::vector<ByteLoop> loops = {
        evenLoop<uint16_t, 1>(1, _1DtoNDIntrp),   evenLoop<uint8_t, 1>(1, _1DtoNDInterpComp),
        evenLoop<uint16_t, 3>(3, tetraIntrp3xND), evenLoop<uint8_t, 3>(3, tetraIntrpComp3xND),
        evenLoop<uint16_t, 4>(4, tetraIntrp4xND), evenLoop<uint8_t, 4>(4, tetraIntrpComp4xND),
    };
    // The input count comes from a kernel's place in the list, starting at 5, so the kernels must
    // stay in ascending order without gaps. The compact kernels need a list of their own because
    // their Slot differs.
    for (unsigned inputs = 5; auto kernel : {tetraIntrp5xND, tetraIntrp6xND, tetraIntrp7xND, tetraIntrp8xND,
                                             tetraIntrp9xND, tetraIntrp10xND}) {
        loops.push_back(evenLoop<uint16_t, 1>(inputs++, kernel));
    }
    for (unsigned inputs = 5; auto kernel : {tetraIntrp5xNDComp, tetraIntrp6xNDComp, tetraIntrp7xNDComp,
                                             tetraIntrp8xNDComp, tetraIntrp9xNDComp, tetraIntrp10xNDComp}) {
        loops.push_back(evenLoop<uint8_t, 1>(inputs++, kernel));
    }
    return loops;
}

std::vector<ByteLoop> perAxisLoops() {
    std::vector<ByteLoop> loops;
    for (unsigned inputs = 3;
         auto kernel : {tetraIntrp3xNDCrv, tetraIntrp4xNDCrv, tetraIntrp5xNDCrv, tetraIntrp6xNDCrv,
                        tetraIntrp7xNDCrv, tetraIntrp8xNDCrv, tetraIntrp9xNDCrv, tetraIntrp10xNDCrv}) {
        // These loops take a shift for each axis and the whole fraction block, but no product
        // tables. Changing the products would therefore not alter their results.
        const auto call = [kernel](void* pixels, uint16_t count, const SimplexTables& t,
                                   const Grid<uint8_t>& grid) {
            kernel(static_cast<uint16_t*>(pixels), count, static_cast<uint16_t>(grid.outputs),
                   t.shifts.data(), t.shift, t.nodeOffsetBlock.data(), t.corners.data(),
                   t.fractionBlock.data(), grid.nodes.data());
        };
        // The tests run these loops with 3 outputs, so this keeps the one spare slot for 3 and 4
        // inputs. From 5 inputs on, expectConversion expects that slot cleared whatever is
        // returned here.
        loops.push_back({inputs++, false, [](unsigned) { return Front::Kept; }, call});
    }
    return loops;
}

// Keeps the node count manageable: 17 points on 4 axes make 83,521 nodes and 3 points on 10 axes
// make 59,049, while 17 points on 10 axes could not be held in memory. Each count less one divides
// 256, so cells have a whole width.
Codes evenPoints(unsigned inputs) {
    return inputs <= 4 ? Codes{2, 17} : Codes{2, 3};
}

TEST(ExportedLoops, InterpolateEvenGridsWithTheTablesOfTheirOperators) {
    for (const ByteLoop& loop : evenLoops()) {
        for (const unsigned points : evenPoints(loop.inputs)) {
            // One and three outputs fit the four-slot layout with three spare slots or one. Five
            // need ten slots, so pixels with up to 4 inputs have to grow in place.
            for (const unsigned outputs : {1u, 3u, 5u}) {
                expectOperatorTables(loop, Grid<uint8_t>(Codes(loop.inputs, points), outputs), false);
            }
        }
    }
}

TEST(ExportedLoops, InterpolatePerAxisGridsWithTheTablesOfTheirOperators) {
    for (const ByteLoop& loop : perAxisLoops()) {
        // Variant 0 puts the axis of 257 points first and variant 1 puts it last: 3 inputs get
        // {257, 3, 5}, then {3, 5, 257}. On that axis a cell is one code wide, so codes fall on
        // nodes, and 255 still has to reach the last node, 256.
        for (unsigned variant = 0; variant < 2; ++variant) {
            expectOperatorTables(loop, Grid<uint8_t>(mixedPoints(loop.inputs, variant), 3), true);
        }
    }
}

// Gives turnProductsOver the signature of Change. The pyramid tests call it directly on their own
// products.
void turnOverProducts(SimplexTables& tables) {
    turnProductsOver(tables.products);
}

// Row w holds (w + 1) x v, so that a corner of weight 0 counts too, and the corner that the loop chooses
// between equal fractions shows.
void weighEveryCorner(SimplexTables& tables) {
    for (size_t i = 0; i < tables.products.size(); ++i) {
        // Entry 200 lies in row 0 and becomes 1 x 200, so a corner of weight 0 adds 200. Even a
        // row 256 would fit in 16 bits, as 257 x 255 is 65535.
        tables.products[i] = static_cast<uint16_t>((i / 256 + 1) * (i % 256));
    }
}

TEST(ExportedLoops, ComputeFromTheTablesTheyAreGiven) {
    for (const ByteLoop& loop : evenLoops()) {
        // The model reads the same changed tables as the loop, so a loop that worked out offsets
        // or products by itself would give other values. Each change is applied to freshly built
        // tables, not on top of the one before.
        const Grid<uint8_t> grid(Codes(loop.inputs, loop.inputs <= 4 ? 17 : 3), 3);
        expectChangedTables(
            loop, grid, false,
            {dropFractions, reverseCorners, swapFirstAndLastNodeOffsets, turnOverProducts, weighEveryCorner});
    }
    // The two changes of products would not reach these loops, and swapping node offsets needs
    // axes with equal point counts.
    for (const ByteLoop& loop : perAxisLoops()) {
        expectChangedTables(loop, Grid<uint8_t>(mixedPoints(loop.inputs, 1), 3), true,
                            {dropFractions, reverseCorners});
    }
}

TEST(ExportedLoops, WithoutFractionsTakeTheBaseNode) {
    // 17 points, so code 8 lies halfway into the first cell; without fractions it is node 0.
    Grid<uint8_t> grid(Codes(3, 17), 3);
    // The first three entries are the three outputs of node (0, 0, 0). The other nodes keep their
    // random values.
    grid.nodes[0] = 10, grid.nodes[1] = 20, grid.nodes[2] = 30;
    SimplexTables tables = simplexTables(grid, false);
    dropFractions(tables);
    // The 99 stands in the spare slot before the three inputs, and must survive because this loop
    // leaves that slot alone when it writes 3 outputs.
    uint16_t pixel[4] = {99, 8, 8, 8};
    tetraIntrp3xND(pixel, 1, 3, tables.unit, tables.shift, tables.nodeOffsets(0), tables.nodeOffsets(1),
                   tables.nodeOffsets(2), tables.corners.data(), tables.productRows.data(),
                   tables.fractions(0), grid.nodes.data(), tables.products.data());
    EXPECT_EQ(std::vector<uint16_t>(pixel, pixel + 4), (std::vector<uint16_t>{99, 10, 20, 30}));
}

TEST(ExportedLoops, GiveTheWorkedFiguresOfFiveInputs) {
    // 3 points an axis, node values 25 x the sum of the node's indices, one output.
    Grid<uint8_t> grid(Codes(5, 3), 1);
    for (size_t i = 0; i < grid.nodes.size(); ++i) {
        unsigned sum = 0;
        // The base-3 digits of i are the node's indices along the five axes. Node 5 is 12 in base
        // 3, so its sum is 3 and its value 75. The largest sum is 10, and 250 still fits in a
        // byte.
        for (size_t rest = i; rest > 0; rest /= 3) sum += rest % 3;
        grid.nodes[i] = static_cast<uint8_t>(25 * sum);
    }
    // Cells are 128 codes wide and results are cut, not rounded: 64 is half a cell, 12.5, and
    // gives 12. The last case adds up to 300 / 128 x 25 = 58.59 and gives 58. Code 255 counts as
    // the full 256, so it reaches the last node and gives 50.
    const std::pair<Codes, unsigned> cases[] = {{{64, 0, 0, 0, 0}, 12},
                                                {{255, 0, 0, 0, 0}, 50},
                                                {{192, 0, 0, 0, 0}, 37},
                                                {{128, 128, 128, 128, 128}, 125},
                                                {{100, 100, 50, 50, 0}, 58}};
    const SimplexTables tables = simplexTables(grid, false);
    for (const auto& [codes, expected] : cases) {
        uint16_t pixel[10] = {};
        // Five inputs fill the end of a ten-slot pixel. The single output ends a four-slot pixel,
        // which is why the result is read from slot 3.
        std::ranges::copy(codes, pixel + 5);
        tetraIntrp5xND(pixel, 1, 1, tables.unit, tables.shift, tables.nodeOffsetBlock.data(),
                       tables.corners.data(), tables.productRows.data(), tables.fractions(0),
                       grid.nodes.data(), tables.products.data());
        EXPECT_EQ(pixel[3], expected) << testing::PrintToString(codes);
    }
}

// ---- Pyramids ----

template <typename Slot>
void callPyramid(PyrIntrpKernel* plain, PyrIntrpCompKernel* compact, Slot* pixels, uint16_t count,
                 const PyramidTables<uint8_t>& t, const Grid<uint8_t>& grid, const Grid<uint8_t>& centres) {
    // A generic lambda, because the two kernel types differ in their pixel pointer. Only the call
    // that matches Slot is compiled.
    const auto call = [&](auto kernel) {
        kernel(pixels, count, t.pairs.data(), t.products.data(), grid.nodes.data(), centres.nodes.data(),
               t.nodeStrides1.data(), t.nodeStrides2.data(), t.centreStrides1.data(), t.centreStrides2.data(),
               t.strides3.data(), t.records.data(), grid.outputs, 8 - t.shift, t.shift, t.cell);
    };
    if constexpr (sizeof(Slot) == 1) {
        call(compact);
    } else {
        call(plain);
    }
}

// The kernels for 1 or 2, 3, 4 and more outputs.
struct PyramidPair {
    unsigned outputs;
    PyrIntrpKernel* plain;
    PyrIntrpCompKernel* compact;
};
// Six outputs make the result ten slots wide, so there the four slots in front are expected to be
// cleared although the tests pass Front::Kept.
constexpr PyramidPair kPyramids[] = {{2, pyrIntrp, pyrIntrpComp},
                                     {3, pyrIntrp3x3, pyrIntrp3x3Comp},
                                     {4, pyrIntrp3x4, pyrIntrp3x4Comp},
                                     {6, pyrIntrp3xMulti, pyrIntrp3xMultiComp}};

void expectPyramidLoops(unsigned points, const std::function<void(PyramidTables<uint8_t>&)>& change) {
    for (const auto& [outputs, plain, compact] : kPyramids) {
        const Grid<uint8_t> grid(Codes(3, points), outputs), centres = centresOf(grid);
        PyramidTables<uint8_t> tables = pyramidTables(grid);
        // The tables are captured by reference, so the model sees the change made to them below.
        // With no change it ignores the tables and computes from the geometry of the cell, which
        // checks the tables as well as the loop.
        const auto model = [&](const Codes& codes, unsigned k) {
            return change ? pyramidFromTables(tables, grid.nodes, centres.nodes, codes, k)
                          : pyramidModel(grid, centres, codes, k);
        };
        if (change) change(tables);
        const auto run = [&](auto* pixels, uint16_t count) {
            callPyramid(plain, compact, pixels, count, tables, grid, centres);
        };
        expectConversion<uint16_t>(grid, model, Front::Kept, run);
        expectConversion<uint8_t>(grid, model, Front::Kept, run);
    }
}

TEST(ExportedLoops, InterpolatePyramidsWithTheTablesOfTheirOperators) {
    // The cells are 32, 16 and 8 codes wide. A null function becomes an empty std::function, which
    // selects the model that doesn't read the tables.
    for (const unsigned points : {9u, 17u, 33u}) expectPyramidLoops(points, nullptr);
}

TEST(ExportedLoops, ComputePyramidsFromTheTablesTheyAreGiven) {
    // The weights of the two corners of the face exchanged; every pixel on its cell's base node;
    // products of 255 - v; the strides of the first two inputs swapped in the table of centres.
    expectPyramidLoops(17, [](PyramidTables<uint8_t>& t) {
        for (PyramidChoice& record : t.records) std::swap(record.weight1, record.weight2);
    });
    expectPyramidLoops(17, [](PyramidTables<uint8_t>& t) {
        // The entries alternate, and the odd ones hold the position within the cell. Zeroing them
        // leaves the cell itself as it was.
        for (size_t i = 1; i < t.pairs.size(); i += 2) t.pairs[i] = 0;
    });
    expectPyramidLoops(9, [](PyramidTables<uint8_t>& t) { turnProductsOver(t.products); });
    // The centres have as many cells along each axis, so the swapped strides pick another cell's
    // centre but stay inside the table.
    expectPyramidLoops(9, [](PyramidTables<uint8_t>& t) { std::swap(t.centreStrides1, t.centreStrides2); });
}

TEST(ExportedLoops, LeaveThePixelsAloneWithoutATable) {
    const Grid<uint8_t> grid(Codes(3, 17), 3), centres = centresOf(grid);
    const SimplexTables even = simplexTables(grid, false), perAxis = simplexTables(grid, true);
    // The count must match the numbers passed to `unless` below, which run from 0 without gaps.
    // With a higher count the last round would drop no table, and the loop would change the
    // pixels; with a lower one, some tables would go unchecked.
    expectUntouchedWithoutEachTable(8, 255, [&](uint16_t* pixels, uint16_t count, unsigned missing) {
        const auto& t = even;
        tetraIntrp3xND(pixels, count, 3, t.unit, t.shift, unless(missing == 0, t.nodeOffsets(0)),
                       unless(missing == 1, t.nodeOffsets(1)), unless(missing == 2, t.nodeOffsets(2)),
                       unless(missing == 3, t.corners.data()), unless(missing == 4, t.productRows.data()),
                       unless(missing == 5, t.fractions(0)), unless(missing == 6, grid.nodes.data()),
                       unless(missing == 7, t.products.data()));
    });
    expectUntouchedWithoutEachTable(5, 255, [&](uint16_t* pixels, uint16_t count, unsigned missing) {
        const auto& t = perAxis;
        tetraIntrp3xNDCrv(
            pixels, count, 3, unless(missing == 0, t.shifts.data()), t.shift,
            unless(missing == 1, t.nodeOffsetBlock.data()), unless(missing == 2, t.corners.data()),
            unless(missing == 3, t.fractionBlock.data()), unless(missing == 4, grid.nodes.data()));
    });
    const PyramidTables<uint8_t> pyramid = pyramidTables(grid);
    expectUntouchedWithoutEachTable(10, 255, [&](uint16_t* pixels, uint16_t count, unsigned missing) {
        const auto& t = pyramid;
        pyrIntrp3x3(pixels, count, unless(missing == 0, t.pairs.data()),
                    unless(missing == 1, t.products.data()), unless(missing == 2, grid.nodes.data()),
                    unless(missing == 3, centres.nodes.data()), unless(missing == 4, t.nodeStrides1.data()),
                    unless(missing == 5, t.nodeStrides2.data()),
                    unless(missing == 6, t.centreStrides1.data()),
                    unless(missing == 7, t.centreStrides2.data()), unless(missing == 8, t.strides3.data()),
                    unless(missing == 9, t.records.data()), 3, 8 - t.shift, t.shift, t.cell);
    });
}

}  // namespace
}  // namespace zoepcm::test
