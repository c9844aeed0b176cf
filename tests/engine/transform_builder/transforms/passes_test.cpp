// The list passes one at a time, and the grid conversions that they use.
#include <cmath>
#include <random>

#include "tests/engine/transform_builder/transforms/entries.h"

namespace zoepcm::test {
namespace {

using Passes = HandMadeList;
using Words = std::vector<uint16_t>;

TEST_F(Passes, ThePathResolvesProvisionalPrecisions) {
    struct Case {
        XformFlags asked;
        bool withMasking;
        XformFlags taken;
        Words bits;
    };
    // Without high quality the provisional 12 and 10 bits become 12 and 10. With it the gamma
    // reads 11 bits and the matrix writes 12. A masking entry turns the third request back to the
    // ordinary path: XFORM_HQ is dropped from the flags, XFORM_COMPOSE stays, and the precisions
    // equal those of the first case.
    for (const Case& c :
         {Case{0, false, 0, {8, 12, 12, 12, 10}}, Case{XFORM_HQ, false, XFORM_HQ, {11, 12, 12, 12, 12}},
          Case{XFORM_HQ | XFORM_COMPOSE, true, XFORM_COMPOSE, {8, 12, 12, 12, 10}}}) {
        clear();
        // These references point into the list, so they show what the pass changes in place.
        const GammaParams& gamma = addGamma(8, MOX_PROVISIONAL_12_BITS);
        const MatrixEntry& matrix = addMatrix(2, MOX_PROVISIONAL_12_BITS, MOX_PROVISIONAL_10_BITS);
        if (c.withMasking) add(MOX_ENTRY_MASK_MINIMUM);
        XformFlags flags = c.asked;
        ASSERT_EQ(adjustHQXformList(context, &list, &flags), MOX_OK);
        EXPECT_EQ(flags, c.taken);
        EXPECT_EQ((Words{gamma.inBits, gamma.outBits, matrix.inBits, matrix.midBits, matrix.outBits}),
                  c.bits);
    }
}

TEST_F(Passes, AFailedPrecisionStageFreesEveryTable) {
    const Words oneFlatAxis = {2, 1, 2};
    // Each function adds one entry that the stage cannot accept. The last grid is small as it
    // stands, but its ten axes of four points would need 9^10, about 3.5 billion, nodes at nine
    // points each.
    const std::pair<std::function<void()>, EngineError> cases[] = {
        {[&] { add(MOX_ENTRY_MATRIX_ALT); }, MOX_ERR_LAYOUT},
        {[&] { add(MOX_ENTRY_CURVES); }, MOX_ERR_MISSING_ARGUMENT},
        {[&] { add(MOX_ENTRY_GRID); }, MOX_ERR_LAYOUT},
        {[&] { addGrid(oneFlatAxis); }, MOX_ERR_INVALID_PROFILE},
        {[&] { addGrid(Words(3, 7)).centers = context.table(Words(1)); }, MOX_ERR_INVALID_PROFILE},
        {[&] { addGrid(Words(10, 4)); }, MOX_ERR_NO_MEMORY},
    };
    for (const auto& [addBadEntry, error] : cases) {
        clear();
        // A good entry comes first, so that a failure further on has a table to free that is not
        // its own.
        addCurves(8, 8, std::identity());
        addBadEntry();
        XformFlags flags = XFORM_HQ;
        EXPECT_EQ(adjustHQXformList(context, &list, &flags), error);
        // Checked before the next clear(), so it is the pass itself that has to free the tables.
        EXPECT_EQ(context.liveBlocks(), 0);
    }
}

TEST_F(Passes, ABypassPutsTheDevicesGammaInPlaceOfTheMatrix) {
    const auto bent = [](int code) { return code / 2; };
    struct Case {
        std::function<void()> addSteps;
        std::vector<int> active;
        double gamma;  // of the curves that then come first, or 0 if none do
        int outputRange = 256;
    };
    // The matrix is entry 0 and the added step entry 1. Curves can take up the gamma themselves,
    // which leaves only entry 1, or cancel against it, which leaves nothing. A grid cannot, so
    // entry 0 stays active and becomes the curves in front of it.
    const Case cases[] = {
        {[&] { addCurves(8, 8, std::identity()); }, {1}, 2},
        {[&] { addCurves(8, 8, bent); }, {}, 0},
        {[&] { addCurves(11, 11, bent, MOX_ENTRY_CURVES_PREC); }, {1}, 1, 2048},
        {[&] { addGrid(Words(3, 2)); }, {0, 1}, 2},
        {[&] { addGrid(Words(3, 2), MOX_ENTRY_GRID_PREC); }, {0, 1}, 2, 2048},
    };
    Mapping bypassed = {};
    bypassed.bypassSwitch = 1;
    // Fixed point with 16 fractional bits: 0x20000 / 0x10000 = 2.
    bypassed.bypassGamma = 0x20000;
    Mapping* const mappings[] = {&bypassed};
    for (const Case& c : cases) {
        SCOPED_TRACE(&c - cases);
        clear();
        addMatrix(0.7f);
        c.addSteps();
        ASSERT_EQ(bypassElimination(context, &list, mappings, 1, 0), MOX_OK);
        ASSERT_EQ(activeIndices(), c.active);
        // With no active entry there is no table to look at, and c.active[0] would not exist.
        if (c.gamma == 0) continue;
        const auto* table = static_cast<const uint16_t*>(list.entries[c.active[0]].block.curves.table);
        // Code 170 of the third channel. Gamma 2 gives 256 * (170 / 256)^2 = 112.9, or 903.1 over
        // a range of 2048; gamma 1 over that range gives 1360. The index also shows that the table
        // has 256 entries for each channel, even where the curves replaced had 2048.
        EXPECT_NEAR(table[2 * 256 + 170], c.outputRange * std::pow(170 / 256.0, c.gamma), 0.5);
    }
    clear();
    // A matrix followed by neither curves nor a grid is a layout that the bypass refuses.
    addMatrix(0.7f);
    addGamma(8, 8);
    EXPECT_EQ(bypassElimination(context, &list, mappings, 1, 0), MOX_ERR_LAYOUT);
}

// The later matrix multiplies the earlier one from the left, and the earlier offset passes through
// the later matrix. The middle element becomes 3 * 2 + 1 = 7, and the second offset 3 * 0.25 +
// 0.125 = 0.875. In the opposite order the 7 would be in the first element.
TEST_F(Passes, MergedMatricesKeepTheirOrderAndOffsets) {
    MatrixEntry& first = addMatrix(1, 12, 8);
    first.matrix[1] = 2;
    first.offset[0] = 0.25;
    MatrixEntry& second = addMatrix(1, 8, 11);
    second.matrix[3] = 3;
    second.offset[1] = 0.125;
    ASSERT_EQ(optimizeXformList(context, &list, 0), MOX_OK);
    // The result is stored in the second entry and the first is switched off.
    EXPECT_EQ(activeIndices(), std::vector{1});
    EXPECT_EQ(std::vector(second.matrix, second.matrix + 9), (std::vector<float>{1, 2, 0, 3, 7, 0, 0, 0, 1}));
    EXPECT_EQ(std::vector(second.offset, second.offset + 3), (std::vector<float>{0.25, 0.875, 0}));
    // The merged matrix reads what the first one read and writes what the second one wrote.
    EXPECT_EQ((Words{second.inBits, second.outBits}), (Words{12, 11}));
}

TEST_F(Passes, AnIdentityStaysOnlyToChangePrecisionOrScale) {
    const auto half = [](int code) { return code / 2; };
    addCurves(8, 8, half);
    addMatrix(1);
    // Once the identity between them is gone, these curves are neighbours of the first ones and
    // take them in.
    const CurveEntry& composed = addCurves(8, 8, [](int code) { return 255 - code; });
    addMatrix(1, 8, 11);
    addGamma(11, 8);
    add(MOX_ENTRY_LAB_TO_RELATIVE).lab = {{96, 100, 82}, 8, 11};
    addMatrix(1, 11, 11);
    ASSERT_EQ(optimizeXformList(context, &list, XFORM_FLOAT), MOX_OK);
    // Entry 1 is dropped as an identity from 8 to 8 bits and entry 0 is merged into entry 2. The
    // matrix at 3 stays because it goes from 8 to 11 bits, and the one at 6 although both its
    // sides have 11.
    EXPECT_EQ(activeIndices(), (std::vector{2, 3, 4, 5, 6}));
    // The earlier curve applies first: 100 is halved to 50, and 255 - 50 = 205. The other order
    // would give 155 / 2 = 77.
    EXPECT_EQ(static_cast<const uint16_t*>(composed.table)[2 * 256 + 100], 205);

    clear();
    addCurves(8, 8, half);
    // The first curves write 8 bits and these read 11, so the two cannot be merged, and the pass
    // reports it.
    addCurves(11, 8, half);
    EXPECT_EQ(optimizeXformList(context, &list, 0), MOX_ERR_NOT_SUPPORTED);
}

TEST_F(Passes, AMatrixIsScaledOnceForEachSideThatIsXyz) {
    using Neighbor = std::pair<std::function<void()>, bool>;
    // The flag tells whether the matrix receives XYZ from this neighbour. A gamma that writes 11
    // bits counts as XYZ and one that writes 8 does not. The last case adds no entry: the matrix
    // comes first, and the space of the list decides.
    const Neighbor before[] = {
        {[&] { addGamma(8, 8); }, false},
        {[&] { addGamma(8, 11); }, true},
        {[&] { addCurves(8, 11, [](int code) { return 8 * code; }).xyzOutput = 1; }, true},
        {[&] { addCurves(11, 11, std::identity(), MOX_ENTRY_CURVES_PREC); }, true},
        {[&] { addGrid(Words(3, 2), MOX_ENTRY_GRID_PREC).outBits = 11; }, true},
        {[&] { add(MOX_ENTRY_LAB_TO_XYZ); }, true},
        {[&] { list.inSpace = IC_SPACE_XYZ; }, true},
    };
    // The same for what the matrix writes, judged by the precision that the next step reads, by
    // its kind, or by the output space when nothing follows.
    const Neighbor after[] = {
        {[&] { addGamma(8, 8); }, false},
        {[&] { addGamma(11, 8); }, true},
        {[&] { addCurves(11, 8, [](int code) { return code / 8; }); }, true},
        {[&] { addGrid(Words(3, 2), MOX_ENTRY_GRID_PREC).inBits = 11; }, true},
        {[&] { add(MOX_ENTRY_XYZ_TO_LAB); }, true},
        {[&] { list.outSpace = IC_SPACE_XYZ; }, true},
    };
    for (const Neighbor& writer : before) {
        for (const Neighbor& reader : after) {
            // The loop variable is a copy, so a change that the first pass makes to the flags does
            // not reach the next round.
            for (XformFlags flags : {0u, XFORM_HQ}) {
                clear();
                writer.first();
                const MatrixEntry& matrix = addMatrix(0.7f);
                reader.first();
                // All three passes run in this order, because the scale must come out right after
                // the whole sequence and not be applied again by a later pass.
                ASSERT_EQ(adjustHQXformList(context, &list, &flags), MOX_OK);
                ASSERT_EQ(optimizeXformList(context, &list, flags), MOX_OK);
                ASSERT_EQ(adjustPrecXformList(context, &list), MOX_OK);
                const double factors[] = {1, 0.5, 2, 1};
                // XYZ on the input side asks for 2 and on the output side for 1/2. With XYZ on
                // both sides they cancel to 1, the same as with none.
                EXPECT_EQ(factors[matrix.scaleCode], (writer.second ? 2.0 : 1.0) / (reader.second ? 2 : 1))
                    << &writer - before << " to " << &reader - after << ", flags " << flags;
            }
        }
    }
}

TEST_F(Passes, XyzCurvesAreNarrowedOnlyForAnEightBitReader) {
    // The curve ends at 8 * 255 = 2040. For a reader of 8 bits that becomes 2040 / 8 = 255; a
    // reader of 11 bits gets it unchanged.
    for (const auto& [readerBits, top] : {std::pair{8, 255}, std::pair{11, 2040}}) {
        clear();
        CurveEntry& curves = addCurves(8, 11, [](int code) { return 8 * code; });
        curves.xyzOutput = 1;
        addGrid({2, 2, 2}).inBits = readerBits;
        ASSERT_EQ(adjustPrecXformList(context, &list), MOX_OK);
        EXPECT_EQ(static_cast<const uint16_t*>(curves.table)[255], top);
    }
}

TEST_F(Passes, UnsupportedAxesGetNineOrSeventeenPoints) {
    // Of three axes, 7 grows to 9, 25 shrinks to 17 and 33 is kept. Of four, 12 shrinks to 9, 4
    // grows to 9, and 2 and 17 are kept.
    const GridEntry& three = addGrid({7, 25, 33});
    const GridEntry& four = addGrid({12, 2, 4, 17});
    GridEntry& one = addGrid({7});
    // The outputs are cut to one after addGrid() has allocated for three, so the seven bytes
    // written next fit easily.
    one.outputs = 1;
    std::ranges::copy(std::vector{0, 42, 85, 127, 170, 212, 255}, static_cast<uint8_t*>(one.grid));
    ASSERT_EQ(adjustIntrpTable(context, &list), MOX_OK);
    EXPECT_EQ(Words(three.points, three.points + 3), (Words{9, 17, 33}));
    EXPECT_EQ(Words(four.points, four.points + 4), (Words{9, 2, 9, 17}));
    const auto* nodes = static_cast<const uint8_t*>(one.grid);
    // Code 64 lies half way from 42 to 85, but in single precision the fraction is 0.49999997 and the value
    // 63.499996, which rounds down.
    EXPECT_EQ(Words(nodes, nodes + 9), (Words{0, 32, 63, 96, 127, 159, 191, 223, 255}));
}

// Multilinear interpolation from the corners of one cell, in double precision.
double interpolate(const Words& grid, const Words& points, const std::vector<double>& at, size_t axis = 0,
                   size_t node = 0) {
    // Every axis is settled, and node is the index of one corner.
    if (axis == points.size()) return grid[node];
    const double position = at[axis] * (points[axis] - 1);
    // The cell stops one short of the last node, or the end of the axis would read past the grid.
    // With 6 points and at = 1 the position is 5, the cell 4 and the fraction 1.
    const size_t cell = std::min<size_t>(position, points[axis] - 2);
    // Row-major order: the index so far is multiplied by the points of this axis, so the last axis
    // lies closest together.
    const size_t low = node * points[axis] + cell;
    return std::lerp(interpolate(grid, points, at, axis + 1, low),
                     interpolate(grid, points, at, axis + 1, low + 1), position - cell);
}

TEST_F(Passes, ResamplingInterpolatesBetweenTheCornersOfEachCell) {
    // The axes cover all directions at once: 4 to 9 grows, 6 to 5 and 11 to 9 shrink, and 3 stays.
    const Words from = {4, 6, 3, 11};
    const Words to = {9, 5, 3, 9};
    Words grid(4 * 6 * 3 * 11);
    // The generator keeps its default seed, so the grid is the same in each run.
    std::ranges::generate(grid, std::mt19937());
    void* table = nullptr;
    ASSERT_EQ(nBstretchnDTbl(context, from.data(), to.data(), grid.data(), 4, 1, 2, &table), MOX_OK);
    for (int node = 0; node < 9 * 5 * 3 * 9; ++node) {
        // Takes the node number apart with the last axis fastest: one step of the first axis spans
        // 5 * 3 * 9 = 135 nodes, of the second 3 * 9 = 27 and of the third 9.
        const std::vector<double> at = {(node / 135 % 9) / 8.0, (node / 27 % 5) / 4.0, (node / 9 % 3) / 2.0,
                                        node % 9 / 8.0};
        // Rounding to a whole value costs up to 0.5; the remaining 0.05 is room for single
        // precision.
        EXPECT_NEAR(static_cast<uint16_t*>(table)[node], interpolate(grid, from, at), 0.55) << node;
    }
    context.free(table);
}

// Resampling as its steps describe it, node by node over the corners of each cell. Every product, sum and
// difference is held in a float of its own, as the resampler keeps them.
Words resampledInSinglePrecision(const Words& grid, const Words& from, const Words& to, size_t outputs,
                                 bool bytes) {
    const size_t inputs = from.size();
    const float scale = bytes ? 256.0f : 65536.0f;
    const uint32_t lastPosition = bytes ? 255 : 65535;
    const float lastCellFrom = bytes ? 254.999f : 65534.99f;
    const float top = bytes ? 255.0f : 65535.0f;

    std::vector<size_t> strides(inputs);
    // The last axis moves by one set of outputs. For {4, 6, 3} points with two outputs the strides
    // are 36, 6 and 2.
    for (size_t axis = inputs, stride = outputs; axis-- > 0; stride *= from[axis]) strides[axis] = stride;
    std::vector<size_t> cornerOffsets(size_t{1} << inputs, 0);
    for (size_t corner = 0; corner < cornerOffsets.size(); ++corner) {
        for (size_t bit = 0; bit < inputs; ++bit) {
            // Bit 0 stands for the last axis, so corners 2k and 2k + 1 differ in that axis alone.
            // The blend below relies on this when it joins neighbours.
            if (corner >> bit & 1) cornerOffsets[corner] += strides[inputs - 1 - bit];
        }
    }
    std::vector<float> oldSpacing(inputs), newSpacing(inputs);
    for (size_t axis = 0; axis < inputs; ++axis) {
        oldSpacing[axis] = scale / static_cast<float>(from[axis] - 1);
        newSpacing[axis] = scale / static_cast<float>(to[axis] - 1);
    }

    size_t nodes = 1;
    for (const uint16_t count : to) nodes *= count;
    Words table;
    std::vector<uint32_t> positions(inputs, 0);
    for (size_t node = 0; node < nodes; ++node) {
        size_t base = 0;
        std::vector<float> fractions(inputs);
        for (size_t axis = 0; axis < inputs; ++axis) {
            const auto position = static_cast<float>(positions[axis]);
            // Positions from lastCellFrom on belong to the last cell with a fraction of exactly 1,
            // so the final node is taken over without a division that could miss it.
            size_t index = from[axis] - 2;
            float fraction = 1.0f;
            if (position < lastCellFrom) {
                index = static_cast<size_t>(position / oldSpacing[axis]);
                const float start = static_cast<float>(index) * oldSpacing[axis];
                const float offset = position - start;
                // The start of the cell is itself rounded and may land just above the position;
                // the fraction must not become negative then.
                fraction = std::max(offset / oldSpacing[axis], 0.0f);
            }
            base += index * strides[axis];
            fractions[axis] = fraction;
        }
        for (size_t output = 0; output < outputs; ++output) {
            std::vector<float> values;
            for (const size_t offset : cornerOffsets) values.push_back(grid.at(base + offset + output));
            // Each round joins pairs along one axis, from the last to the first, and halves the
            // list. The order matters, as another one would round differently.
            for (size_t bit = 0; bit < inputs; ++bit) {
                const float fraction = fractions[inputs - 1 - bit];
                const float rest = 1.0f - fraction;
                for (size_t pair = 0; pair < values.size() / 2; ++pair) {
                    const float low = values[2 * pair] * rest;
                    const float high = values[2 * pair + 1] * fraction;
                    // Writing in place is possible because pair never exceeds 2 * pair: the values
                    // still to be read lie further on.
                    values[pair] = low + high;
                }
                values.resize(values.size() / 2);
            }
            const float rounded = std::min(values[0] + 0.5f, top);
            // The conversion cuts off the fraction, so the half added before makes this rounding
            // to the nearest value, with halves going up.
            table.push_back(static_cast<uint16_t>(rounded));
        }
        // The last axis steps fastest; an axis that runs past its end starts again and steps the one before.
        for (size_t axis = inputs; axis-- > 0;) {
            // Positions are cut to whole codes at each step, and the loss carries on. Ten points
            // over bytes have a spacing of 28.44 and lie at 0, 28, 56 and so on up to 252, not at
            // 255.
            uint32_t position = static_cast<uint32_t>(static_cast<float>(positions[axis]) + newSpacing[axis]);
            // A step that lands on the full scale, such as 240 + 16 = 256 with 17 points, is the
            // last node and is moved back to 255. The next step then runs past the end and starts
            // the axis again.
            if (position == lastPosition + 1) position = lastPosition;
            positions[axis] = position > lastPosition ? 0 : position;
            if (positions[axis] != 0) break;
        }
    }
    return table;
}

TEST_F(Passes, ResamplingRoundsEveryStepOfTheBlendToSinglePrecision) {
    struct Case {
        Words from;
        Words to;
        uint32_t outputs;
        uint32_t bytesPerValue;
    };
    const Case cases[] = {
        {{25, 25, 25}, {17, 17, 17}, 3, 1},  {{12, 12, 12, 12}, {9, 9, 9, 9}, 4, 2},
        {{4, 6, 3, 11}, {9, 5, 3, 9}, 1, 2}, {{100}, {17}, 2, 2},
        {{5, 30, 2}, {9, 10, 2}, 3, 1},
    };
    // One generator serves all rounds, so each of them gets a different grid while the whole run
    // stays repeatable. The variable seed only counts the rounds.
    std::mt19937 random;
    for (const Case& c : cases) {
        for (int seed = 0; seed < 3; ++seed) {
            size_t values = c.outputs;
            for (const uint16_t count : c.from) values *= count;
            Words grid(values);
            // The top bits of each 32-bit number: 24 places leave a byte, 16 leave a word.
            std::ranges::generate(grid, [&] { return random() >> (c.bytesPerValue == 1 ? 24 : 16); });
            const std::vector<uint8_t> bytes(grid.begin(), grid.end());
            // For single bytes the resampler reads the narrow copy; the words hold the same values
            // for the model, which works on words alone.
            const void* stored = c.bytesPerValue == 1 ? static_cast<const void*>(bytes.data()) : grid.data();
            void* table = nullptr;
            ASSERT_EQ(nBstretchnDTbl(context, c.from.data(), c.to.data(), stored, c.from.size(), c.outputs,
                                     c.bytesPerValue, &table),
                      MOX_OK);
            const Words expected =
                resampledInSinglePrecision(grid, c.from, c.to, c.outputs, c.bytesPerValue == 1);
            Words made(expected.size());
            for (size_t i = 0; i < made.size(); ++i) {
                made[i] = c.bytesPerValue == 1 ? static_cast<const uint8_t*>(table)[i]
                                               : static_cast<const uint16_t*>(table)[i];
            }
            context.free(table);
            // Differences are counted, not reported one by one, because a wrong rounding could
            // concern thousands of values.
            size_t differing = 0;
            for (size_t i = 0; i < made.size(); ++i) differing += made[i] != expected[i];
            EXPECT_EQ(differing, 0U) << "of " << made.size() << " values in case " << &c - cases;
        }
    }
}

TEST_F(Passes, ResamplingNeedsNoBlockLargerThanItsResult) {
    const Words from = {2, 4, 4, 4, 4};
    const Words to = {2, 9, 9, 9, 9};
    const std::vector<uint8_t> grid(2 * 4 * 4 * 4 * 4);
    sweepAllocations(context, [&] {
        void* table = nullptr;
        const EngineError error =
            nBstretchnDTbl(context, from.data(), to.data(), grid.data(), 5, 1, 1, &table);
        // The table is given back in each run, so that repeated runs do not add up in the context.
        if (table) context.free(table);
        return error;
    });
    // The result takes 2 * 9^4 = 13122 bytes, and no working block on the way there may ask for
    // more.
    EXPECT_EQ(context.largestRequest(), 2U * 9 * 9 * 9 * 9);
}

// Nine inputs of four points each fit in half a megabyte; at nine points each they would need 775 million
// values, and more again for the slabs.
TEST_F(Passes, ResamplingRefusesAResultOfHalfABillionValues) {
    const Words from(9, 4), to(9, 9);
    const std::vector<uint8_t> grid(2 * 262144);
    void* table = nullptr;
    EXPECT_EQ(nBstretchnDTbl(context, from.data(), to.data(), grid.data(), 9, 2, 1, &table),
              MOX_ERR_NO_MEMORY);
    EXPECT_EQ(table, nullptr);
    // The size is checked before anything is allocated, so the refusal does not depend on how much
    // memory there is.
    EXPECT_EQ(context.allocations(), 0U);

    // 2^29 values, the first count refused: nine inputs of eight points with four outputs.
    const Words two(9, 2), eight(9, 8);
    const std::vector<uint8_t> corners(4 * 512);
    EXPECT_EQ(nBstretchnDTbl(context, two.data(), eight.data(), corners.data(), 9, 4, 1, &table),
              MOX_ERR_NO_MEMORY);
    EXPECT_EQ(table, nullptr);
    EXPECT_EQ(context.allocations(), 0U);
}

TEST_F(Passes, GridValuesFollowTheirEncodingToTheNewPrecision) {
    struct Case {
        uint16_t storedBytes;
        int16_t encoding;
        uint16_t precision;
        Words stored;
        Words converted;
    };
    // The first output can follow another rule than the others. For MOX_GRID_LAB_8 the first 255
    // becomes 2047, but the others are multiplied by 8: 128 gives 1024 and 255 gives 2040.
    // MOX_GRID_PLAIN stretches them all, so 128 gives 128 * 2047 / 255, rounded to 1028. In the
    // legacy encodings 0xFF00 is already full scale.
    const Case cases[] = {
        {1, MOX_GRID_PLAIN, 11, {255, 128, 1}, {2047, 1028, 8}},
        {1, MOX_GRID_LAB_8, 11, {255, 128, 255}, {2047, 1024, 2040}},
        {1, MOX_GRID_PLAIN, 6, {255, 129, 130}, {63, 32, 33}},
        {2, MOX_GRID_LAB_16, 8, {0xFFFF, 0x8080, 0x807F}, {255, 129, 128}},
        {2, MOX_GRID_PLAIN, 11, {0xFFFF, 0x8010, 0x800F}, {2047, 1025, 1024}},
        {2, MOX_GRID_LAB_LEGACY, 11, {0xFF00, 0x8000, 0x801F}, {2047, 1024, 1024}},
        {2, MOX_GRID_DEVICE_LEGACY, 11, {0xFF00, 0x8000, 0x0100}, {2047, 1028, 8}},
        {2, MOX_GRID_LAB_16, 11, {0x8080, 0x8080, 0xFFFF}, {1028, 1024, 2040}},
        {2, MOX_GRID_DEVICE_16, 11, {0xFFFF, 0x801F, 0}, {2047, 1024, 0}},
    };
    const uint16_t oneNode = 1;
    for (const Case& c : cases) {
        // Fresh copies for each case, because the conversion may overwrite its input.
        Words words = c.stored;
        std::vector<uint8_t> bytes(words.begin(), words.end());
        void* stored = c.storedBytes == 1 ? static_cast<void*>(bytes.data()) : words.data();
        void* table = nullptr;
        ASSERT_EQ(
            readjustIntrpTbl(context, stored, &oneNode, 1, 3, c.precision, c.storedBytes, c.encoding, &table),
            MOX_OK);
        // A new table is made only when the values change between one byte and two. Otherwise they
        // are converted where they are and the pointer stays null, as when 8 bits become 6.
        EXPECT_EQ(table != nullptr, (c.precision > 8) != (c.storedBytes == 2));
        const auto* narrow = static_cast<const uint8_t*>(table ? table : stored);
        const auto* wide = static_cast<const uint16_t*>(table ? table : stored);
        EXPECT_EQ(c.precision > 8 ? Words(wide, wide + 3) : Words(narrow, narrow + 3), c.converted)
            << &c - cases;
        if (table) context.free(table);
    }
    uint16_t value = 0;
    void* table = nullptr;
    // A Lab encoding cannot describe a grid with a single output, so this is refused as an invalid
    // profile.
    EXPECT_EQ(readjustIntrpTbl(context, &value, &oneNode, 1, 1, 11, 2, MOX_GRID_LAB_16, &table),
              MOX_ERR_INVALID_PROFILE);
}

}  // namespace
}  // namespace zoepcm::test
