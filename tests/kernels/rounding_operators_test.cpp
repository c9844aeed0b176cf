// The two interpolators that round to nearest: draft and trilinear.
#include <cmath>

#include "tests/kernels/expect_conversion.h"
#include "tests/kernels/grid_operator.h"

namespace zoepcm::test {
namespace {

// Both operators are compared with models that work straight from the node values. Draft blends
// two nodes for each output, while trilinear blends eight in three passes, whose rounding terms
// the model has to repeat exactly.
const Entries<DraftRGB2CMYParams> kDraft = {MOX_InitDraftRGB2CMY, MOX_DraftRGB2CMY, MOX_KillDraftRGB2CMY};
const Entries<TriIntrpParams> kTrilinear = {MOX_Init3DtoNDTriIntrp, MOX_3DtoNDTriInterp,
                                            MOX_Kill3DtoNDTriIntrp};

TEST(Draft, InterpolatesEachChannelAlongItsOwnAxis) {
    const Grid<uint8_t> grid({33, 33, 33}, 3);
    const auto model = [&](const Codes& codes, unsigned k) {
        // 33 points cut the 256 codes into cells of 8. Code 100 gives node 12 and fraction 4/8,
        // halfway to node 13. Code 255 gives node 31 and 7/8, so the step to the next node stays
        // inside the grid, and the last node is never reached in full.
        Codes base = {codes[0] / 8, codes[1] / 8, codes[2] / 8}, next = base;
        ++next[k];
        return static_cast<unsigned>(
            std::lround(std::lerp(grid.at(base, k), grid.at(next, k), codes[k] % 8 / 8.0)));
    };
    TestContext context;
    expectConversion<uint8_t>(grid, model, Front::Kept,
                              Operator(context, kDraft, {context.table(grid.nodes), 33, 1}));
}

TEST(Draft, TakesOnlyThirtyThreePoints) {
    EXPECT_EQ(refusal(kDraft.init, {nullptr, 17, 1}), MOX_ERR_CONFIGURATION);
    expectContract(kDraft, {nullptr, 33, 1}, MOX_ERR_NO_XFORM, MOX_ERR_NO_XFORM);
}

TEST(Draft, NeedsNoGridForNoPixels) {
    TestContext context;
    EXPECT_EQ(Operator(context, kDraft, {nullptr, 33, 1}).run(nullptr, 0), MOX_OK);
}

// Halves the list of corners three times, the last axis first, in units of half a code.
unsigned trilinearModel(const Grid<uint8_t>& grid, const Codes& codes, unsigned output) {
    const unsigned cell = grid.cell(0);
    Codes values;
    // Bit 2 of the corner number steps along the first axis and bit 0 along the last. Neighbours
    // in the list thus differ only along the last axis, which is why that axis is folded first.
    for (unsigned corner = 0; corner < 8; ++corner) {
        const Codes node = {codes[0] / cell + corner / 4, codes[1] / cell + corner / 2 % 2,
                            codes[2] / cell + corner % 2};
        values.push_back(2 * grid.at(node, output));
    }
    for (size_t axis = 3, left = 4; axis-- > 0; left /= 2) {
        // The top code takes the whole cell as its weight and so lands on the last node. With 17
        // points, 255 % 16 would be 15 and leave a sixteenth of the node below.
        const unsigned weight = codes[axis] == 255 ? cell : codes[axis] % cell;
        for (size_t i = 0; i < left; ++i) {
            // The two quarters add up to half a cell, which rounds to nearest. They can't be
            // merged into cell / 2: with 129 points the cell is 2, both quarters are 0 and this
            // pass truncates.
            const unsigned sum =
                cell / 4 + (cell - weight) * values[2 * i] + cell / 4 + weight * values[2 * i + 1];
            // Writing in place is fine because slot i is filled after slots 2i and 2i + 1 are
            // read. The first axis comes last and also removes the doubling: in a flat grid of 200
            // with cell 16, (6400 + 8 + 8) / 32 gives 200.
            values[i] = axis > 0 ? sum / cell : (sum + cell / 2) / (2 * cell);
        }
    }
    return values[0];
}

TEST(Trilinear, MatchesTheModel) {
    TestContext context;
    for (const auto& [points, outputs] : {std::pair{2u, 3u}, {9, 4}, {17, 2}, {129, 1}}) {
        const Grid<uint8_t> grid(Codes(3, points), outputs);
        const auto model = [&](const Codes& codes, unsigned k) { return trilinearModel(grid, codes, k); };
        expectConversion<uint16_t>(
            grid, model, Front::Kept,
            Operator(context, kTrilinear, {context.table(grid.nodes), points, outputs}));
    }
}

TEST(Trilinear, RefusesWideOutputsAndUnevenCells) {
    EXPECT_EQ(refusal(kTrilinear.init, {nullptr, 17, 5}), MOX_ERR_CONFIGURATION);
    // 0x10011 is 65553, whose low 16 bits are 17, so a point count cut to 16 bits would pass for a
    // good one.
    EXPECT_EQ(refusal(kTrilinear.init, {nullptr, 0x10011, 3}), MOX_ERR_CONFIGURATION);
    expectContract(kTrilinear, {nullptr, 17, 3}, MOX_ERR_NO_XFORM, MOX_ERR_NO_XFORM);
}

}  // namespace
}  // namespace zoepcm::test
