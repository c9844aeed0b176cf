// The grids that the kernels' tests use, and plain models of the rules that interpolate in them.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <numeric>
#include <random>
#include <vector>

namespace zoepcm::test {

using Codes = std::vector<unsigned>;

template <typename T>
std::vector<T> randomValues(size_t count, unsigned seed) {
    std::mt19937 random(seed);
    std::vector<T> values(count);
    for (T& value : values) value = static_cast<T>(random());
    return values;
}

// Random nodes over the whole range of their type.
template <typename Node>
struct Grid {
    Grid(Codes axisPoints, unsigned outputCount, unsigned inputBits = 8)
        : points(std::move(axisPoints)), outputs(outputCount), bits(inputBits) {
        nodes = randomValues<Node>(std::accumulate(points.begin(), points.end(), outputs, std::multiplies()),
                                   outputs);
    }

    unsigned inputs() const { return static_cast<unsigned>(points.size()); }
    unsigned top() const { return (1u << bits) - 1; }
    unsigned cell(unsigned axis) const { return (top() + 1) / (points[axis] - 1); }
    unsigned code(unsigned slot) const { return sizeof(Node) == 1 ? slot % 256 : std::min(slot, top()); }

    unsigned at(const Codes& node, unsigned output) const {
        size_t index = 0;
        for (unsigned a = 0; a < inputs(); ++a) index = index * points[a] + node[a];
        return nodes.at(index * outputs + output);
    }

    Codes points;
    unsigned outputs;
    unsigned bits;
    std::vector<Node> nodes;
};

template <typename Node>
std::ostream& operator<<(std::ostream& out, const Grid<Node>& grid) {
    return out << testing::PrintToString(grid.points) << " points, " << grid.bits << " bits, " << grid.outputs
               << " outputs";
}

// Starts at the cell's lowest corner and adds, axis by axis, the fraction times the change along it. All
// values are dyadic, so double precision is exact.
template <typename Node>
unsigned simplexModel(const Grid<Node>& grid, const Codes& codes, unsigned output) {
    Codes node;
    std::vector<std::pair<double, unsigned>> steps;
    for (unsigned a = 0; a < grid.inputs(); ++a) {
        const unsigned cell = grid.cell(a), stretch = (cell - 1) / 2, below = grid.top() - codes[a];
        const bool stretched = sizeof(Node) == 1 ? below <= stretch : below < stretch;
        node.push_back(codes[a] / cell);
        steps.emplace_back(static_cast<double>(codes[a] % cell + stretched) / cell, a);
    }
    std::ranges::sort(steps, std::greater());
    double value = grid.at(node, output);
    for (const auto& [fraction, axis] : steps) {
        const double before = grid.at(node, output);
        ++node[axis];
        value += fraction * (grid.at(node, output) - before);
    }
    return static_cast<unsigned>(value);
}

// The ray from the cell's centre through the pixel meets a face. The result lies between the centre's value
// and that of the face there, which is interpolated in a triangle.
template <typename Node>
unsigned pyramidModel(const Grid<Node>& grid, const Grid<Node>& centres, const Codes& codes,
                      unsigned output) {
    const int cell = static_cast<int>(grid.cell(0));
    Codes index;
    std::vector<int> fraction;
    for (const unsigned code : codes) {
        const unsigned moved = code + (code > grid.top() + 1 - cell);
        index.push_back(moved / cell);
        fraction.push_back(static_cast<int>(moved % cell));
    }
    const auto distanceTo = [&](unsigned face) {
        return face < 3 ? fraction[face] : cell - fraction[face - 3];
    };
    const Codes faces = {0, 1, 2, 3, 4, 5};
    const unsigned face = *std::ranges::min_element(faces, {}, distanceTo);
    const int distance = distanceTo(face);

    Codes node = index, inFace = {(face + 1) % 3, (face + 2) % 3};
    node[face % 3] += face / 3;
    std::ranges::sort(inFace, std::greater(), [&](unsigned axis) { return fraction[axis]; });
    int64_t sum = int64_t{cell - 2 * distance} * grid.at(node, output);
    for (const unsigned axis : inFace) {
        if (fraction[axis] == distance) break;
        const int64_t before = grid.at(node, output);
        ++node[axis];
        sum += (fraction[axis] - distance) * (grid.at(node, output) - before);
    }
    if (distance > 0) sum += int64_t{2} * distance * centres.at(index, output);
    return static_cast<unsigned>(sum / cell);
}

template <typename Node>
Grid<Node> centresOf(const Grid<Node>& grid) {
    return Grid<Node>(Codes(3, grid.points[0] - 1), grid.outputs, grid.bits);
}

// The output counts that have a layout, one or two of each kind.
inline Codes outputCountsFor(unsigned inputs) {
    return inputs <= 4 ? Codes{1, 3, 4, 5, 10} : Codes{1, 2, 3, 4, 7, 10};
}

// The point counts whose grids stay small enough.
inline Codes pointCountsFor(unsigned inputs) {
    if (inputs == 1) return {2, 3, 17, 65, 129, 257};
    if (inputs <= 4) return {2, 3, 9, inputs == 3 ? 33u : 17u};
    return {2, inputs <= 6 ? 5u : 3u};
}

// Unequal point counts, the finest axis in another place for each `variant`.
inline Codes mixedPoints(unsigned inputs, unsigned variant) {
    Codes points = {257, 3, 5, 2, 2, 3, 2, 2, 2, 2};
    points.resize(inputs);
    std::rotate(points.begin(), points.begin() + variant % inputs, points.end());
    return points;
}

}  // namespace zoepcm::test
