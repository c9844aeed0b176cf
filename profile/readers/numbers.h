// The number forms of ICC tags, as floats.
#pragma once

#include <array>
#include <cmath>

#include "base/bytes.h"
#include "profile/layout.h"

namespace zoepcm::profile {

using Matrix = std::array<float, 9>;  // row by row
using White = std::array<float, 3>;   // X, Y, Z

// The Y of a white as it travels between readers and joints. Matrices work on the scale Y = 1.
inline constexpr float kWhiteY = 100;

struct Affine {
    Matrix matrix = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    std::array<float, 3> offsets = {};
};

// s15.16 or u16.16, by the number's type.
template <typename Number>
constexpr float fromFixed(Number number) {
    return static_cast<float>(number) / layout::kFixedOne;
}

// u8.8
constexpr float fromShortFixed(uint16_t number) {
    return static_cast<float>(number) / 256;
}

template <typename Number, size_t kCount>
std::array<float, kCount> fromFixed(const std::array<Number, kCount>& numbers) {
    std::array<float, kCount> values;
    std::ranges::transform(numbers, values.begin(), [](Number number) { return fromFixed(number); });
    return values;
}

// A run of s15.16 numbers; those beyond the end of the bytes are 0.
template <size_t kCount>
std::array<float, kCount> readFixed(ByteView bytes, uint64_t offset = 0) {
    std::array<float, kCount> values;
    for (size_t i = 0; i < kCount; ++i) values[i] = fromFixed(bytes.read<int32_t>(offset + 4 * i));
    return values;
}

// False for a result that was divided by a degenerate white or colorant.
inline bool isFinite(std::span<const float> values) {
    return std::ranges::all_of(values, [](float value) { return std::isfinite(value); });
}

}  // namespace zoepcm::profile
