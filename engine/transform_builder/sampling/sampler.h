// Runs the nodes of a regular grid through a transform.
#pragma once

#include <zoepcm/lowlevel/xform.h>

#include "engine/core/memory.h"
#include "engine/core/result.h"

namespace zoepcm {

// The codes that one input takes: `count` of them, `step` apart, and none above `largest`.
struct SampleAxis {
    uint32_t start;
    uint32_t step;
    uint32_t count;
    uint32_t largest;
};

SampleAxis nodeAxis(uint32_t points, unsigned bits);
SampleAxis centerAxis(uint32_t cells, unsigned bits);

// The points on each axis, as tabled in <zoepcm/lowlevel/sampling.h>. A draft passes false for `threeInputs`,
// and so has the 33 points of a one-input grid.
uint16_t samplePoints(unsigned inputs, bool threeInputs, XformFlags flags);

// The table starts with the outputs of every node, as unscaled codes, and may be longer. The transform is
// left marked as composing. Sample is uint8_t or uint16_t.
template <typename Sample>
Result<Block<Sample>> sampleGrid(EngineContext* context, Xform& xform, const SampleAxis& axis);

}  // namespace zoepcm
