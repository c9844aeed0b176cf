// Parametric curves on float pixels, evaluated for each value instead of tabulated.
#include <zoepcm/lowlevel/float_operators.h>

#include "operators/parametric_curve.h"
#include "operators/pixel_loop.h"

namespace zoepcm::operators {
namespace {

// Applies a parametric curve to float channels in place, computing it for each value so that no
// precision is lost to a table. Curves flagged as inverse are refused here, before one is made.
// The operator builds its curves and code ranges at Init and then works through the pixels channel
// by channel, whereas createFloatGamma does the same to a caller's values in one call and keeps no
// state.
Result<ParametricCurve> forwardCurve(uint16_t type, float gamma, const float* params) {
    if ((type & MOX_CURVE_INVERSE) != 0) return MOX_ERR_CONFIGURATION;
    return ParametricCurve::make(type, gamma, params);
}

// The curve works on fractions of the range: with an inMax of 255, the value 127.5 enters as 0.5,
// and the result is multiplied by outMax. Nothing is rounded or limited here.
void applyToChannel(const ParametricCurve& curve, float inMax, float outMax, float* first, size_t count) {
    forEachPixel(first, count,
                 [&](float* value) { *value = static_cast<float>(curve(*value / inMax) * outMax); });
}

// Only the first `channels` curves are set by Init and used by a Run.
struct FloatCurves {
    std::array<ParametricCurve, kNarrowSlots> curves;
    unsigned channels = 0;
    float inMax = 0;
    float outMax = 0;
};

Result<Owned<FloatCurves>> buildCurves(EngineContext* context, const GammaParams& params) {
    // Two channels are refused as well as counts above four.
    if (params.channels != 1 && params.channels != 3 && params.channels != 4) return MOX_ERR_CONFIGURATION;
    if (!arePrecisionsUsable(params.inBits, params.outBits)) return MOX_ERR_CONFIGURATION;
    TRY_ASSIGN(auto state, createState<FloatCurves>(context));
    state->channels = params.channels;
    state->inMax = maxCode(params.inBits);
    state->outMax = maxCode(params.outBits);
    for (unsigned k = 0; k < params.channels; ++k) {
        // A curve that fails ends the Init, and the owned state is released with the curves made
        // so far.
        TRY_ASSIGN(state->curves[k],
                   forwardCurve(params.curveType[k], params.gamma[k], params.curveParams[k]));
    }
    return state;
}

void applyCurves(const FloatCurves& state, float* pixels, size_t count) {
    if (count == 0) return;
    for (unsigned k = 0; k < state.channels; ++k) {
        // Starts at channel k of the first pixel; the pixel loop then moves on to the same channel
        // of the next.
        applyToChannel(state.curves[k], state.inMax, state.outMax, pixels + firstSlot(state.channels) + k,
                       count);
    }
}

}  // namespace
}  // namespace zoepcm::operators

using namespace zoepcm;
using namespace zoepcm::operators;

EngineError MOX_InitFloatGamma(EngineContext* context, const GammaParams* params, void** state) {
    return initOperator(context, params, state, buildCurves);
}

EngineError MOX_FloatGamma(EngineContext* context, void* pixels, void* state, uint16_t count) {
    return runOperator<FloatCurves, float>(context, pixels, state, count, applyCurves, MOX_ERR_NO_XFORM);
}

EngineError MOX_KillFloatGamma(EngineContext* context, void* state) {
    return killOperator<FloatCurves>(context, state);
}

// Takes the top codes themselves, not precisions in bits. The curve is made before the values are
// touched, so an error leaves them unchanged.
EngineError createFloatGamma(float* values, float gamma, uint16_t inMax, uint16_t outMax, uint16_t count,
                             uint16_t type, const float* params) {
    TRY_ASSIGN(const ParametricCurve curve, forwardCurve(type, gamma, params));
    applyToChannel(curve, inMax, outMax, values, count);
    return MOX_OK;
}
