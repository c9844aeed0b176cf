// The ICC parametric curves and their inverses.
#pragma once

#include <zoepcm/lowlevel/curves.h>

#include <span>

#include "engine/core/result.h"

namespace zoepcm::operators {

class ParametricCurve {
public:
    // The identity.
    ParametricCurve() = default;

    // MOX_ERR_CONFIGURATION for an unknown type. A plain gamma reads no parameters.
    static Result<ParametricCurve> make(uint16_t type, float gamma, const float* params);

    // The value at x. Both nominally run from 0 to 1, but odd parameters can give anything, even NaN.
    double operator()(float x) const;

    // table[i] := the value at i / inMax on the scale 0 to outMax, as a code or unrounded.
    void tabulate(std::span<uint16_t> table, float inMax, float outMax) const;
    void tabulate(std::span<float> table, float inMax, float outMax) const;

    bool operator==(const ParametricCurve&) const = default;

private:
    double raised(double base) const;

    uint16_t type_ = MOX_CURVE_GAMMA;
    float gamma_ = 1;
    float a_ = 0, b_ = 0, c_ = 0, d_ = 0, e_ = 0, f_ = 0;
};

}  // namespace zoepcm::operators
