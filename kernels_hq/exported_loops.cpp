// The exported inner loops for 16-bit nodes. Each computes from the tables it is given.
#include <zoepcm/lowlevel/interpolation_kernels.h>

#include "kernels/given_tables.h"

namespace zoepcm::kernels {
namespace {

// `nodeOffsets` has a table for each input, of `codes` + 1 entries; one table of fractions serves them all.
template <unsigned Inputs>
void evenLoop(uint16_t* pixels, uint16_t count, uint64_t codes, uint32_t cell, uint32_t shift,
              const std::array<IntrpTable, Inputs>& nodeOffsets, IntrpTable corners, IntrpTable fractions,
              const uint16_t* grid, uint32_t outputs) {
    // The exported loops return nothing, so a number of codes that wordCodes does not take shows
    // only in pixels that stay as they were.
    const auto code = wordCodes(codes);
    if (!code) return;
    GivenSimplex<Inputs> tables;
    // The cells are equally large on every axis, so a code's fraction does not depend on its input
    // and one table will do. The way through the grid does depend on it, as each axis has its own
    // stride.
    for (unsigned a = 0; a < Inputs; ++a) tables.axes[a] = {nodeOffsets[a], fractions};
    tables.corners = corners;
    // A pixel's weights add up to `cell`, and the shift takes that factor out of the weighted sum
    // again. The two therefore belong together: a cell of 4096 goes with a shift of 12.
    tables.unit = cell;
    tables.shift = shift;
    tables.code = *code;
    tables.baseAtFirstCorner = true;
    // The rule decides about the slots in front of the results, such as slot 0 when there are
    // three outputs.
    simplexFromTables(pixels, count, outputs, hqLeading, tables, grid, Multiplied{});
}

// With up to four inputs the codes are those of the grid's cells.
uint64_t codesOf(uint32_t gridPoints, uint32_t cell) {
    // Fewer than two points span no cell, and the test also keeps 0 - 1 from wrapping. The product
    // is taken in 64 bits: 17 points with cells of 4096 give 65536 codes, but 65537 points with
    // cells of 65536 would give 0 in 32 bits.
    return gridPoints < 2 ? 0 : uint64_t{gridPoints - 1} * cell;
}

// The same with the tables of the inputs one after the other in one block.
template <unsigned Inputs>
void wideLoop(uint16_t* pixels, uint16_t count, uint32_t cell, uint32_t shift, IntrpTable nodeOffsets,
              uint32_t codes, IntrpTable corners, IntrpTable fractions, const uint16_t* grid,
              uint32_t outputs) {
    // The tables start out null and stay so when there is no block. Adding the distances to a null
    // block would make pointers for the later inputs that no longer look null.
    std::array<IntrpTable, Inputs> tables{};
    if (nodeOffsets) {
        // Each table has one entry more than there are codes, so with 65536 codes the table of
        // input 2 starts at entry 131074. Widening before the addition keeps the largest 32-bit
        // number from wrapping to 0 where size_t has 64 bits.
        for (unsigned a = 0; a < Inputs; ++a) tables[a] = nodeOffsets + a * (size_t{codes} + 1);
    }
    // The number of codes goes on as the caller gave it. It also set the distance between the
    // tables above, so it has to be the number that the block was laid out for.
    evenLoop<Inputs>(pixels, count, codes, cell, shift, tables, corners, fractions, grid, outputs);
}

// The counterpart of evenLoop for axes that each have a shift of their own. perAxisSimplex gathers
// the arguments into tables, and the same simplexFromTables then converts the pixels.
template <unsigned Inputs>
void perAxisLoop(uint16_t* pixels, uint16_t count, uint32_t outputs, const uint32_t* shifts,
                 uint32_t maxShift, IntrpTable corners, uint32_t codes, IntrpTable nodeOffsets,
                 IntrpTable fractions, const uint16_t* grid) {
    const auto code = wordCodes(codes);
    if (!code) return;
    // The length handed over is that of one input's table, again one entry more than the codes,
    // and not that of the whole block.
    const auto tables =
        perAxisSimplex<Inputs>(shifts, maxShift, nodeOffsets, fractions, size_t{codes} + 1, corners, *code);
    // An empty answer from perAxisSimplex leaves the pixels alone. The slots in front of the
    // results follow a rule of their own here, not the hqLeading of the even grids.
    if (tables) simplexFromTables(pixels, count, outputs, perAxisHqLeading, *tables, grid, Multiplied{});
}

// Each pixel's face is chosen from its fractions and the three strides of a face.
void pyramidLoop(uint16_t* pixels, uint16_t count, const uint16_t* codePairs, const uint16_t* grid,
                 const uint16_t* centre, IntrpTable nodeStrides1, IntrpTable nodeStrides2,
                 IntrpTable strides3, IntrpTable centreStrides1, IntrpTable centreStrides2,
                 uint32_t precision, uint32_t outputs, uint32_t shift, uint32_t cell,
                 const Triple& faceStrides) {
    // The precision is compared first because a shift by 64 or more is undefined. The codes follow
    // from the bits alone, 4096 for a precision of 12, and not from points and cells as in
    // codesOf.
    const auto code = precision <= kWordBits ? wordCodes(uint64_t{1} << precision) : std::nullopt;
    if (!code) return;
    // The constructor takes `strides3` after the centre strides, while this function's own
    // parameters have it before them. All five tables share one type, so the compiler would accept
    // a mixed-up order.
    const GivenPyramid<uint16_t> tables(codePairs, *code, grid, centre, nodeStrides1, nodeStrides2,
                                        centreStrides1, centreStrides2, strides3, cell, shift);
    // The strides are held by reference. They are a temporary of the exported function's call,
    // which lasts until pyramidLoop returns, so `choose` must not be kept any longer than that.
    const auto choose = [&faceStrides, cell](const Triple& fractions) {
        return choosePyramid(fractions, faceStrides, cell);
    };
    pyramidFromTables(pixels, count, outputs, tables, choose, Multiplied{});
}

}  // namespace
}  // namespace zoepcm::kernels

using namespace zoepcm::kernels;

// NOLINTBEGIN(bugprone-macro-parentheses): the arguments are names.
#define KERNEL_1D(name, outputs)                                                                        \
    void name(uint16_t* pixels, uint16_t count, uint32_t gridPoints, uint32_t cell, uint32_t shift,     \
              IntrpTable nodeOffsets, IntrpTable corners, IntrpTable fractions, const uint16_t* grid) { \
        evenLoop<1>(pixels, count, codesOf(gridPoints, cell), cell, shift, {nodeOffsets}, corners,      \
                    fractions, grid, outputs);                                                          \
    }

// These entry points have no argument for the number of outputs, so the macro supplies it. It
// reaches evenLoop as an ordinary value, and all of them share one instance of the template.
KERNEL_1D(tetraIntrp1x1DHQ_RunTime, 1)
KERNEL_1D(tetraIntrp1x3DHQ_RunTime, 3)
KERNEL_1D(tetraIntrp1x4DHQ_RunTime, 4)

void tetraIntrp1xNDHQ_RunTime(uint16_t* pixels, uint16_t count, uint32_t gridPoints, uint32_t cell,
                              uint32_t shift, IntrpTable nodeOffsets, IntrpTable corners,
                              IntrpTable fractions, const uint16_t* grid, uint32_t outputs) {
    // The same loop, with the number of outputs from the caller. With 3 it does just what the 1x3
    // entry point does.
    evenLoop<1>(pixels, count, codesOf(gridPoints, cell), cell, shift, {nodeOffsets}, corners, fractions,
                grid, outputs);
}

// The tables arrive one by one and are put into an array in the order of the inputs. A swapped
// pair would still compile, but would look up each input's codes with the other's strides.
#define KERNEL_3D(name, outputs)                                                                             \
    void name(uint16_t* pixels, uint16_t count, uint32_t gridPoints, uint32_t cell, uint32_t shift,          \
              IntrpTable nodeOffsets1, IntrpTable nodeOffsets2, IntrpTable nodeOffsets3, IntrpTable corners, \
              IntrpTable fractions, const uint16_t* grid) {                                                  \
        evenLoop<3>(pixels, count, codesOf(gridPoints, cell), cell, shift,                                   \
                    {nodeOffsets1, nodeOffsets2, nodeOffsets3}, corners, fractions, grid, outputs);          \
    }

KERNEL_3D(tetraIntrp3x1DHQ_RunTime, 1)
KERNEL_3D(tetraIntrp3x3DHQ_RunTime, 3)
KERNEL_3D(tetraIntrp3x4DHQ_RunTime, 4)

void tetraIntrp3xNDHQ_RunTime(uint16_t* pixels, uint16_t count, uint32_t gridPoints, uint32_t cell,
                              uint32_t shift, IntrpTable nodeOffsets1, IntrpTable nodeOffsets2,
                              IntrpTable nodeOffsets3, IntrpTable corners, IntrpTable fractions,
                              const uint16_t* grid, uint32_t outputs) {
    evenLoop<3>(pixels, count, codesOf(gridPoints, cell), cell, shift,
                {nodeOffsets1, nodeOffsets2, nodeOffsets3}, corners, fractions, grid, outputs);
}

#define KERNEL_4D(name, outputs)                                                                         \
    void name(uint16_t* pixels, uint16_t count, uint32_t gridPoints, uint32_t cell, uint32_t shift,      \
              IntrpTable nodeOffsets1, IntrpTable nodeOffsets2, IntrpTable nodeOffsets3,                 \
              IntrpTable nodeOffsets4, IntrpTable corners, IntrpTable fractions, const uint16_t* grid) { \
        evenLoop<4>(pixels, count, codesOf(gridPoints, cell), cell, shift,                               \
                    {nodeOffsets1, nodeOffsets2, nodeOffsets3, nodeOffsets4}, corners, fractions, grid,  \
                    outputs);                                                                            \
    }

KERNEL_4D(tetraIntrp4x1DHQ_RunTime, 1)
KERNEL_4D(tetraIntrp4x3DHQ_RunTime, 3)
KERNEL_4D(tetraIntrp4x4DHQ_RunTime, 4)

void tetraIntrp4xNDHQ_RunTime(uint16_t* pixels, uint16_t count, uint32_t gridPoints, uint32_t cell,
                              uint32_t shift, IntrpTable nodeOffsets1, IntrpTable nodeOffsets2,
                              IntrpTable nodeOffsets3, IntrpTable nodeOffsets4, IntrpTable corners,
                              IntrpTable fractions, const uint16_t* grid, uint32_t outputs) {
    // The last of the loops that work out their codes from points and cells. The wider ones below
    // are told the number, since they need it to find each input's table in the block.
    evenLoop<4>(pixels, count, codesOf(gridPoints, cell), cell, shift,
                {nodeOffsets1, nodeOffsets2, nodeOffsets3, nodeOffsets4}, corners, fractions, grid, outputs);
}

// The grid's points are not needed: the node-offset tables already say where every node lies.
#define WIDE_KERNEL(name, inputs)                                                                            \
    void name(uint16_t* pixels, uint16_t count, uint32_t, uint32_t cell, uint32_t shift,                     \
              IntrpTable nodeOffsets, uint32_t codes, IntrpTable corners, IntrpTable fractions,              \
              const uint16_t* grid, uint32_t outputs) {                                                      \
        wideLoop<inputs>(pixels, count, cell, shift, nodeOffsets, codes, corners, fractions, grid, outputs); \
    }

// The number of inputs fixes how many tables are taken from the block: five inputs with 65536
// codes need 5 * 65537 = 327685 entries. The number of outputs is an argument in all of these, so
// none has a variant for one, three or four.
WIDE_KERNEL(tetraIntrp5xNDHQ, 5)
WIDE_KERNEL(tetraIntrp6xNDHQ, 6)
WIDE_KERNEL(tetraIntrp7xNDHQ, 7)
WIDE_KERNEL(tetraIntrp8xNDHQ, 8)
WIDE_KERNEL(tetraIntrp9xNDHQ, 9)
WIDE_KERNEL(tetraIntrp10xNDHQ, 10)

#define PER_AXIS_KERNEL(name, inputs)                                                                        \
    void name(uint16_t* pixels, uint16_t count, uint32_t outputs, const uint32_t* shifts, uint32_t maxShift, \
              IntrpTable corners, uint32_t codes, IntrpTable nodeOffsets, IntrpTable fractions,              \
              const uint16_t* grid) {                                                                        \
        perAxisLoop<inputs>(pixels, count, outputs, shifts, maxShift, corners, codes, nodeOffsets,           \
                            fractions, grid);                                                                \
    }

PER_AXIS_KERNEL(tetraIntrp3xNDCrvHQ, 3)
PER_AXIS_KERNEL(tetraIntrp4xNDCrvHQ, 4)
PER_AXIS_KERNEL(tetraIntrp5xNDCrvHQ, 5)
PER_AXIS_KERNEL(tetraIntrp6xNDCrvHQ, 6)
PER_AXIS_KERNEL(tetraIntrp7xNDCrvHQ, 7)
PER_AXIS_KERNEL(tetraIntrp8xNDCrvHQ, 8)
PER_AXIS_KERNEL(tetraIntrp9xNDCrvHQ, 9)
PER_AXIS_KERNEL(tetraIntrp10xNDCrvHQ, 10)

// The word before the precision is not read.
#define PYRAMID_KERNEL(name)                                                                                 \
    void name(uint16_t* pixels, uint16_t count, const uint16_t* codePairs, const uint16_t* grid,             \
              const uint16_t* centre, IntrpTable nodeStrides1, IntrpTable nodeStrides2, IntrpTable strides3, \
              IntrpTable centreStrides1, IntrpTable centreStrides2, uint32_t, uint32_t precision,            \
              uint32_t outputs, uint32_t shift, uint32_t cell, uint32_t stride1, uint32_t stride2,           \
              uint32_t stride3) {                                                                            \
        pyramidLoop(pixels, count, codePairs, grid, centre, nodeStrides1, nodeStrides2, strides3,            \
                    centreStrides1, centreStrides2, precision, outputs, shift, cell,                         \
                    {stride1, stride2, stride3});                                                            \
    }

PYRAMID_KERNEL(pyrIntrpHQ)
PYRAMID_KERNEL(pyrIntrp3x3DHQ)
PYRAMID_KERNEL(pyrIntrp3x4DHQ)
PYRAMID_KERNEL(pyrIntrp3xMultiHQ)

// NOLINTEND(bugprone-macro-parentheses)
