// Adaptation through the CIECAM02 colour appearance model (CIE 159:2004): forward under the source's viewing
// conditions, inverse under the destination's. Bare numbers are the standard's own.
#include "operators/appearance.h"

namespace zoepcm::operators {
namespace {

// Converts each colour from XYZ to lightness, chroma and hue as seen by one Model, then back to
// XYZ through another. Model::make folds the viewing conditions into constants and refuses
// conditions that give unusable ones; after that a Model is read but not written. Adaptation joins
// a source and a destination Model, and its adapt is what RgbCoding calls back with XYZ values.
// When brightness is to be kept, the correlates pass through brightness and colorfulness between
// the two models, since those scales depend on each model's own white and luminance.
constexpr Matrix3 kXyzToCat02 = {{0.7328F, 0.4296F, -0.1624F,  //
                                  -0.7036F, 1.6975F, 0.0061F,  //
                                  0.0030F, 0.0136F, 0.9834F}};
constexpr Matrix3 kCat02ToXyz = {{1.096124F, -0.278869F, 0.182745F,  //
                                  0.454369F, 0.473533F, 0.072098F,   //
                                  -0.009628F, -0.005698F, 1.015326F}};
constexpr Matrix3 kCat02ToHunt = {{0.740979F, 0.218025F, 0.041005F,  //
                                   0.285353F, 0.624201F, 0.090445F,  //
                                   -0.009628F, -0.005698F, 1.01533F}};
constexpr Matrix3 kHuntToCat02 = {{1.55915F, -0.544723F, -0.014445F,  //
                                   -0.714327F, 1.85031F, -0.135976F,  //
                                   0.010775F, 0.005218F, 0.984006F}};

struct Surround {
    float f;   // the highest degree of adaptation
    float c;   // impact of the surround
    float nc;  // chromatic induction
};

constexpr Surround kAverage = {1.0F, 0.69F, 1.0F};
constexpr Surround kDim = {0.9F, 0.59F, 0.95F};  // the standard's table has 0.9 for Nc
constexpr Surround kDark = {0.8F, 0.525F, 0.8F};
// Indexed by conditions.surround, which make checks against the size first. The first two
// conditions share a row, and so do the last two.
constexpr Surround kSurrounds[] = {kAverage, kAverage, kDim, kDark, kDark};

constexpr float kCompressionExponent = 0.42F;
constexpr float kChromaExponent = 0.9F;
// Zero cones compress to 0.1 each, and 2 * 0.1 + 0.1 + 0.1 / 20 = 0.305, so subtracting this gives
// black an achromatic response of 0.
constexpr float kAchromaticNoise = 0.305F;

// The model under one set of viewing conditions. Members have their published names where there is one.
class Model {
public:
    static Result<Model> make(const ViewingConditions& conditions);

    Correlates lightnessAndChroma(const Vector3& xyz) const;
    Vector3 xyz(const Correlates& correlates) const;

    Correlates toBrightnessAndColorfulness(const Correlates& correlates) const {
        // This is 4 * (aw_ + 4), the same factor that fromBrightnessAndColorfulness splits between
        // its root and its 6.25.
        const float scale = (4 * aw_ + 16) * colorfulnessScale_ / c_;
        return {std::sqrt(correlates.lightness / kPercent) * scale, correlates.chroma * colorfulnessScale_,
                correlates.hue};
    }

    Correlates fromBrightnessAndColorfulness(const Correlates& correlates) const {
        // The root is four times the square root of lightness / 100, hence 6.25 = 100 / 16 below.
        // A lightness of 64 has the root 3.2, and 6.25 * 10.24 is 64 again.
        const float root = correlates.lightness * (c_ / ((4 + aw_) * colorfulnessScale_));
        return {6.25F * (root * root), correlates.chroma * (1 / colorfulnessScale_), correlates.hue};
    }

private:
    Vector3 compress(const Vector3& cones) const;
    Vector3 expand(const Vector3& responses) const;
    float achromaticResponse(const Vector3& responses) const;
    Vector3 responses(const Correlates& correlates) const;

    float fl_ = 0;   // luminance-level adaptation
    float nbb_ = 0;  // background induction
    float c_ = 0;    // impact of the surround
    float cz_ = 0;   // the exponent of lightness
    float aw_ = 0;   // the white's achromatic response
    float saturationScale_ = 0;
    float chromaScale_ = 0;
    float colorfulnessScale_ = 0;
    Matrix3 xyzToCones_ = {};  // with the adaptation folded in
    Matrix3 conesToXyz_ = {};
};

Result<Model> Model::make(const ViewingConditions& conditions) {
    if (conditions.surround >= std::size(kSurrounds)) return MOX_ERR_NOT_SUPPORTED;
    const Surround& surround = kSurrounds[conditions.surround];
    const Vector3 white =
        conditions.mixWhites(kXyzToCat02 * conditions.white, kXyzToCat02 * conditions.otherWhite);
    const float la = conditions.adaptingLuminance;
    const double k4 = std::pow(double{1 / (5 * la + 1)}, 4);
    // The background relative to the white: 20 against a white of 100 gives 0.2. A zero on either
    // side makes a constant infinite or NaN, which the check at the end catches.
    const float n = conditions.background / conditions.white[1];
    // Adaptation grows with luminance towards surround.f. At la = 50 the exponent is -1, so an
    // average surround gives 1 - 0.368 / 3.6, or about 0.90.
    const auto degree = static_cast<float>(surround.f * (1 - std::exp(double{(-la - 42) / 92}) / 3.6));

    Model self;
    self.fl_ = static_cast<float>(k4 * la + 0.1 * (1 - k4) * (1 - k4) * std::pow(5.0 * la, 1.0 / 3));
    self.nbb_ = 0.725F * power(1 / n, 0.2F);
    self.c_ = surround.c;
    self.cz_ = surround.c * (1.48F + std::sqrt(n));
    self.saturationScale_ = surround.nc * (50000.0F / 13) * self.nbb_;
    self.chromaScale_ = power(1.64F - power(0.29F, n), 0.73F);
    self.colorfulnessScale_ = power(self.fl_, 0.25);

    // At degree 1 a gain takes the white's cone all the way to the white's Y; at degree 0 it is 1
    // and changes nothing.
    const Vector3 gains =
        eachOf(white, [&](float cone) { return conditions.white[1] / cone * degree + 1 - degree; });
    const Matrix3 adapt = Matrix3::diagonal(gains);
    const Matrix3 unadapt = Matrix3::diagonal(eachOf(gains, [](float gain) { return 1 / gain; }));
    // Products apply from right to left: XYZ to CAT02, the gains there, then on to the Hunt cones.
    // The matrix below undoes the same steps in reverse order.
    self.xyzToCones_ = kCat02ToHunt * adapt * kXyzToCat02;
    self.conesToXyz_ = kCat02ToXyz * unadapt * kHuntToCat02;
    // Has to come after fl_ and nbb_ are set, because compress reads the one and
    // achromaticResponse the other.
    self.aw_ = self.achromaticResponse(self.compress(kCat02ToHunt * (adapt * white)));
    // A constant that is not finite shows in one of these.
    if (!allFinite(self.aw_, 1 / self.aw_, self.cz_, 1 / self.fl_, unadapt.at(0, 0), unadapt.at(1, 1),
                   unadapt.at(2, 2))) {
        return MOX_ERR_CONFIGURATION;
    }
    return self;
}

Vector3 Model::compress(const Vector3& cones) const {
    return eachOf(cones, [&](float cone) {
        // The magnitude is compressed and the sign put back afterwards, since a negative base with
        // a fractional exponent has no real power.
        const float powered = power(fl_ * std::fabs(cone) / kPercent, kCompressionExponent);
        return std::copysign(400 * powered / (powered + 27.13F), cone) + 0.1F;
    });
}

Vector3 Model::expand(const Vector3& responses) const {
    return eachOf(responses, [&](float response) {
        // The curve approaches 400 without reaching it, so its inverse divides by 400 - |signal|.
        // With the response capped at 400, the signal is at most 399.9 and the divisor stays at
        // 0.1 or more on that side.
        const double signal = std::min(response, 400.0F) - 0.1;
        const double powered = 27.13 * std::fabs(signal) / (400 - std::fabs(signal));
        const double level = std::pow(powered, double{1 / kCompressionExponent});
        return static_cast<float>(std::copysign(kPercent * (1 / fl_) * level, signal));
    });
}

float Model::achromaticResponse(const Vector3& responses) const {
    return (2 * responses[0] + responses[1] + responses[2] / 20 - kAchromaticNoise) * nbb_;
}

// Takes radians, while Correlates carry the hue in degrees, so both callers convert. The result
// lies between 0.7 and 1.2.
float eccentricity(double radians) {
    return static_cast<float>((std::cos(radians + 2) + 3.8) / 4);
}

Correlates Model::lightnessAndChroma(const Vector3& xyz) const {
    const Vector3 responses = compress(xyzToCones_ * xyz);
    const auto [red, green, blue] = responses;
    const float a = red + (-12 * green + blue) / 11;
    const float b = (red + green - 2 * blue) / 9;
    const float hue = hueAngle(a, b);
    // The absolute value keeps the base from being negative, for which the fractional exponent
    // would give NaN. The white itself comes out at 100.
    const float lightness = kPercent * power(std::fabs(achromaticResponse(responses)) * (1 / aw_), cz_);
    const float total = red + green + 1.05F * blue;
    // No real colour has such responses, and the model has no chroma for them.
    if (total <= 0) return {lightness, 0, hue};
    const float t =
        std::sqrt(a * a + b * b) * saturationScale_ * eccentricity(hue * kRadiansPerDegree) / total;
    return {lightness, power(t, kChromaExponent) * std::sqrt(lightness / kPercent) * chromaScale_, hue};
}

Vector3 Model::responses(const Correlates& correlates) const {
    const float lightness = correlates.lightness / kPercent;
    // Undoes achromaticResponse step by step: the division by nbb_ comes first, and then the noise
    // is added back.
    const float achromatic = power(lightness, 1 / cz_) * aw_ * (1 / nbb_) + kAchromaticNoise;
    if (lightness == 0) return responsesFrom(achromatic, 0, 0);  // black has no chroma to recover
    const float t = power(correlates.chroma / (std::sqrt(lightness) * chromaScale_), 1 / kChromaExponent);
    if (t == 0) return responsesFrom(achromatic, 0, 0);

    // The angle is rounded to single precision before the double-precision sine and cosine, so
    // widening this product would change results.
    const double radians = static_cast<float>(correlates.hue * kRadiansPerDegree);
    const double sine = std::sin(radians);
    const double cosine = std::cos(radians);
    // Solves the forward formula for t. Its divisor, red + green + 1.05 * blue, equals achromatic
    // - kAWeight * a - kBWeight * b, so the length of (a, b) is achromatic / divisor. A zero t has
    // to be gone by now, as it divides here.
    const double divisor = saturationScale_ * eccentricity(radians) / t + kAWeight * cosine + kBWeight * sine;
    // The larger opponent signal is found first, and the other follows from it once it is rounded.
    if (std::fabs(sine) >= std::fabs(cosine)) {
        // Here |sine| is at least about 0.707, so the division by it below cannot blow up. At 90
        // degrees, b takes the whole signal and a is almost 0.
        const auto b = static_cast<float>(achromatic * sine / divisor);
        return responsesFrom(achromatic, static_cast<float>(b * cosine / sine), b);
    }
    const auto a = static_cast<float>(achromatic * cosine / divisor);
    return responsesFrom(achromatic, a, static_cast<float>(a * sine / cosine));
}

Vector3 Model::xyz(const Correlates& correlates) const {
    return conesToXyz_ * expand(responses(correlates));
}

struct Adaptation {
    Model source;
    Model destination;
    RgbCoding coding;
    bool keepsBrightness;

    Vector3 adapt(const Vector3& xyz) const {
        Correlates seen = source.lightnessAndChroma(xyz);
        if (keepsBrightness) {
            // The source's scales go in and the destination's come out, so lightness and chroma
            // change wherever the two models differ.
            seen = destination.fromBrightnessAndColorfulness(source.toBrightnessAndColorfulness(seen));
        }
        return destination.xyz(seen);
    }
};

Result<Owned<Adaptation>> buildAdaptation(EngineContext* context, const CAMParams& params) {
    TRY_ASSIGN(const Model source, Model::make(ViewingConditions::source(params)));
    TRY_ASSIGN(const Model destination, Model::make(ViewingConditions::destination(params)));
    TRY_ASSIGN(const RgbCoding coding, RgbCoding::make(params));
    return createState<Adaptation>(
        context, Adaptation{source, destination, coding, params.mode == MOX_CAM_BRIGHTNESS_COLORFULNESS});
}

void adaptAll(const Adaptation& state, uint16_t* pixels, size_t count) {
    state.coding.convert(pixels, count, [&](const Vector3& xyz) { return state.adapt(xyz); });
}

}  // namespace
}  // namespace zoepcm::operators

using namespace zoepcm;
using namespace zoepcm::operators;

EngineError MOX_InitCAM02(EngineContext* context, const CAMParams* params, void** state) {
    return initOperatorOrKeep(context, params, state, buildAdaptation);
}

EngineError MOX_CAM02(EngineContext* context, void* pixels, void* state, uint16_t count) {
    return runOperator<Adaptation>(context, pixels, state, count, adaptAll);
}

EngineError MOX_KillCAM02(EngineContext* context, void* state) {
    return killOperator<Adaptation>(context, state, MOX_ERR_MISSING_ARGUMENT);
}
