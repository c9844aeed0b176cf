// The tone context: the loaded table set, the settings, and what the pixel loop needs of both.
#pragma once

#include <zoepcm/lowlevel/tone_tables.h>
#include <zoepcm/tone.h>

#include <array>

namespace zoepcm::tone {

inline constexpr int kGridSide = 2 * TNL_MAX_STEP + 1;
inline constexpr int kGridCenter = TNL_MAP_SIZE / 2;
inline constexpr int kChannelSums = 3 * 255 + 1;
inline constexpr int kPullBits = 16;

using Curve = std::array<uint8_t, 256>;

// The colour balance of all pixels with one sum R + G + B: R becomes (R * keep + red) >> kPullBits, and G
// likewise. B takes what is left of the sum.
struct Pull {
    uint32_t keep;
    uint32_t red;
    uint32_t green;
};

}  // namespace zoepcm::tone

struct TnlContext {
    uint32_t callerWord;
    uint16_t gridCenter;
    uint16_t gridSide;
    uint16_t stepDivisor;  // 0 until a table set is loaded
    uint8_t unused[194];

    std::array<float, TNL_MAP_SIZE> redMap, greenMap, strengthMap;
    std::array<int32_t, TNL_WEIGHT_COUNT> lightnessWeights;
    zoepcm::tone::Curve lightnessCurve, contrastCurve, rgbCurve, grayCurve;
    zoepcm::tone::Curve lighter, darker, moreContrast, lessContrast;

    int32_t redShare, greenShare;  // in 1024ths of the sum
    int32_t strength;              // in 256ths
    uint32_t printerId;

    // Worked out whenever a setting changes. A pulled channel can be as large as the whole sum, so the curve
    // goes on beyond 255 and the pixel loop need not clamp.
    std::array<zoepcm::tone::Pull, zoepcm::tone::kChannelSums> pulls;
    std::array<uint8_t, zoepcm::tone::kChannelSums> clampedCurve;
};
