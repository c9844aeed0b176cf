// The five ICC parametric curves as PostScript procedures: forward in a colour space, inverse in a
// dictionary.
#pragma once

#include "postscript/text.h"

namespace zoepcm::postscript {

struct ParametricCurve {
    unsigned type;
    float exponent;                        // of an inverse, already the reciprocal
    std::span<const float, 6> parameters;  // a to f
};

// MOX_ERR_INVALID_PROFILE for an unknown type, or an inverse that would divide by zero.
EngineError writeParametricCurve(Text& text, const ParametricCurve& curve, Direction direction);

}  // namespace zoepcm::postscript
