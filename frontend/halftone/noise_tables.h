// The pseudo-random noise of noise-table diffusion: two tables, A and B, for each plane.
#pragma once

#include "frontend/halftone/matrices.h"

namespace zoepcm::halftone {

inline constexpr int32_t kMaxNoise = 8;
inline constexpr uint32_t kNoiseLength = 32768;

// A and B side by side, each from -kMaxNoise to kMaxNoise.
using NoiseTables = std::array<std::array<int8_t, 2>, kNoiseLength>;

extern const NoiseTables kNoiseTables[kPlanes];

}  // namespace zoepcm::halftone
