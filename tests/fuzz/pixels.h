// Runs chosen pixels through a transform, in buffers that hold not one byte more than their records describe.
#pragma once

#include <zoepcm/match.h>

#include "tests/fuzz/choices.h"

namespace zoepcm::test {

XformFlags chooseFlags(Choices& choose);

// Each matches or checks, as the transform's kind asks.
void runColors(Choices& choose, EngineContext* context, Xform* xform);
void runPixmap(Choices& choose, EngineContext* context, Xform* xform);

}  // namespace zoepcm::test
