// The three CIECAM97s operators: XYZ to appearance, appearance to XYZ, and RGB to RGB through both.
#include "operators/ciecam97s.h"
#include "operators/cielab.h"

namespace zoepcm::operators::ciecam97s {
namespace {

// The ranges that the 16-bit appearance codes span. A full turn of hue is one beyond the top code.
constexpr float kTopLightness = kPercent;
// The scale of the chroma code: chroma 256 gets the top code and chroma 128 lands at half of it.
// In brightness mode the same scale carries colorfulness.
constexpr float kTopChroma = 256;
// The sum is an int, so 65536 does not wrap. Half a turn of hue gets code 32768, and a full turn
// needs no code because it is the same hue as 0.
constexpr float kHueCodes = UINT16_MAX + 1;

// The state of a single direction, with Forward or Inverse as its model. The two are different
// types, so a state has to go back to the Run and Kill of the Init that built it.
template <typename Model>
struct OneWay {
    Model model;
    // Whether the first two channels carry brightness and colorfulness instead of lightness and
    // chroma. It is fixed at Init and read for each pixel.
    bool usesBrightness;
};

template <typename Model>
Result<Owned<OneWay<Model>>> buildOneWay(EngineContext* context, const FCAMParams& params) {
    // The model comes first, so that conditions it rejects end the Init before a state is created.
    TRY_ASSIGN(Model model, Model::make(context, ViewingConditions::of(params), FirstUse::Exact));
    return createState<OneWay<Model>>(
        context, OneWay<Model>{std::move(model), params.mode == MOX_CAM_BRIGHTNESS_COLORFULNESS});
}

// The hue keeps its code in both modes, since usesBrightness affects the first two channels only.
Codes xyzToAppearance(OneWay<Forward>& state, const Codes& codes) {
    const Vector3 xyz = eachOf(codes, [](float code) { return code / kXyzCodesPerValue; });
    Correlates seen = state.model.lightnessAndChroma(xyz);
    // Brightness and colorfulness are derived from lightness and chroma, so this step has to
    // follow the model's main one.
    if (state.usesBrightness) seen = state.model.toBrightnessAndColorfulness(seen);
    return {nearestCode(seen.lightness * (UINT16_MAX / kTopLightness)),
            nearestCode(seen.chroma * (UINT16_MAX / kTopChroma)),
            nearestCode(seen.hue * (kHueCodes / kFullTurn))};
}

// Undoes xyzToAppearance step by step in reverse order, so the mode here must match the one that
// produced the codes.
Codes appearanceToXyz(OneWay<Inverse>& state, const Codes& codes) {
    // These factors are the reciprocals of those in xyzToAppearance, and the two sets have to
    // change together.
    Correlates seen = {codes[0] * (kTopLightness / UINT16_MAX), codes[1] * (kTopChroma / UINT16_MAX),
                       codes[2] * (kFullTurn / kHueCodes)};
    if (state.usesBrightness) seen = state.model.fromBrightnessAndColorfulness(seen);
    return eachOf(state.model.xyz(seen),
                  [](float value) { return nearestCode(value * kXyzCodesPerValue, kTopHighCode); });
}

struct Adaptation {
    Forward source;
    Inverse destination;
    RgbCoding coding;
    bool keepsBrightness;

    // Describes the color as seen under the source conditions, then finds the XYZ that looks the
    // same under the destination's.
    Vector3 adapt(const Vector3& xyz) {
        Correlates seen = source.lightnessAndChroma(xyz);
        if (keepsBrightness) {
            // Each model converts with its own viewing conditions. The absolute brightness and
            // colorfulness are thus what survives, while lightness and chroma may change.
            seen = destination.fromBrightnessAndColorfulness(source.toBrightnessAndColorfulness(seen));
        } else {
            // Without this limit, a color lighter than the source white would ask the destination
            // for a lightness above its scale. Chroma and hue pass unchanged.
            seen.lightness = limited(seen.lightness, 0.0F, kTopLightness);
        }
        return destination.xyz(seen);
    }
};

Result<Owned<Adaptation>> buildAdaptation(EngineContext* context, const CAMParams& params) {
    TRY_ASSIGN(Forward source, Forward::make(context, ViewingConditions::source(params), FirstUse::Stored));
    TRY_ASSIGN(Inverse destination,
               Inverse::make(context, ViewingConditions::destination(params), FirstUse::Stored));
    TRY_ASSIGN(const RgbCoding coding, RgbCoding::make(params));
    // The initializers follow the order of the fields, and both models are moved into the state.
    return createState<Adaptation>(context, Adaptation{std::move(source), std::move(destination), coding,
                                                       params.mode == MOX_CAM_BRIGHTNESS_COLORFULNESS});
}

// The coding handles the RGB side, so the callback takes XYZ and returns XYZ.
void adaptAll(Adaptation& state, uint16_t* pixels, size_t count) {
    state.coding.convert(pixels, count, [&](const Vector3& xyz) { return state.adapt(xyz); });
}

}  // namespace
}  // namespace zoepcm::operators::ciecam97s

using namespace zoepcm;
using namespace zoepcm::operators;
using namespace zoepcm::operators::ciecam97s;

EngineError MOX_InitFCAM(EngineContext* context, const FCAMParams* params, void** state) {
    return initOperatorOrKeep(context, params, state, buildOneWay<Forward>);
}

EngineError MOX_FCAM(EngineContext* context, void* pixels, void* state, uint16_t count) {
    return runOnTriples<OneWay<Forward>, xyzToAppearance>(context, pixels, state, count);
}

EngineError MOX_KillFCAM(EngineContext* context, void* state) {
    return killOperator<OneWay<Forward>>(context, state, MOX_ERR_MISSING_ARGUMENT);
}

EngineError MOX_InitICAM(EngineContext* context, const FCAMParams* params, void** state) {
    return initOperatorOrKeep(context, params, state, buildOneWay<Inverse>);
}

EngineError MOX_ICAM(EngineContext* context, void* pixels, void* state, uint16_t count) {
    return runOnTriples<OneWay<Inverse>, appearanceToXyz>(context, pixels, state, count);
}

EngineError MOX_KillICAM(EngineContext* context, void* state) {
    return killOperator<OneWay<Inverse>>(context, state, MOX_ERR_MISSING_ARGUMENT);
}

EngineError MOX_InitCAM(EngineContext* context, const CAMParams* params, void** state) {
    return initOperatorOrKeep(context, params, state, buildAdaptation);
}

EngineError MOX_CAM(EngineContext* context, void* pixels, void* state, uint16_t count) {
    return runOperator<Adaptation>(context, pixels, state, count, adaptAll);
}

EngineError MOX_KillCAM(EngineContext* context, void* state) {
    return killOperator<Adaptation>(context, state, MOX_ERR_MISSING_ARGUMENT);
}
