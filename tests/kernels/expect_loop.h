// Checks of the exported inner loops: a loop called with tables, compared with a model, and the ways in which
// the tests make its tables differ from those of its operator.
#pragma once

#include "tests/kernels/expect_conversion.h"
#include "tests/kernels/table_model.h"

namespace zoepcm::test {

// A loop on a grid of `Node`s. `call(pixels, count, tables, grid)` takes 16-bit slots, or bytes if `compact`;
// `front(outputs)` is what its operator does with the slots in front of the outputs.
template <typename Node>
struct SimplexLoop {
    unsigned inputs;
    bool compact;
    std::function<Front(unsigned)> front;
    std::function<void(void*, uint16_t, const SimplexTables&, const Grid<Node>&)> call;
};

template <typename Node>
void expectLoop(const SimplexLoop<Node>& loop, const Grid<Node>& grid, const Model& model,
                const SimplexTables& tables) {
    const auto run = [&](auto* pixels, uint16_t count) { loop.call(pixels, count, tables, grid); };
    const Front front = loop.front(grid.outputs);
    if (loop.compact) {
        expectConversion<uint8_t>(grid, model, front, run);
    } else {
        expectConversion<uint16_t>(grid, model, front, run);
    }
}

// With the tables that the loop's operator builds, against the plain model of interpolation.
template <typename Node>
void expectOperatorTables(const SimplexLoop<Node>& loop, const Grid<Node>& grid, bool perAxis) {
    const auto model = [&](const Codes& codes, unsigned k) { return simplexModel(grid, codes, k); };
    expectLoop(loop, grid, model, simplexTables(grid, perAxis));
}

// Ways to make the tables differ from those of the loop's operator.
using Change = void (*)(SimplexTables&);

inline void dropFractions(SimplexTables& tables) {
    std::ranges::fill(tables.fractionBlock, 0);
}

// Corner c takes the offset of the corner with the inputs in reverse order: a step along the first input
// goes along the last.
inline void reverseCorners(SimplexTables& tables) {
    const std::vector<uint32_t> corners = tables.corners;
    const unsigned inputs = tables.inputs;
    for (uint32_t c = 0; c < 1u << inputs; ++c) {
        uint32_t reversed = 0;
        for (unsigned bit = 0; bit < inputs; ++bit) reversed |= (c >> bit & 1) << (inputs - 1 - bit);
        tables.corners[c] = corners[reversed];
    }
}

// Only on even grids, where every axis has as many nodes.
inline void swapFirstAndLastNodeOffsets(SimplexTables& tables) {
    const auto entries = static_cast<ptrdiff_t>(tables.entries);
    const auto first = tables.nodeOffsetBlock.begin();
    std::swap_ranges(first, first + entries, first + (tables.inputs - 1) * entries);
}

// Against the model that reads the changed tables.
template <typename Node>
void expectChangedTables(const SimplexLoop<Node>& loop, const Grid<Node>& grid, bool perAxis,
                         std::initializer_list<Change> changes) {
    for (const Change change : changes) {
        SimplexTables tables = simplexTables(grid, perAxis);
        change(tables);
        const auto model = [&](const Codes& codes, unsigned k) {
            return simplexFromTables(tables, grid.nodes, codes, k);
        };
        expectLoop(loop, grid, model, tables);
    }
}

template <typename T>
T* unless(bool missing, T* table) {
    return missing ? nullptr : table;
}

// `convert(pixels, count, missing)` calls a loop on narrow pixels of 3 inputs with its table number `missing`
// null.
inline void expectUntouchedWithoutEachTable(
    unsigned tables, unsigned top, const std::function<void(uint16_t*, uint16_t, unsigned)>& convert) {
    constexpr uint16_t kCount = 20;
    for (unsigned missing = 0; missing < tables; ++missing) {
        std::vector<uint16_t> pixels = testPixels<uint16_t>(kCount, 3, top);
        const std::vector<uint16_t> before = pixels;
        convert(pixels.data(), kCount, missing);
        EXPECT_EQ(pixels, before) << "without table " << missing;
    }
}

}  // namespace zoepcm::test
