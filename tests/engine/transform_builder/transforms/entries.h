// Lists written by hand, for the cases that no profile leads to directly.
#pragma once

#include <gtest/gtest.h>
#include <zoepcm/lowlevel/black.h>
#include <zoepcm/lowlevel/list_passes.h>
#include <zoepcm/lowlevel/tables.h>

#include <functional>

#include "tests/support/test_context.h"

namespace zoepcm::test {

// Builds lists entry by entry in fixed storage, with their tables taken from a TestContext. Each
// helper appends one active entry and returns a reference into the list, so a test can still
// change its fields before a pass or factory sees it. Call clear() between cases: it gives the
// tables back and leaves an empty list from RGB to RGB.
class HandMadeList : public testing::Test {
protected:
    ~HandMadeList() override { clear(); }

    void clear() {
        disposeXformList(context, &list, 0);
        // The entries are zeroed only after they are disposed of. Later helpers count on the
        // zeros, as add() writes nothing but the active mask and the kind.
        list = {};
        list.inSpace = list.outSpace = IC_SPACE_RGB;
    }

    void SetUp() override { clear(); }

    auto& add(uint32_t kind) {
        list.active[list.count] = MOX_ALL_ONES;
        list.entries[list.count].kind = kind;
        return list.entries[list.count++].block;
    }

    MatrixEntry& addMatrix(float gain, uint16_t inBits = 8, uint16_t outBits = 8) {
        MatrixEntry& matrix = add(MOX_ENTRY_MATRIX).matrix;
        matrix.matrix[0] = matrix.matrix[4] = matrix.matrix[8] = gain;
        std::ranges::fill(matrix.gamma, -1);
        matrix.inBits = matrix.midBits = inBits;
        matrix.outBits = outBits;
        matrix.scaleCode = MOX_RESCALE_OPEN;
        return matrix;
    }

    GammaParams& addGamma(uint16_t inBits, uint16_t outBits) {
        GammaParams& gamma = add(MOX_ENTRY_GAMMA).gamma;
        gamma = {{2, 2, 2}, inBits, outBits, 3, {}, {}};
        return gamma;
    }

    // Three curves, already rebuilt to their precisions.
    CurveEntry& addCurves(uint16_t inBits, uint16_t outBits, const std::function<int(int)>& curve,
                          uint32_t kind = MOX_ENTRY_CURVES) {
        // With 8 bits in this is 3 * 256 = 768 values. All channels share the curve, and code 170
        // of the third lies at 2 * 256 + 170.
        std::vector<uint16_t> table(3 << inBits);
        for (size_t i = 0; i < table.size(); ++i) table[i] = curve(i % (1 << inBits));
        CurveEntry& curves = add(kind).curves;
        curves = {context.table(table), inBits, outBits, 3, 0, 1u << inBits, 2, 0, 0};
        return curves;
    }

    // A grid of zeros, large enough for values of either width.
    GridEntry& addGrid(const std::vector<uint16_t>& points, uint32_t kind = MOX_ENTRY_GRID) {
        GridEntry& grid = add(kind).grid;
        grid = {nullptr, nullptr, {}, static_cast<uint16_t>(points.size()), 3, 8, 8, 1, MOX_GRID_PLAIN};
        std::ranges::copy(points, grid.points);
        size_t values = grid.outputs;
        for (const uint16_t count : points) values *= count;
        grid.grid = context.table(std::vector<uint16_t>(values + 1));
        return grid;
    }

    // Removal tables that take nothing away and make no black.
    UcrEntry& addRemovalTables(uint32_t kind) {
        UcrEntry& ucr = add(kind).ucr;
        ucr = {8, 8, {}, MOX_BGUCR_ENTRIES, 1};
        for (uint8_t*& table : ucr.tables) table = context.table(std::vector<uint8_t>(MOX_BGUCR_ENTRIES));
        return ucr;
    }

    // The positions of the entries whose mask is not zero, in list order. A pass drops a step by
    // clearing its mask, so positions never shift.
    std::vector<int> activeIndices() const {
        std::vector<int> indices;
        for (int i = 0; i < list.count; ++i) {
            if (list.active[i]) indices.push_back(i);
        }
        return indices;
    }

    // Declared before the list and so destroyed after it; the destructor's clear() still needs it.
    TestContext context;
    XformList list = {};
};

}  // namespace zoepcm::test
