// Between Lab and XYZ on float pixels, in single precision throughout.
#include <zoepcm/lowlevel/float_operators.h>

#include "operators/cielab.h"

namespace zoepcm::operators {
namespace {

using White = Triple<float>;
using Coding = LabCoding<kNormalBits>;

// The white is all the state there is, and both directions share it. The check matters because
// both conversions divide by its components.
Result<Owned<White>> keepWhite(EngineContext* context, const LabHQParams& params) {
    if (!isUsableWhite(params.white)) return MOX_ERR_CONFIGURATION;
    return createState<White>(context, std::to_array(params.white));
}

// The braces make the constants floats at compile time, which keeps the line in single precision.
float cieFunction(float ratio) {
    return ratio > kLinearLimit ? power(ratio, 1.0 / 3) : float{kLinearSlope} * ratio + float{kLinearOffset};
}

float inverseCieFunction(float f) {
    // The cube root of kLinearLimit, where cieFunction changes from the line to the curve.
    constexpr float kLastLinearF = 0.206893F;
    // An f below kLinearOffset would give a negative ratio, so it becomes 0.
    return f > kLastLinearF ? f * f * f : std::max((f - float{kLinearOffset}) / float{kLinearSlope}, 0.0F);
}

// Finds Y from the lightness alone, then X and Z from Y and the two opponent channels.
Triple<float> labToXyz(const White& white, const Triple<float>& lab) {
    // Code 255 stands for a lightness of kWhiteValue.
    const float lightness = lab[0] * float{kWhiteValue} / kTopNormalCode;
    const float root = (lightness + float{kLightnessOffset}) / float{kLightnessScale};
    const float y = lightness > kLinearLightnessLimit ? white[1] * (root * root * root)
                                                      : white[1] * lightness / float{kLinearLightnessSlope};
    // Taken from Y, not from `root`, which is not valid on the linear part near black.
    const float fy = cieFunction(y / white[1]);
    // At the neutral code 128 the a* term vanishes, so X has the same share of its white as Y.
    const float x = white[0] * inverseCieFunction((lab[1] - Coding::kNeutral) / float{kAScale} + fy);
    const float z = white[2] * inverseCieFunction(fy - (lab[2] - Coding::kNeutral) / float{kBScale});
    return {x * kXyzCodesPerValue, y * kXyzCodesPerValue, z * kXyzCodesPerValue};
}

// The reverse of labToXyz, with the same white expected.
Triple<float> xyzToLab(const White& white, const Triple<float>& xyz) {
    // Removes the code scale and relates the value to the white, so the white itself gives 1 on
    // each axis.
    const auto ratio = [&](unsigned axis) { return xyz[axis] / kXyzCodesPerValue / white[axis]; };
    // Limits to -128 to 127 before the shift, so the codes stay within 0 to 255: a value of 200
    // becomes 127 and then 255.
    const auto opponentCode = [](float value) {
        return limited<float>(value, -Coding::kNeutral, Coding::kNeutral - 1) + Coding::kNeutral;
    };
    const float y = ratio(1);
    const float fy = cieFunction(y);
    const float lightness = y > kLinearLimit ? float{kLightnessScale} * fy - float{kLightnessOffset}
                                             : float{kLinearLightnessSlope} * y;
    // Only the two opponent channels are limited; the lightness is passed on as computed.
    return {lightness * float{Coding::kCodesPerLightness},
            opponentCode(float{kAScale} * (cieFunction(ratio(0)) - fy)),
            opponentCode(float{kBScale} * (fy - cieFunction(ratio(2))))};
}

}  // namespace
}  // namespace zoepcm::operators

using namespace zoepcm;
using namespace zoepcm::operators;

EngineError MOX_InitFloatLab2XYZ(EngineContext* context, const LabHQParams* params, void** state) {
    return initOperator(context, params, state, keepWhite);
}

EngineError MOX_FloatLab2XYZ(EngineContext* context, void* pixels, void* state, uint16_t count) {
    return runOnTriples<White, labToXyz, float>(context, pixels, state, count, MOX_ERR_NO_XFORM);
}

EngineError MOX_KillFloatLab2XYZ(EngineContext* context, void* state) {
    return killOperator<White>(context, state);
}

EngineError MOX_InitFloatXYZ2Lab(EngineContext* context, const LabHQParams* params, void** state) {
    return initOperator(context, params, state, keepWhite);
}

EngineError MOX_FloatXYZ2Lab(EngineContext* context, void* pixels, void* state, uint16_t count) {
    return runOnTriples<White, xyzToLab, float>(context, pixels, state, count, MOX_ERR_NO_XFORM);
}

EngineError MOX_KillFloatXYZ2Lab(EngineContext* context, void* state) {
    return killOperator<White>(context, state);
}
