// Evaluating parametric curves, and sampling them into tables.
#include "operators/parametric_curve.h"

#include "operators/arithmetic.h"

namespace zoepcm::operators {

// Evaluates the ICC parametric curves and samples them into tables. make checks the type and
// copies the parameters, operator() chooses the branch for the type and leaves the power to
// raised, and both tabulate overloads call operator() once for each entry. createGammaLut and
// computeGammaLut chain make and tabulate for callers with plain arrays, and an unknown type
// returns before the table is written.
Result<ParametricCurve> ParametricCurve::make(uint16_t type, float gamma, const float* params) {
    const unsigned shape = type & ~MOX_CURVE_INVERSE;
    if (shape > MOX_CURVE_SRGB_OFFSET) return MOX_ERR_CONFIGURATION;
    ParametricCurve curve;
    curve.gamma_ = gamma;
    // The inverse bit is dropped here: type_ stays MOX_CURVE_GAMMA, so a plain gamma raises x to
    // the given gamma in either direction.
    if (shape == MOX_CURVE_GAMMA) return curve;
    curve.type_ = type;
    curve.a_ = params[0];
    curve.b_ = params[1];
    curve.c_ = params[2];
    curve.d_ = params[3];
    curve.e_ = params[4];
    curve.f_ = params[5];
    return curve;
}

// A negative base has no real power, and rounding alone can produce one at a threshold.
double ParametricCurve::raised(double base) const {
    base = std::max(base, 0.0);
    return gamma_ == 1 ? base : std::pow(base, double{gamma_});
}

double ParametricCurve::operator()(float x) const {
    const double wide = x;
    const auto forward = [&] { return raised(a_ * wide + b_); };
    // gamma_ is applied as it is, so an inverse curve has to be made with the reciprocal of the
    // forward exponent, while the other parameters keep their forward values.
    const auto inverse = [&](float lift) { return (raised(wide - lift) - b_) / a_; };
    switch (type_) {
    case MOX_CURVE_CIE122: return x >= -b_ / a_ ? forward() : 0;
    case MOX_CURVE_IEC61966_3: return x >= -b_ / a_ ? forward() + c_ : c_;
    case MOX_CURVE_SRGB: return x >= d_ ? forward() : c_ * wide;
    case MOX_CURVE_SRGB_OFFSET: return x >= d_ ? forward() + e_ : c_ * wide + f_;
    case MOX_CURVE_INVERSE | MOX_CURVE_CIE122: return inverse(0);
    case MOX_CURVE_INVERSE | MOX_CURVE_IEC61966_3: return x >= c_ ? inverse(c_) : 0;
    // The threshold is the forward curve's linear value at d_. With the sRGB constants it is
    // 0.04045 / 12.92, about 0.0031, so 0.002 takes the linear branch and gives 0.0258.
    case MOX_CURVE_INVERSE | MOX_CURVE_SRGB: return x >= c_ * d_ ? inverse(0) : wide / c_;
    case MOX_CURVE_INVERSE | MOX_CURVE_SRGB_OFFSET: return x >= c_ * d_ + f_ ? inverse(e_) : (wide - f_) / c_;
    default: return raised(wide);
    }
}

void ParametricCurve::tabulate(std::span<uint16_t> table, float inMax, float outMax) const {
    const auto top = truncated<uint16_t>(outMax);
    for (size_t i = 0; i < table.size(); ++i) {
        table[i] = nearestCode((*this)(static_cast<float>(i) / inMax) * outMax, top);
    }
}

void ParametricCurve::tabulate(std::span<float> table, float inMax, float outMax) const {
    for (size_t i = 0; i < table.size(); ++i) {
        const double value = (*this)(static_cast<float>(i) / inMax) * outMax;
        table[i] = static_cast<float>(limited<double>(value, 0, outMax));
    }
    // Black stays black in front of a matrix, even where the curve lifts it.
    if (!table.empty()) table[0] = 0;
}

}  // namespace zoepcm::operators

using namespace zoepcm::operators;

EngineError createGammaLut(uint16_t* table, float gamma, float inMax, float outMax, int32_t entries,
                           uint16_t type, const float* params) {
    TRY_ASSIGN(const ParametricCurve curve, ParametricCurve::make(type, gamma, params));
    // A negative count becomes an empty span, which writes nothing and still succeeds.
    curve.tabulate(std::span(table, std::max(entries, 0)), inMax, outMax);
    return MOX_OK;
}

EngineError computeGammaLut(float* table, float gamma, int32_t scale1, int32_t inMax, int32_t scale2,
                            int32_t count, uint16_t type, const float* params) {
    TRY_ASSIGN(const ParametricCurve curve, ParametricCurve::make(type, gamma, params));
    // The scales are multiplied in 64 bits because a product such as 65535 * 65536 overflows 32.
    curve.tabulate(std::span(table, std::max(count, 0)), static_cast<float>(inMax),
                   static_cast<float>(int64_t{scale1} * scale2));
    return MOX_OK;
}
