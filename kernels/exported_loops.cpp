// The exported inner loops for 8-bit nodes. Each computes from the tables it is given.
#include <zoepcm/lowlevel/interpolation_kernels.h>

#include "kernels/given_tables.h"

namespace zoepcm::kernels {
namespace {

// A table of the 8-bit loops has an entry for each code from 0 to 256.
constexpr size_t kByteTableEntries = maxCode(kNormalBits) + 2;

// `nodeOffsets` has a table for each input; one table of fractions serves them all.
template <unsigned Inputs, typename Slot>
void evenLoop(Slot* pixels, uint16_t count, unsigned outputs, uint32_t step, uint32_t shift,
              const std::array<IntrpTable, Inputs>& nodeOffsets, IntrpTable corners, IntrpTable productRows,
              IntrpTable fractions, const uint8_t* grid, const uint16_t* products) {
    // Members not set here keep their defaults, and the loop rests on them: `code` takes the low
    // byte of a slot, so 0x1234 reads entry 0x34, and the base node itself is vertex 0, without a
    // look at corners[0].
    GivenSimplex<Inputs> tables;
    // Each axis keeps a scale of 0, so the fractions must already count in units of `step`.
    for (unsigned a = 0; a < Inputs; ++a) tables.axes[a] = {nodeOffsets[a], fractions};
    tables.corners = corners;
    // Weights are the differences between neighbouring fractions in falling order, starting from
    // this unit, so they add up to `step`: 16 with fractions 12, 5 and 3 gives 4, 7, 2 and 3. A
    // fraction above `step` would wrap the first weight round and index far beyond the product
    // rows.
    tables.unit = step;
    tables.shift = shift;
    // The slot type alone decides the layout, so the simplex kernels on bytes need no argument for
    // it.
    const LeadingRule leading = sizeof(Slot) == 1 ? compactLeading : plainLeading;
    simplexFromTables(pixels, count, outputs, leading, tables, grid, ProductRows{productRows, products});
}

// The same with the tables of the inputs one after the other in one block.
template <unsigned Inputs, typename Slot>
void wideLoop(Slot* pixels, uint16_t count, unsigned outputs, uint32_t step, uint32_t shift,
              IntrpTable nodeOffsets, IntrpTable corners, IntrpTable productRows, IntrpTable fractions,
              const uint8_t* grid, const uint16_t* products) {
    std::array<IntrpTable, Inputs> tables{};
    // Offsets from a null block would be undefined. Without a block the tables stay null,
    // complete() fails and the pixels are left as they were.
    if (nodeOffsets) {
        // The stride is 257 entries, not 256, because code 256 has one too: the third input's
        // table begins at entry 514.
        for (unsigned a = 0; a < Inputs; ++a) tables[a] = nodeOffsets + a * kByteTableEntries;
    }
    evenLoop<Inputs>(pixels, count, outputs, step, shift, tables, corners, productRows, fractions, grid,
                     products);
}

// Axes may have cells of different sizes here, so fractions are brought to one unit, 2^maxShift,
// before they are ordered and turned into weights. With a maxShift of 5 and a shift of 3, a
// fraction of 6 out of 8 counts as 24 out of 32.
template <unsigned Inputs>
void perAxisLoop(uint16_t* pixels, uint16_t count, unsigned outputs, const uint32_t* shifts,
                 uint32_t maxShift, IntrpTable nodeOffsets, IntrpTable corners, IntrpTable fractions,
                 const uint8_t* grid) {
    // Empty when the shifts or a table are null, a shift exceeds maxShift, or maxShift exceeds
    // kMaxGivenShift. A null `corners` passes here and is caught by simplexFromTables.
    const auto tables = perAxisSimplex<Inputs>(shifts, maxShift, nodeOffsets, fractions, kByteTableEntries,
                                               corners, kByteCodes);
    // Weights that add up to 2^maxShift are multiplied out and the sum is shifted back, rounding
    // down: nodes that all hold 200 give 6400 >> 5 = 200 for a maxShift of 5.
    if (tables) simplexFromTables(pixels, count, outputs, perAxisLeading, *tables, grid, Multiplied{});
}

// The weights of each triple of fractions are a record of `weights`, the first input's fraction varying
// fastest.
template <typename Slot>
void pyramidLoop(Slot* pixels, uint16_t count, const uint8_t* codePairs, const uint16_t* products,
                 const uint8_t* grid, const uint8_t* centre, IntrpTable nodeStrides1, IntrpTable nodeStrides2,
                 IntrpTable centreStrides1, IntrpTable centreStrides2, IntrpTable strides3,
                 const PyrWeightRecord* weights, uint32_t outputs, uint32_t shift, uint32_t cell) {
    // GivenPyramid::complete() knows nothing of the weights, so they must be checked before the
    // lambda below reads them.
    if (!weights) return;
    // `cell` goes before `shift` here, the reverse of this function's own parameters. Both are
    // uint32_t, so a swap would still compile. `strides3` serves the third input in the nodes and
    // the centres alike.
    const GivenPyramid<uint8_t> tables(codePairs, kByteCodes, grid, centre, nodeStrides1, nodeStrides2,
                                       centreStrides1, centreStrides2, strides3, cell, shift);
    const auto choose = [weights, cell](const Triple& fractions) {
        // With a cell of 16, fractions 3, 5 and 2 pick record 3 + 16 x (5 + 16 x 2) = 595. Each
        // fraction must be below `cell`: 16, 0, 0 would land on the record of 0, 1, 0.
        return weights[fractions[0] + cell * (fractions[1] + cell * fractions[2])];
    };
    // A base or centre weight equal to `cell` copies the value without a product; other pixels sum
    // products and shift.
    pyramidFromTables(pixels, count, outputs, tables, choose, ProductBlock{products});
}

}  // namespace
}  // namespace zoepcm::kernels

using namespace zoepcm::kernels;

// One input blends two nodes, the one at or below the code and the one corners[1] leads to. For a
// step of 16 and a fraction of 4 their weights are 12 and 4.
void _1DtoNDIntrp(uint16_t* pixels, uint16_t count, uint16_t outputs, uint32_t step, uint32_t shift,
                  IntrpTable nodeOffsets, IntrpTable corners, IntrpTable productRows, IntrpTable fractions,
                  const uint8_t* grid, const uint16_t* products) {
    evenLoop<1>(pixels, count, outputs, step, shift, {nodeOffsets}, corners, productRows, fractions, grid,
                products);
}

// Results are cut to their low byte when stored, so the products and the shift must bring each sum
// to at most 255.
void _1DtoNDInterpComp(uint8_t* pixels, uint16_t count, uint16_t outputs, uint32_t step, uint32_t shift,
                       IntrpTable nodeOffsets, IntrpTable corners, IntrpTable productRows,
                       IntrpTable fractions, const uint8_t* grid, const uint16_t* products) {
    evenLoop<1>(pixels, count, outputs, step, shift, {nodeOffsets}, corners, productRows, fractions, grid,
                products);
}

// Fractions 9, 2 and 5 with a step of 16 walk from the base through corners 4, 5 and 7, with
// weights 7, 4, 3 and 2.
void tetraIntrp3xND(uint16_t* pixels, uint16_t count, uint16_t outputs, uint32_t step, uint32_t shift,
                    IntrpTable nodeOffsets1, IntrpTable nodeOffsets2, IntrpTable nodeOffsets3,
                    IntrpTable corners, IntrpTable productRows, IntrpTable fractions, const uint8_t* grid,
                    const uint16_t* products) {
    // A table's place in the array decides its corner bit: 4 for the first input, 2 for the
    // second, 1 for the third.
    evenLoop<3>(pixels, count, outputs, step, shift, {nodeOffsets1, nodeOffsets2, nodeOffsets3}, corners,
                productRows, fractions, grid, products);
}

void tetraIntrpComp3xND(uint8_t* pixels, uint16_t count, uint16_t outputs, uint32_t step, uint32_t shift,
                        IntrpTable nodeOffsets1, IntrpTable nodeOffsets2, IntrpTable nodeOffsets3,
                        IntrpTable corners, IntrpTable productRows, IntrpTable fractions, const uint8_t* grid,
                        const uint16_t* products) {
    evenLoop<3>(pixels, count, outputs, step, shift, {nodeOffsets1, nodeOffsets2, nodeOffsets3}, corners,
                productRows, fractions, grid, products);
}

// Five nodes are blended, the last at corner 15, so `corners` needs 16 entries. Fractions are
// ordered by the exchange sort, not by the decision tree for three inputs.
void tetraIntrp4xND(uint16_t* pixels, uint16_t count, uint16_t outputs, uint32_t step, uint32_t shift,
                    IntrpTable nodeOffsets1, IntrpTable nodeOffsets2, IntrpTable nodeOffsets3,
                    IntrpTable nodeOffsets4, IntrpTable corners, IntrpTable productRows, IntrpTable fractions,
                    const uint8_t* grid, const uint16_t* products) {
    evenLoop<4>(pixels, count, outputs, step, shift, {nodeOffsets1, nodeOffsets2, nodeOffsets3, nodeOffsets4},
                corners, productRows, fractions, grid, products);
}

void tetraIntrpComp4xND(uint8_t* pixels, uint16_t count, uint16_t outputs, uint32_t step, uint32_t shift,
                        IntrpTable nodeOffsets1, IntrpTable nodeOffsets2, IntrpTable nodeOffsets3,
                        IntrpTable nodeOffsets4, IntrpTable corners, IntrpTable productRows,
                        IntrpTable fractions, const uint8_t* grid, const uint16_t* products) {
    evenLoop<4>(pixels, count, outputs, step, shift, {nodeOffsets1, nodeOffsets2, nodeOffsets3, nodeOffsets4},
                corners, productRows, fractions, grid, products);
}

// NOLINTBEGIN(bugprone-macro-parentheses): the arguments are names and types.
#define WIDE_KERNEL(name, inputs, Slot)                                                                     \
    void name(Slot* pixels, uint16_t count, uint16_t outputs, uint32_t step, uint32_t shift,                \
              IntrpTable nodeOffsets, IntrpTable corners, IntrpTable productRows, IntrpTable fractions,     \
              const uint8_t* grid, const uint16_t* products) {                                              \
        wideLoop<inputs>(pixels, count, outputs, step, shift, nodeOffsets, corners, productRows, fractions, \
                         grid, products);                                                                   \
    }

// The number of inputs fixes the table sizes: five need 5 x 257 = 1285 node offsets and 32
// corners, ten need 2570 and 1024.
WIDE_KERNEL(tetraIntrp5xND, 5, uint16_t)
WIDE_KERNEL(tetraIntrp6xND, 6, uint16_t)
WIDE_KERNEL(tetraIntrp7xND, 7, uint16_t)
WIDE_KERNEL(tetraIntrp8xND, 8, uint16_t)
WIDE_KERNEL(tetraIntrp9xND, 9, uint16_t)
WIDE_KERNEL(tetraIntrp10xND, 10, uint16_t)
WIDE_KERNEL(tetraIntrp5xNDComp, 5, uint8_t)
WIDE_KERNEL(tetraIntrp6xNDComp, 6, uint8_t)
WIDE_KERNEL(tetraIntrp7xNDComp, 7, uint8_t)
WIDE_KERNEL(tetraIntrp8xNDComp, 8, uint8_t)
WIDE_KERNEL(tetraIntrp9xNDComp, 9, uint8_t)
WIDE_KERNEL(tetraIntrp10xNDComp, 10, uint8_t)

#define PER_AXIS_KERNEL(name, inputs)                                                                        \
    void name(uint16_t* pixels, uint16_t count, uint16_t outputs, const uint32_t* shifts, uint32_t maxShift, \
              IntrpTable nodeOffsets, IntrpTable corners, IntrpTable fractions, const uint8_t* grid) {       \
        perAxisLoop<inputs>(pixels, count, outputs, shifts, maxShift, nodeOffsets, corners, fractions,       \
                            grid);                                                                           \
    }

PER_AXIS_KERNEL(tetraIntrp3xNDCrv, 3)
PER_AXIS_KERNEL(tetraIntrp4xNDCrv, 4)
PER_AXIS_KERNEL(tetraIntrp5xNDCrv, 5)
PER_AXIS_KERNEL(tetraIntrp6xNDCrv, 6)
PER_AXIS_KERNEL(tetraIntrp7xNDCrv, 7)
PER_AXIS_KERNEL(tetraIntrp8xNDCrv, 8)
PER_AXIS_KERNEL(tetraIntrp9xNDCrv, 9)
PER_AXIS_KERNEL(tetraIntrp10xNDCrv, 10)

// The grid bits are not needed: the stride tables and the weights already say where every node lies.
#define PYRAMID_KERNEL(name, Slot)                                                                          \
    void name(Slot* pixels, uint16_t count, const uint8_t* codePairs, const uint16_t* products,             \
              const uint8_t* grid, const uint8_t* centre, IntrpTable nodeStrides1, IntrpTable nodeStrides2, \
              IntrpTable centreStrides1, IntrpTable centreStrides2, IntrpTable strides3,                    \
              const PyrWeightRecord* weights, uint32_t outputs, uint32_t, uint32_t shift, uint32_t cell) {  \
        pyramidLoop(pixels, count, codePairs, products, grid, centre, nodeStrides1, nodeStrides2,           \
                    centreStrides1, centreStrides2, strides3, weights, outputs, shift, cell);               \
    }

PYRAMID_KERNEL(pyrIntrp, uint16_t)
PYRAMID_KERNEL(pyrIntrp3x3, uint16_t)
PYRAMID_KERNEL(pyrIntrp3x4, uint16_t)
PYRAMID_KERNEL(pyrIntrp3xMulti, uint16_t)
PYRAMID_KERNEL(pyrIntrpComp, uint8_t)
PYRAMID_KERNEL(pyrIntrp3x3Comp, uint8_t)
PYRAMID_KERNEL(pyrIntrp3x4Comp, uint8_t)
PYRAMID_KERNEL(pyrIntrp3xMultiComp, uint8_t)

// NOLINTEND(bugprone-macro-parentheses)
