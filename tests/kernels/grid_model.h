// Plain models of the interpolation rules, and the grids, pixels and comparisons that the kernels' tests
// share.
#pragma once

#include <gtest/gtest.h>
#include <zoepcm/lowlevel/interpolation_hq.h>

#include <algorithm>
#include <functional>
#include <numeric>
#include <random>
#include <vector>

#include "engine/core/memory.h"
#include "tests/support/test_context.h"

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
    const unsigned face = std::ranges::min({0u, 1u, 2u, 3u, 4u, 5u}, {}, distanceTo);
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

inline unsigned slotsOf(unsigned channels) {
    return channels <= 4 ? 4 : 10;
}

// Scattered colours, with repeats, ties, both ends of the range and slots beyond it. Slots without a channel,
// and all that follow the pixels, are random.
template <typename Slot>
std::vector<Slot> testPixels(size_t count, unsigned inputs, unsigned top) {
    std::mt19937 random(inputs);
    std::vector<Slot> slots = randomValues<Slot>(count * 10 + 16, top);
    const unsigned width = slotsOf(inputs);
    for (size_t i = 0; i < count; ++i) {
        Slot* in = &slots[i * width + width - inputs];
        const unsigned kind = i < 2 ? 0 : random() % 8;
        for (unsigned a = 0; a < inputs; ++a) {
            const unsigned any = random() & top;
            const unsigned choices[] = {i == 0 ? 0 : top,         in[0], in[a], top - any % 20 % (top + 1),
                                        random() % 2 ? top : any, any};
            in[a] = kind == 7 ? (in - width)[a] : static_cast<Slot>(choices[std::min(kind, 5u)]);
        }
    }
    return slots;
}

// What a kernel that keeps the pixel narrow does with the slots in front of its outputs.
enum class Front { Kept, Cleared, CopiedOnRepeat };

using Model = std::function<unsigned(const Codes& codes, unsigned output)>;

// Runs `convert(slots, count)` and compares the whole buffer, so a stray write shows as well.
template <typename Slot, typename Node, typename Convert>
void expectConversion(const Grid<Node>& grid, const Model& model, Front front, const Convert& convert) {
    constexpr uint16_t kCount = 203;
    const unsigned inWidth = slotsOf(grid.inputs()), outWidth = slotsOf(grid.outputs);
    const unsigned lead = outWidth - grid.outputs;
    std::vector<Slot> actual = testPixels<Slot>(kCount, grid.inputs(), grid.top());
    std::vector<Slot> expected = actual;
    Codes previous;
    for (size_t i = 0; i < kCount; ++i) {
        const Slot* end = &actual[(i + 1) * inWidth];
        const Codes slots(end - grid.inputs(), end);
        Codes codes;
        for (const unsigned slot : slots) codes.push_back(grid.code(slot));

        Slot* out = &expected[i * outWidth];
        if (front == Front::Cleared || inWidth + outWidth > 8) {
            std::fill_n(out, lead, 0);
        } else if (front == Front::CopiedOnRepeat && slots == previous) {
            std::copy_n(out - outWidth, lead, out);
        }
        for (unsigned k = 0; k < grid.outputs; ++k) out[lead + k] = static_cast<Slot>(model(codes, k));
        previous = slots;
    }
    convert(actual.data(), kCount);
    EXPECT_EQ(actual, expected) << grid;
}

template <typename Slot, typename Node, typename Convert>
void expectSimplex(const Grid<Node>& grid, Front front, const Convert& convert) {
    const auto model = [&](const Codes& codes, unsigned output) { return simplexModel(grid, codes, output); };
    expectConversion<Slot>(grid, model, front, convert);
}

template <typename Slot, typename Node, typename Convert>
void expectPyramid(const Grid<Node>& grid, const Grid<Node>& centres, const Convert& convert) {
    const auto model = [&](const Codes& codes, unsigned k) { return pyramidModel(grid, centres, codes, k); };
    expectConversion<Slot>(grid, model, Front::Kept, convert);
}

template <typename Params>
struct Entries {
    EngineError (*init)(EngineContext*, const Params*, void**);
    XformOperRun run;
    XformOperKill kill;
};

// An operator from Init to Kill; calling it runs it.
template <typename Params>
class Operator {
public:
    Operator(TestContext& context, const Entries<Params>& entries, const Params& params)
        : context_(context), entries_(entries) {
        EXPECT_EQ(entries.init(context, &params, &state_), MOX_OK);
    }
    Operator(const Operator&) = delete;
    ~Operator() { EXPECT_EQ(entries_.kill(context_, state_), MOX_OK); }

    void* state() const { return state_; }
    EngineError run(void* pixels, uint16_t count) const {
        return entries_.run(context_, pixels, state_, count);
    }
    void operator()(void* pixels, uint16_t count) const { EXPECT_EQ(run(pixels, count), MOX_OK); }

private:
    TestContext& context_;
    Entries<Params> entries_;
    void* state_ = nullptr;
};

// The error of an Init that must fail and leave no state.
template <typename Params>
EngineError refusal(EngineError (*init)(EngineContext*, const Params*, void**), const Params& params) {
    TestContext context;
    void* state = &state;
    const EngineError error = init(context, &params, &state);
    EXPECT_EQ(state, nullptr);
    return error;
}

// The errors for a missing context, state, grid and memory. `params` are sound, but for having no grid.
template <typename Params>
void expectContract(const Entries<Params>& entries, Params params, EngineError runWithoutState,
                    EngineError killWithoutState) {
    TestContext context;
    void* state = nullptr;
    uint16_t pixel[10] = {};
    EXPECT_EQ(entries.init(nullptr, &params, &state), MOX_ERR_NO_CONTEXT);
    EXPECT_EQ(entries.run(nullptr, pixel, nullptr, 1), MOX_ERR_NO_CONTEXT);
    EXPECT_EQ(entries.kill(nullptr, nullptr), MOX_ERR_NO_CONTEXT);
    EXPECT_EQ(entries.run(context, pixel, nullptr, 1), runWithoutState);
    EXPECT_EQ(entries.kill(context, nullptr), killWithoutState);
    EXPECT_EQ(Operator(context, entries, params).run(pixel, 1), MOX_ERR_MISSING_ARGUMENT);

    // The context complains if a failed Init freed the grid, or if the Kill did not.
    sweepAllocations(context, [&] {
        params.grid = allocate<std::remove_pointer_t<decltype(params.grid)>>(context, 1).release();
        if (!params.grid) return MOX_ERR_NO_MEMORY;
        const EngineError error = entries.init(context, &params, &state);
        if (error == MOX_OK) return entries.kill(context, state);
        context.free(params.grid);
        return error;
    });
}

template <typename Params, typename Node>
Params perAxisParams(const Grid<Node>& grid, Node* nodes) {
    const auto word = [](unsigned value) { return static_cast<uint16_t>(value); };
    Params params = {word(grid.inputs()), word(grid.bits), word(grid.outputs), 0, {}, nodes};
    std::ranges::transform(grid.points, params.gridPoints, word);
    return params;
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
