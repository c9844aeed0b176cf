// What the tags of an RGB profile say, read back from its bytes and evaluated in floating point, with
// tetrahedral interpolation. A test can then tell the error of a form from the error of the engine.
#pragma once

#include "tests/engine/build/transforms/transform.h"

namespace zoepcm::test {

// Between device values from 0 to 1 and XYZ on the scale Y = 1.
struct TagModel {
    Conversion toXyz;
    Conversion fromXyz;
};

// For matrix and curves, lut8, lut16, lutAtoB and lutBtoA profiles of three channels; relative intent.
TagModel tagModel(const Bytes& profile);

}  // namespace zoepcm::test
