// What the tags of a profile say, read back from its bytes and evaluated in floating point, with tetrahedral
// interpolation. A test can then tell the error of a form from the error of the engine.
#pragma once

#include "tests/engine/transform_builder/transforms/transform.h"

namespace zoepcm::test {

// Between device values from 0 to 1 and XYZ on the scale Y = 1.
struct TagModel {
    Conversion toXyz;
    Conversion fromXyz;
};

// For matrix and curves, lut8, lut16, lutAtoB and lutBtoA profiles of three channels; relative intent.
TagModel tagModel(const Bytes& profile);

// A 'curv' or 'para' tag, from 0..1 to 0..1.
Curve toneCurveOf(const Bytes& tag);

}  // namespace zoepcm::test
