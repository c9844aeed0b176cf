// Interpolation from tables that a caller built. The exported inner loops are handed every node offset,
// fraction, corner, weight and product as a table, and compute from what those tables hold, whatever it is:
// the operators' own Runs, which know their grids, go the faster way of simplex.h and pyramid.h instead.
#pragma once

#include <zoepcm/lowlevel/interpolation_kernels.h>

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

#include "kernels/leading.h"
#include "kernels/pixel_walk.h"
#include "kernels/pyramid.h"
#include "kernels/simplex.h"

namespace zoepcm::kernels {

// A right shift beyond this describes no grid, and a wider one would not even be defined.
inline constexpr uint32_t kMaxGivenShift = kWordBits;

// How a slot becomes an index into the tables: grids of bytes take its low byte, the others cap it at the
// top code, so that a slot that an earlier operator left out of range reads no entry beyond the tables.
struct CodeRule {
    uint32_t mask;
    uint32_t top;

    constexpr uint32_t operator()(uint32_t slot) const { return std::min(slot & mask, top); }
};

inline constexpr CodeRule kByteCodes{maxCode(kNormalBits), maxCode(kNormalBits)};

// For tables of `codes` + 1 entries; none without a code, or with more codes than a slot holds.
constexpr std::optional<CodeRule> wordCodes(uint64_t codes) {
    if (codes == 0 || codes > uint64_t{1} << kWordBits) return std::nullopt;
    return CodeRule{maxCode(kWordBits), static_cast<uint32_t>(codes - 1)};
}

// Ways to weigh a node value.

// Through the rows of a product table that a table of row offsets finds: weight w, value v is
// products[rows[w] + v]. Only for values of a byte.
struct ProductRows {
    const uint32_t* rows;
    const uint16_t* products;

    bool complete() const { return rows && products; }
    uint32_t operator()(uint32_t weight, uint32_t value) const { return products[rows[weight] + value]; }
};

// Through a product table whose row w begins at entry 256 x w.
struct ProductBlock {
    const uint16_t* products;

    bool complete() const { return products != nullptr; }
    uint32_t operator()(uint32_t weight, uint32_t value) const {
        return products[(weight << kNormalBits) + value];
    }
};

struct Multiplied {
    static constexpr bool complete() { return true; }
    constexpr uint32_t operator()(uint32_t weight, uint32_t value) const { return weight * value; }
};

// ---- Simplex interpolation ----

// One input's tables, with an entry for every code.
struct GivenAxis {
    const uint32_t* nodeOffsets = nullptr;  // the node at or below a code, as a count of values
    const uint32_t* fractions = nullptr;    // how far into its cell a code lies
    uint32_t scale = 0;  // the left shift that brings a fraction to the unit of the weights
};

template <unsigned Inputs>
struct GivenSimplex {
    bool complete() const {
        if (!corners || shift > kMaxGivenShift) return false;
        return std::ranges::all_of(axes,
                                   [](const GivenAxis& axis) { return axis.nodeOffsets && axis.fractions; });
    }

    std::array<GivenAxis, Inputs> axes{};
    // From a cell's base node to each of its corners. Bit Inputs - 1 of a corner's number is the first input.
    const uint32_t* corners = nullptr;
    uint32_t unit = 0;   // what the weights add up to
    uint32_t shift = 0;  // that divides the weighted sum by the unit
    CodeRule code = kByteCodes;
    bool baseAtFirstCorner = false;  // the high-precision loops find vertex 0 at corner 0 as well
};

// The steps of a walk through the cell are taken in decreasing order of fraction.
struct Step {
    uint32_t fraction;
    uint32_t cornerBit;
};

template <size_t N>
void orderSteps(std::array<Step, N>& steps) {
    if constexpr (N == 3) {
        // The decision tree of the tetrahedral loops: ties go to the first input, then the third, then the
        // second. The corner between equal fractions has the weight 0 however they are ordered, but a
        // caller's product table may not give that weight a product of 0, so the order is kept to the letter.
        const uint32_t x = steps[0].fraction, y = steps[1].fraction, z = steps[2].fraction;
        const uint32_t largest = std::max({x, y, z});
        std::array<unsigned, 3> order{};
        if (x == largest) {
            order = z > y ? std::array{0u, 2u, 1u} : std::array{0u, 1u, 2u};
        } else if (z == largest) {
            order = y > x ? std::array{2u, 1u, 0u} : std::array{2u, 0u, 1u};
        } else {
            order = x <= z ? std::array{1u, 2u, 0u} : std::array{1u, 0u, 2u};
        }
        steps = {steps[order[0]], steps[order[1]], steps[order[2]]};
    } else {
        // An exchange sort, which leaves equal fractions in a fixed order.
        for (size_t i = 0; i + 1 < N; ++i) {
            for (size_t j = i + 1; j < N; ++j) {
                if (steps[i].fraction < steps[j].fraction) std::swap(steps[i], steps[j]);
            }
        }
    }
}

template <unsigned Inputs, typename Node, typename Weigh>
class SimplexFromTables {
public:
    SimplexFromTables(const GivenSimplex<Inputs>& tables, const Node* grid, Weigh weigh)
        : tables_(tables), grid_(grid), weigh_(weigh) {}

    template <typename Slot, typename Count>
    void operator()(const std::array<Slot, Inputs>& inputs, Count outputCount, Slot* results) const {
        const unsigned outputs = outputCount;
        uint32_t base = 0;
        std::array<Step, Inputs> steps;
        for (unsigned a = 0; a < Inputs; ++a) {
            const GivenAxis& axis = tables_.axes[a];
            const uint32_t code = tables_.code(inputs[a]);
            base += axis.nodeOffsets[code];
            steps[a] = {axis.fractions[code] << axis.scale, uint32_t{1} << (Inputs - 1 - a)};
        }
        orderSteps(steps);

        // Vertex i is reached from the base node by the first i steps, and weighs the fraction above its own.
        std::array<uint32_t, Inputs + 1> vertices;
        std::array<uint32_t, Inputs + 1> weights;
        vertices[0] = base + (tables_.baseAtFirstCorner ? tables_.corners[0] : 0);
        uint32_t corner = 0;
        uint32_t above = tables_.unit;
        for (unsigned i = 0; i < Inputs; ++i) {
            corner |= steps[i].cornerBit;
            vertices[i + 1] = base + tables_.corners[corner];
            weights[i] = above - steps[i].fraction;
            above = steps[i].fraction;
        }
        weights[Inputs] = above;

        for (unsigned k = 0; k < outputs; ++k) {
            uint32_t sum = 0;
            for (unsigned i = 0; i <= Inputs; ++i) sum += weigh_(weights[i], grid_[vertices[i] + k]);
            results[k] = static_cast<Slot>(sum >> tables_.shift);
        }
    }

private:
    GivenSimplex<Inputs> tables_;
    const Node* grid_;
    Weigh weigh_;
};

// Leaves the pixels alone when a table is missing, or the outputs have no layout.
template <unsigned Inputs, typename Node, typename Slot, typename Weigh>
void simplexFromTables(Slot* pixels, uint16_t count, unsigned outputs, LeadingRule leading,
                       const GivenSimplex<Inputs>& tables, const Node* grid, Weigh weigh) {
    if (!tables.complete() || !grid || !weigh.complete() || !hasSimplexLayout(Inputs, outputs)) return;
    Lattice shape;
    shape.inputs = Inputs;
    shape.outputs = outputs;
    walkPixels<Inputs>(pixels, count, outputs, leading(shape),
                       SimplexFromTables<Inputs, Node, Weigh>(tables, grid, weigh));
}

// For grids whose axes have cells of their own sizes: the tables of axis k begin at entry k x `entries` of
// each block, and its fractions count in cells of 2^shifts[k] codes. None unless every shift is at most the
// largest, `maxShift`.
template <unsigned Inputs>
std::optional<GivenSimplex<Inputs>> perAxisSimplex(const uint32_t* shifts, uint32_t maxShift,
                                                   const uint32_t* nodeOffsets, const uint32_t* fractions,
                                                   size_t entries, const uint32_t* corners, CodeRule code) {
    if (!shifts || !nodeOffsets || !fractions || maxShift > kMaxGivenShift) return std::nullopt;
    GivenSimplex<Inputs> tables;
    for (unsigned a = 0; a < Inputs; ++a) {
        if (shifts[a] > maxShift) return std::nullopt;
        tables.axes[a] = {nodeOffsets + a * entries, fractions + a * entries, maxShift - shifts[a]};
    }
    tables.corners = corners;
    tables.unit = uint32_t{1} << maxShift;
    tables.shift = maxShift;
    tables.code = code;
    return tables;
}

// ---- Pyramid interpolation ----

template <typename Node>
struct GivenPyramid {
    GivenPyramid(const Node* pairTable, CodeRule codeRule, const Node* nodeTable, const Node* centreTable,
                 const uint32_t* nodeStrides1, const uint32_t* nodeStrides2, const uint32_t* centreStrides1,
                 const uint32_t* centreStrides2, const uint32_t* strides3, uint32_t cellCodes,
                 uint32_t cellShift)
        : pairs(pairTable),
          code(codeRule),
          nodes(nodeTable),
          centres(centreTable),
          nodeStrides{nodeStrides1, nodeStrides2, strides3},
          centreStrides{centreStrides1, centreStrides2, strides3},
          cell(cellCodes),
          shift(cellShift) {}

    bool complete() const {
        const auto present = [](const uint32_t* table) { return table != nullptr; };
        return pairs && nodes && centres && std::ranges::all_of(nodeStrides, present) &&
               std::ranges::all_of(centreStrides, present) && shift <= kMaxGivenShift;
    }

    const Node* pairs = nullptr;  // for each code its cell and its fraction in the cell, in that order
    CodeRule code = kByteCodes;
    const Node* nodes = nullptr;
    const Node* centres = nullptr;
    std::array<const uint32_t*, kPyramidInputs> nodeStrides{};    // per input, by cell index
    std::array<const uint32_t*, kPyramidInputs> centreStrides{};  // the same in the table of centres
    uint32_t cell = 0;                                            // what the weights add up to
    uint32_t shift = 0;
};

// `choose(fractions)` answers the PyramidChoice of a pixel.
template <typename Node, typename Choose, typename Weigh>
class PyramidFromTables {
public:
    PyramidFromTables(const GivenPyramid<Node>& tables, Choose choose, Weigh weigh)
        : tables_(tables), choose_(choose), weigh_(weigh) {}

    template <typename Slot>
    void operator()(const std::array<Slot, kPyramidInputs>& inputs, unsigned outputs, Slot* results) const {
        Triple indices, fractions;
        for (unsigned a = 0; a < kPyramidInputs; ++a) {
            const Node* pair = tables_.pairs + 2 * size_t{tables_.code(inputs[a])};
            indices[a] = pair[0];
            fractions[a] = pair[1];
        }
        const PyramidChoice choice = choose_(fractions);

        uint32_t base = 0;
        uint32_t centre = 0;
        for (unsigned a = 0; a < kPyramidInputs; ++a) {
            base += tables_.nodeStrides[a][indices[a] + choice.upperFace[a]];
            centre += tables_.centreStrides[a][indices[a]];
        }
        const Node* nodes = tables_.nodes;
        for (unsigned k = 0; k < outputs; ++k) {
            uint32_t result = 0;
            if (choice.baseWeight == tables_.cell) {
                result = nodes[base + k];
            } else if (choice.centreWeight == tables_.cell) {
                result = tables_.centres[centre + k];
            } else {
                uint32_t sum = weigh_(choice.baseWeight, nodes[base + k]) +
                               weigh_(choice.weight1, nodes[base + choice.offset1 + k]) +
                               weigh_(choice.weight2, nodes[base + choice.offset2 + k]);
                // On a face the pixel needs no centre, and on the grid's upper boundary it has none.
                if (choice.centreWeight != 0) sum += weigh_(choice.centreWeight, tables_.centres[centre + k]);
                result = sum >> tables_.shift;
            }
            results[k] = static_cast<Slot>(result);
        }
    }

private:
    GivenPyramid<Node> tables_;
    Choose choose_;
    Weigh weigh_;
};

// Leaves the pixels alone when a table is missing, or the outputs do not fit a pixel.
template <typename Node, typename Slot, typename Choose, typename Weigh>
void pyramidFromTables(Slot* pixels, uint16_t count, unsigned outputs, const GivenPyramid<Node>& tables,
                       Choose choose, Weigh weigh) {
    if (!tables.complete() || !weigh.complete() || !fitsPixel(outputs)) return;
    walkPixels<kPyramidInputs>(pixels, count, outputs, Leading::Kept,
                               PyramidFromTables<Node, Choose, Weigh>(tables, choose, weigh));
}

}  // namespace zoepcm::kernels
