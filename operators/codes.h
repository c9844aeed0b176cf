// The three channels of a pixel as a value, and the limits of the codes in them.
#pragma once

#include <algorithm>
#include <array>

#include "engine/core/pixel.h"

namespace zoepcm::operators {

inline constexpr int kTopNormalCode = maxCode(kNormalBits);
inline constexpr int kTopHighCode = maxCode(kHighBits);

// The precisions that an operator can be asked for. An input code indexes a table, and the length of a table
// must fit a word.
constexpr bool arePrecisionsUsable(unsigned inBits, unsigned outBits) {
    return inBits < kWordBits && outBits <= kWordBits;
}

// The three channels in slots 1 to 3.
template <typename Slot>
using Triple = std::array<Slot, 3>;
using Codes = Triple<uint16_t>;

// {f(v[0]), f(v[1]), f(v[2])}, evaluated in that order.
template <typename T, typename Function>
constexpr auto eachOf(const Triple<T>& v, Function f) {
    return std::array{f(v[0]), f(v[1]), f(v[2])};
}

// A slot can hold any value, whatever the precision of its step, so codes are capped before they index.
constexpr Triple<int> capped(const Codes& codes, int top) {
    return eachOf(codes, [top](int code) { return std::min(code, top); });
}

}  // namespace zoepcm::operators
