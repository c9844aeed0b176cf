// Compares what a kernel makes of a line of test pixels with what a model makes of it.
#pragma once

#include <zoepcm/transform.h>

#include <iterator>

#include "tests/kernels/grid_model.h"

namespace zoepcm::test {

inline unsigned slotsOf(unsigned channels) {
    return channels <= 4 ? 4 : 10;
}

// Black, white, and then scattered colours mixed with the kinds of pixel at which a kernel goes wrong. Slots
// without a channel are random, and so is the room for the pixels to grow and for a stray write.
template <typename Slot>
std::vector<Slot> testPixels(size_t count, unsigned inputs, unsigned top) {
    enum Kind { Black, White, Tied, BeyondTheTop, NearTheTop, SomeAtTheTop, Scattered, Repeated, KindCount };
    std::mt19937 random(inputs);
    std::vector<Slot> slots = randomValues<Slot>((count + 2) * MOX_MAX_CHANNELS, top);
    const unsigned width = slotsOf(inputs);
    for (size_t i = 0; i < count; ++i) {
        Slot* in = &slots[(i + 1) * width - inputs];
        const auto kind = static_cast<Kind>(i <= White ? i : random() % KindCount);
        const auto codeOf = [&](unsigned a) -> unsigned {
            const unsigned any = random() & top;
            switch (kind) {
            case Black: return 0;
            case White: return top;
            case Tied: return a == 0 ? any : in[0];
            case BeyondTheTop: return in[a];  // random in all its bits
            case NearTheTop: return top - any % 20;
            case SomeAtTheTop: return random() % 2 ? top : any;
            case Repeated: return (in - width)[a];
            default: return any;
            }
        };
        for (unsigned a = 0; a < inputs; ++a) in[a] = static_cast<Slot>(codeOf(a));
    }
    return slots;
}

// What a kernel that keeps the pixel narrow does with the slots in front of its outputs.
enum class Front { Kept, Cleared, CopiedOnRepeat };

using Model = std::function<unsigned(const Codes& codes, unsigned output)>;

// Runs `convert(slots, count)` and compares the whole buffer and a guard in front of it, so a stray write
// shows as well.
template <typename Slot, typename Node, typename Convert>
void expectConversion(const Grid<Node>& grid, const Model& model, Front front, const Convert& convert) {
    constexpr uint16_t kCount = 203;
    constexpr size_t kGuard = MOX_MAX_CHANNELS;
    const unsigned inWidth = slotsOf(grid.inputs()), outWidth = slotsOf(grid.outputs);
    const unsigned lead = outWidth - grid.outputs;
    const bool staysNarrow = grid.inputs() <= 4 && grid.outputs <= 4;
    std::vector<Slot> actual = randomValues<Slot>(kGuard, grid.outputs);
    std::ranges::copy(testPixels<Slot>(kCount, grid.inputs(), grid.top()), std::back_inserter(actual));
    std::vector<Slot> expected = actual;
    Codes previous;
    for (size_t i = 0; i < kCount; ++i) {
        const Slot* end = &actual[kGuard + (i + 1) * inWidth];
        const Codes slots(end - grid.inputs(), end);
        Codes codes;
        for (const unsigned slot : slots) codes.push_back(grid.code(slot));

        Slot* out = &expected[kGuard + i * outWidth];
        if (front == Front::Cleared || !staysNarrow) {
            std::fill_n(out, lead, 0);
        } else if (front == Front::CopiedOnRepeat && slots == previous) {
            std::copy_n(out - outWidth, lead, out);
        }
        for (unsigned k = 0; k < grid.outputs; ++k) out[lead + k] = static_cast<Slot>(model(codes, k));
        previous = slots;
    }
    convert(actual.data() + kGuard, kCount);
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

}  // namespace zoepcm::test
