// The tables that the exported inner loops take, built by the rules that their operators' Inits follow, and
// plain models of the loops that compute from whatever those tables hold.
#pragma once

#include <zoepcm/lowlevel/interpolation_kernels.h>

#include <array>
#include <bit>

#include "tests/kernels/grid_model.h"

namespace zoepcm::test {

// The number of significant bits of a number: the log2 of a power of two cell.
inline uint32_t bitsOf(uint32_t value) {
    return static_cast<uint32_t>(std::bit_width(value)) - 1;
}

// ---- Simplex ----

struct SimplexTables {
    const uint32_t* nodeOffsets(unsigned input) const { return nodeOffsetBlock.data() + input * entries; }
    const uint32_t* fractions(unsigned input) const {
        return fractionBlock.data() + (perAxis() ? input * entries : 0);
    }
    bool perAxis() const { return !shifts.empty(); }

    // How far into its cell a code lies, in the unit of the weights.
    uint32_t fraction(unsigned input, unsigned code) const {
        return fractions(input)[code] << (perAxis() ? shift - shifts[input] : 0);
    }

    uint32_t weigh(uint32_t weight, uint32_t value) const {
        return products.empty() ? weight * value : products[productRows[weight] + value];
    }

    unsigned inputs = 0;
    size_t entries = 0;                     // in a table: a code from 0 to the top code, and one more
    std::vector<uint32_t> nodeOffsetBlock;  // a table for each input, the first input first
    std::vector<uint32_t> fractionBlock;    // one table, or one for each input on a per-axis grid
    std::vector<uint32_t> shifts;           // of each input's cell, on a per-axis grid
    std::vector<uint32_t> corners;          // and a 0 that ends them
    uint32_t unit = 0;                      // what the weights add up to
    uint32_t shift = 0;
    std::vector<uint32_t> productRows;  // the 8-bit even grids weigh through a table of products
    std::vector<uint16_t> products;
    bool baseAtFirstCorner = false;  // the high-precision loops add corner 0 to the base node too
};

// Every axis of a grid of `bits`-bit codes. `perAxis` keeps a table of fractions for each input, and weighs
// by multiplication; otherwise the grid's axes must be equal, and with 8-bit codes products come from a
// table.
template <typename Node>
SimplexTables simplexTables(const Grid<Node>& grid, bool perAxis) {
    const bool bytes = sizeof(Node) == 1;
    const unsigned inputs = grid.inputs(), codes = grid.top() + 1;
    SimplexTables tables;
    tables.inputs = inputs;
    tables.entries = codes + 1;
    tables.baseAtFirstCorner = !bytes;

    std::vector<uint32_t> strides(inputs);
    uint32_t stride = grid.outputs;
    for (unsigned a = inputs; a-- > 0;) {
        strides[a] = stride;
        stride *= grid.points[a];
    }
    for (unsigned a = 0; a < inputs; ++a) {
        const uint32_t cell = codes / (grid.points[a] - 1);
        // An 8-bit grid stretches one more code than a high-precision one: its cells count from code 255.
        const uint32_t stretched = (cell - 1) / 2 + (bytes ? 1 : 0);
        for (uint32_t v = 0; v <= codes; ++v) {
            tables.nodeOffsetBlock.push_back(v / cell * strides[a]);
            if (a == 0 || perAxis) {
                tables.fractionBlock.push_back((v & (cell - 1)) + (v < codes && codes - v <= stretched));
            }
        }
        if (perAxis) tables.shifts.push_back(bitsOf(cell));
    }
    for (uint32_t corner = 0; corner < 1u << inputs; ++corner) {
        uint32_t offset = 0;
        for (unsigned a = 0; a < inputs; ++a) offset += (corner >> (inputs - 1 - a) & 1) * strides[a];
        tables.corners.push_back(offset);
    }
    tables.corners.push_back(0);

    if (perAxis) {
        tables.shift = *std::ranges::max_element(tables.shifts);
        tables.unit = 1u << tables.shift;
        return tables;
    }
    tables.unit = codes / (grid.points[0] - 1);
    tables.shift = bitsOf(tables.unit);
    if (bytes) {
        for (uint32_t w = 0; w <= tables.unit; ++w) {
            tables.productRows.push_back(w * 256);
            for (uint32_t v = 0; v < 256; ++v) tables.products.push_back(static_cast<uint16_t>(w * v));
        }
        tables.productRows.resize(codes + 1);
    }
    return tables;
}

// The loop's result for one pixel. With three inputs the tetrahedron comes from the decision tree that the
// loops follow, otherwise the inputs are put in order of decreasing fraction by an exchange sort.
template <typename Node>
unsigned simplexFromTables(const SimplexTables& tables, const std::vector<Node>& nodes, const Codes& codes,
                           unsigned output) {
    const unsigned inputs = tables.inputs;
    uint32_t base = 0;
    std::vector<std::pair<uint32_t, uint32_t>> steps;  // a fraction and the corner bit of its input
    for (unsigned a = 0; a < inputs; ++a) {
        base += tables.nodeOffsets(a)[codes[a]];
        steps.emplace_back(tables.fraction(a, codes[a]), 1u << (inputs - 1 - a));
    }
    std::vector<uint32_t> vertices = {tables.baseAtFirstCorner ? tables.corners[0] : 0}, weights;
    const uint32_t unit = tables.unit;
    if (inputs == 3) {
        // Corners 4, 2 and 1 lie one node along the first, second and third input.
        const uint32_t x = steps[0].first, y = steps[1].first, z = steps[2].first, m = std::max({x, y, z});
        struct Tetrahedron {
            uint32_t vertex1, vertex2;
            std::vector<uint32_t> weights;
        };
        const Tetrahedron chosen = m == x && z > y   ? Tetrahedron{4, 5, {unit - x, x - z, z - y, y}}
                                   : m == x          ? Tetrahedron{4, 6, {unit - x, x - y, y - z, z}}
                                   : m == z && y > x ? Tetrahedron{1, 3, {unit - z, z - y, y - x, x}}
                                   : m == z          ? Tetrahedron{1, 5, {unit - z, z - x, x - y, y}}
                                   : x <= z          ? Tetrahedron{2, 3, {unit - y, y - z, z - x, x}}
                                                     : Tetrahedron{2, 6, {unit - y, y - x, x - z, z}};
        for (const uint32_t corner : {chosen.vertex1, chosen.vertex2, 7u})
            vertices.push_back(tables.corners[corner]);
        weights = chosen.weights;
    } else {
        for (size_t i = 0; i + 1 < inputs; ++i) {
            for (size_t j = i + 1; j < inputs; ++j) {
                if (steps[i].first < steps[j].first) std::swap(steps[i], steps[j]);
            }
        }
        uint32_t corner = 0, above = unit;
        for (const auto& [fraction, bit] : steps) {
            corner |= bit;
            vertices.push_back(tables.corners[corner]);
            weights.push_back(above - fraction);
            above = fraction;
        }
        weights.push_back(above);
    }
    uint32_t sum = 0;
    for (size_t i = 0; i < vertices.size(); ++i) {
        sum += tables.weigh(weights[i], nodes.at(base + vertices[i] + output));
    }
    return sum >> tables.shift;
}

// ---- Pyramids ----

// What a pixel's fractions say about its pyramid. The fields are those of PyramidChoice.
inline PyramidChoice pyramidOf(const Codes& fractions, const Codes& faceStrides, uint32_t cell) {
    const uint32_t f1 = fractions[0], f2 = fractions[1], f3 = fractions[2];
    const uint32_t distances[] = {f1, f2, f3, cell - f1, cell - f2, cell - f3};
    unsigned face = 0;
    for (unsigned candidate = 1; candidate < 6; ++candidate) {
        if (distances[candidate] < distances[face]) face = candidate;
    }
    const uint32_t d = distances[face];
    // The two inputs in the face, with their strides, in the order in which the rule names them.
    static constexpr std::array<std::pair<unsigned, unsigned>, 6> kInFace = {
        {{1, 2}, {2, 0}, {0, 1}, {1, 2}, {0, 2}, {1, 0}}};
    const uint32_t a = fractions[kInFace[face].first], b = fractions[kInFace[face].second];
    const uint32_t strideA = faceStrides[kInFace[face].first], strideB = faceStrides[kInFace[face].second];
    PyramidChoice choice{};
    choice.centreWeight = 2 * d;
    if (a > b) {
        choice.baseWeight = cell - a - d;
        choice.weight1 = a - b;
        choice.offset1 = a != 0 ? strideA : 0;
        choice.weight2 = b - d;
        choice.offset2 = b != 0 ? strideA + strideB : 0;
    } else {
        choice.baseWeight = cell - b - d;
        choice.weight1 = b - a;
        choice.offset1 = b != 0 ? strideB : 0;
        choice.weight2 = a - d;
        choice.offset2 = a != 0 ? strideA + strideB : 0;
    }
    if (face >= 3) choice.upperFace[face - 3] = 1;
    return choice;
}

template <typename Node>
struct PyramidTables {
    // 8-bit grids keep a choice for each triple of fractions, the first input's fraction varying fastest.
    const PyramidChoice& recordOf(const Codes& fractions) const {
        return records.at(fractions[0] + cell * (fractions[1] + cell * fractions[2]));
    }
    PyramidChoice choiceOf(const Codes& fractions) const {
        return records.empty() ? pyramidOf(fractions, faceStrides, cell) : recordOf(fractions);
    }
    uint32_t weigh(uint32_t weight, uint32_t value) const {
        return products.empty() ? weight * value : products.at(weight * 256 + value);
    }

    std::vector<Node> pairs;  // a cell index and a fraction for each code
    std::vector<PyramidChoice> records;
    std::vector<uint16_t> products;  // 8-bit only, a row of 256 for each weight
    std::vector<uint32_t> nodeStrides1, nodeStrides2, centreStrides1, centreStrides2, strides3;
    Codes faceStrides;
    uint32_t cell = 0, shift = 0;
};

template <typename Node>
PyramidTables<Node> pyramidTables(const Grid<Node>& grid) {
    constexpr unsigned kStrideEntries = 34;
    const bool bytes = sizeof(Node) == 1;
    const uint32_t codes = grid.top() + 1, g = grid.points[0], o = grid.outputs;
    PyramidTables<Node> tables;
    tables.cell = codes / (g - 1);
    tables.shift = bitsOf(tables.cell);
    tables.faceStrides = {g * g * o, g * o, o};
    for (uint32_t v = 0; v < codes; ++v) {
        const uint32_t moved = v + (v > codes - tables.cell);
        tables.pairs.push_back(static_cast<Node>(moved >> tables.shift));
        tables.pairs.push_back(static_cast<Node>(moved & (tables.cell - 1)));
    }
    for (uint32_t k = 0; k < kStrideEntries; ++k) {
        tables.nodeStrides1.push_back(k * g * g * o);
        tables.nodeStrides2.push_back(k * g * o);
        tables.centreStrides1.push_back(k * (g - 1) * (g - 1) * o);
        tables.centreStrides2.push_back(k * (g - 1) * o);
        tables.strides3.push_back(k * o);
    }
    if (bytes) {
        const uint32_t n = tables.cell;
        for (uint32_t fc = 0; fc < n; ++fc) {
            for (uint32_t fb = 0; fb < n; ++fb) {
                for (uint32_t fa = 0; fa < n; ++fa)
                    tables.records.push_back(pyramidOf({fa, fb, fc}, tables.faceStrides, n));
            }
        }
        for (uint32_t w = 0; w < n; ++w) {
            for (uint32_t v = 0; v < 256; ++v) tables.products.push_back(static_cast<uint16_t>(w * v));
        }
    }
    return tables;
}

// The loop's result for one pixel.
template <typename Node>
unsigned pyramidFromTables(const PyramidTables<Node>& tables, const std::vector<Node>& nodes,
                           const std::vector<Node>& centres, const Codes& codes, unsigned output) {
    Codes indices, fractions;
    for (const unsigned code : codes) {
        indices.push_back(tables.pairs.at(2 * code));
        fractions.push_back(tables.pairs.at(2 * code + 1));
    }
    const PyramidChoice choice = tables.choiceOf(fractions);
    const uint32_t base = tables.nodeStrides1.at(indices[0] + choice.upperFace[0]) +
                          tables.nodeStrides2.at(indices[1] + choice.upperFace[1]) +
                          tables.strides3.at(indices[2] + choice.upperFace[2]) + output;
    const uint32_t centre = tables.centreStrides1.at(indices[0]) + tables.centreStrides2.at(indices[1]) +
                            tables.strides3.at(indices[2]) + output;
    if (choice.baseWeight == tables.cell) return nodes.at(base);
    if (choice.centreWeight == tables.cell) return centres.at(centre);
    uint32_t sum = tables.weigh(choice.baseWeight, nodes.at(base)) +
                   tables.weigh(choice.weight1, nodes.at(base + choice.offset1)) +
                   tables.weigh(choice.weight2, nodes.at(base + choice.offset2));
    if (choice.centreWeight != 0) sum += tables.weigh(choice.centreWeight, centres.at(centre));
    return sum >> tables.shift;
}

// ---- Tables that differ from their operators' ----

// Each node value v weighs as 255 - v: the loop then interpolates the grid turned upside down.
inline void turnProductsOver(std::vector<uint16_t>& products) {
    for (size_t i = 0; i < products.size(); ++i) {
        const auto weight = static_cast<uint32_t>(i / 256), value = static_cast<uint32_t>(i % 256);
        products[i] = static_cast<uint16_t>(weight * (255 - value));
    }
}

}  // namespace zoepcm::test
