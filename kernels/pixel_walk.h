// The walk over a buffer that the interpolators share. It reads each pixel's inputs, spares the work for
// repeated pixels and places the outputs, in a pixel of another width if need be.
#pragma once

#include <algorithm>
#include <array>
#include <type_traits>

#include "engine/core/pixel.h"

namespace zoepcm::kernels {

// What becomes of the slots in front of the outputs. They carry no channel, but a caller's alpha can lie
// there when matching works in place. Unless a narrow pixel stays narrow they are always cleared.
enum class Leading {
    Kept,
    Cleared,
    CopiedOnRepeat,  // kept, except that a repeated pixel takes them from the pixel before
};

namespace detail {

// `outputCount` is a number, or an integral_constant with which the compiler can unroll.
template <unsigned Inputs, typename Slot, typename Count, typename Interpolate>
void walk(Slot* pixels, size_t count, Count outputCount, Leading leading, Interpolate interpolate) {
    constexpr unsigned kInSlots = slotsFor(Inputs);
    const unsigned outputs = outputCount;
    const unsigned outSlots = slotsFor(outputs);
    const unsigned first = firstSlot(outputs);
    if (kInSlots == kWideSlots || outSlots == kWideSlots) leading = Leading::Cleared;
    // Growing pixels are written from the end, where they cover only inputs that have been read.
    const bool backwards = outSlots > kInSlots;

    std::array<Slot, Inputs> previous{};
    std::array<Slot, kWideSlots> results{};
    for (size_t done = 0; done < count; ++done) {
        const size_t index = backwards ? count - 1 - done : done;
        const Slot* in = pixels + index * kInSlots + firstSlot(Inputs);
        Slot* out = pixels + index * outSlots;

        unsigned differences = done == 0;
#pragma GCC unroll 10
        for (unsigned i = 0; i < Inputs; ++i) {
            differences |= in[i] ^ previous[i];
            previous[i] = in[i];
        }
        const bool repeats = differences == 0;
        if (!repeats) interpolate(previous, outputCount, results.data());

        if (leading == Leading::Cleared) std::fill_n(out, first, 0);
        if (leading == Leading::CopiedOnRepeat && repeats) std::copy_n(out - outSlots, first, out);
#pragma GCC unroll 4
        for (unsigned k = 0; k < outputs; ++k) out[first + k] = results[k];
    }
}

}  // namespace detail

// Calls `interpolate(inputs, outputs, results)` for each pixel that differs from the one before; `inputs` is
// an array of slots, and `results` has room for `outputs` of them, which is 1 to 10.
template <unsigned Inputs, typename Slot, typename Interpolate>
void walkPixels(Slot* pixels, size_t count, unsigned outputs, Leading leading, Interpolate interpolate) {
    const auto walkWith = [&](auto outputCount) {
        detail::walk<Inputs>(pixels, count, outputCount, leading, interpolate);
    };
    if constexpr (Inputs <= kNarrowSlots) {
        if (outputs == 3) return walkWith(std::integral_constant<unsigned, 3>{});
        if (outputs == 4) return walkWith(std::integral_constant<unsigned, 4>{});
    }
    walkWith(outputs);
}

}  // namespace zoepcm::kernels
