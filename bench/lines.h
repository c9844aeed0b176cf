// The raster lines that the benchmarks convert.
#pragma once

#include <cstdint>
#include <vector>

namespace zoepcm::bench {

inline constexpr uint32_t kWidth = 4960;  // A4 at 600 dpi

// Enough that neither a colour cache nor the branch predictor can learn them.
inline constexpr uint32_t kLineCount = 32;

enum class Input { Photo, Noise, Office };
inline constexpr const char* kInputNames[] = {"photo", "noise", "office"};

// kLineCount lines, one after another. Blank paper is 255 in RGB and 0 in inks.
std::vector<uint8_t> makeLines(Input input, uint32_t channels, uint8_t paper);

}  // namespace zoepcm::bench
