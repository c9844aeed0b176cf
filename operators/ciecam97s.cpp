// The formulas of CIECAM97s, in single precision. Bare numbers are the standard's own.
#include "operators/ciecam97s.h"

#include "engine/core/cones.h"

namespace zoepcm::operators::ciecam97s {
namespace {

// Derives the model's constants from viewing conditions, then runs colours forward to lightness,
// chroma and hue or back to XYZ. Both directions start from deriveConstants and add what they
// need: Forward the white's response and brightness, Inverse mostly reciprocals. Forward::compress
// and Inverse::expand go through lookup tables that start at zero and fill on demand, so the order
// in which colours arrive affects the results. The other steps are plain arithmetic on the
// constants.
constexpr Matrix3 kXyzToBradford = {kBradfordCones.fromXyz};
constexpr Matrix3 kBradfordToHunt = {{0.683158576F, 0.296693683F, 0.0201187339F,  //
                                      0.284366876F, 0.649136007F, 0.0665201023F,  //
                                      -0.0085F, 0.0400F, 0.9685F}};
// Neither way back is an exact inverse, and results depend on these very values.
constexpr Matrix3 kBradfordToXyz = {kBradfordCones.toXyz};
constexpr Matrix3 kHuntToBradford = {{1.80865443F, -0.827848256F, 0.0193206891F,  //
                                      -0.797323525F, 1.91226029F, -0.114765383F,  //
                                      0.0488932803F, -0.0863540396F, 1.03745389F}};
constexpr Vector3 kBradfordToLuminance = {0.43231F, 0.51836F, 0.04929F};

struct Surround {
    float f;    // the highest degree of adaptation
    float c;    // impact of the surround
    float fll;  // lightness contrast
    float nc;   // chromatic induction
};

// Indexed by conditions.surround, which deriveConstants checks first. An fll of 0 in the first row
// makes cz equal to c, whatever the background.
constexpr Surround kSurrounds[] = {
    {1.0F, 0.69F, 0, 1.0F},   // average, large samples
    {1.0F, 0.69F, 1, 1.0F},   // average
    {0.9F, 0.59F, 1, 1.1F},   // dim
    {0.9F, 0.525F, 1, 0.8F},  // dark
    {0.9F, 0.41F, 1, 0.8F},   // cut-sheet transparencies
};

constexpr float kCompressionExponent = 0.73F;
constexpr float kSaturationExponent = 0.69F;
constexpr float kBrightnessExponent = 0.67F;
constexpr float kAchromaticNoise = 2.05F;

// The Bradford cones of a colour scaled to Y = 1.
Vector3 relativeCones(const Vector3& xyz) {
    // Black has no ratio to its own Y. Zeros stand in, and the luminance that adaptedCones
    // multiplies by is 0 as well.
    if (xyz[1] == 0) return {};
    return kXyzToBradford * Vector3{xyz[0] / xyz[1], 1, xyz[2] / xyz[1]};
}

// Keeps the sign outside the power, because a negative base with a fractional exponent gives NaN.
// For example, -4 to the power 0.5 becomes -2.
float signedPower(float base, float exponent) {
    return std::copysign(power(std::fabs(base), exponent), base);
}

// Takes cones relative to Y = 1 and returns them scaled by luminance. The blue cone must be raised
// to p before luminance comes in, as the power is not linear; Inverse::unadapt has to work around
// just this.
Vector3 adaptedCones(const Constants& model, const Vector3& relative, float luminance) {
    return kBradfordToHunt * Vector3{model.adaptation[0] * relative[0] * luminance,
                                     model.adaptation[1] * relative[1] * luminance,
                                     model.adaptation[2] * signedPower(relative[2], model.p) * luminance};
}

Result<Constants> deriveConstants(const ViewingConditions& conditions) {
    if (conditions.surround >= std::size(kSurrounds)) return MOX_ERR_NOT_SUPPORTED;
    const Surround& surround = kSurrounds[conditions.surround];
    const Vector3 white =
        conditions.mixWhites(relativeCones(conditions.white), relativeCones(conditions.otherWhite));
    const float la = conditions.adaptingLuminance;
    // At la = 0 the divisor is 1 and the degree 0, so there is no adaptation. As la grows, the
    // degree rises towards surround.f.
    const float degree = surround.f - surround.f / (1 + 2 * power(la, 0.25) + la * la * (1.0F / 300));
    const float k4 = power(1 / (5 * la + 1), 4);
    const float n = conditions.background / conditions.white[1];

    Constants model = {};
    model.fl = k4 * la + 0.1F * power(1 - k4, 2) * power(5 * la, 1.0F / 3);
    model.p = power(white[2], 0.0834F);
    model.nbb = 0.725F * power(1 / n, 0.2F);
    model.c = surround.c;
    model.cz = surround.c * (1 + surround.fll * std::sqrt(n));
    model.saturationScale = surround.nc * (50000.0F / 13) * model.nbb;
    model.chromaScale = 2.44F * (1.64F - power(0.29F, n));
    model.chromaExponent = 0.67F * n;
    model.colorfulnessScale = power(model.fl, 0.15F);
    // The blue white is raised to p here as well, to match adaptedCones. At degree 1 the gains
    // bring all three cones of the white to 1.
    model.adaptation = eachOf(Vector3{white[0], white[1], power(white[2], model.p)},
                              [&](float cone) { return degree / cone + 1 - degree; });
    // Reads p and adaptation from the model, so both must be set before this.
    model.whiteCones = adaptedCones(model, white, conditions.white[1]);
    // A constant that is not finite shows in one of these.
    if (!allFinite(model.fl, model.cz, model.saturationScale, model.whiteCones[0], model.whiteCones[1],
                   model.whiteCones[2])) {
        return MOX_ERR_CONFIGURATION;
    }
    return model;
}

// The response of a cone, from its level already raised to kCompressionExponent.
template <typename Real>
Real compressed(Real powered) {
    // Maps 0 to 1, and 2 to 40 * 2 / 4 + 1 = 21. The curve levels off towards 41.
    return 40 * powered / (powered + 2) + 1;
}

float achromaticResponse(const Constants& model, const Vector3& responses) {
    // Black has responses of 1, and 2 + 1 + 0.05 - 2.05 = 1, so its result is nbb and not 0. Its
    // lightness is therefore above 0 too.
    return (2 * responses[0] + responses[1] + 0.05F * responses[2] - kAchromaticNoise) * model.nbb;
}

// The white's brightness Q, before it is divided by the surround's c.
float whiteBrightness(float aw) {
    return 1.24F * power(aw + 3, 0.9F);
}

// Linear between the unique hues.
float eccentricity(float hue) {
    struct Span {
        float start, width, value, rise;
    };
    // Each span ends where the next starts, in hue and in value, and the last runs on to 380.14,
    // which is 20.14 a turn later.
    static constexpr Span kSpans[] = {{20.14F, 69.86F, 0.8F, -0.1F},     // red to yellow
                                      {90.0F, 74.25F, 0.7F, 0.3F},       // yellow to green
                                      {164.25F, 73.28F, 1.0F, 0.2F},     // green to blue
                                      {237.53F, 142.61F, 1.2F, -0.4F}};  // blue to red
    // Hues below the first start belong to the last span. A hue of 10 becomes 370, which is 132.47
    // into a width of 142.61, and gives 1.2 - 0.4 * 0.929, or about 0.83.
    if (hue < kSpans[0].start) hue += kFullTurn;
    const Span* span = std::end(kSpans) - 1;
    while (span != kSpans && hue < span->start) --span;
    return span->value + span->rise * (hue - span->start) / span->width;
}

}  // namespace

Result<Forward> Forward::make(const EngineContext* context, const ViewingConditions& conditions,
                              FirstUse firstUse) {
    Forward self;
    TRY_ASSIGN(self.model_, deriveConstants(conditions));
    self.firstUse_ = firstUse;
    self.responses_ = allocate<uint16_t>(context, kResponseEntries);
    if (!self.responses_) return MOX_ERR_NO_MEMORY;

    // Needs the model and the table in place. It also fills the table's first entries, so later
    // colours that fall into them reuse the white's response. Exact applies here whatever the
    // caller chose for pixels.
    const Vector3 white =
        eachOf(self.model_.whiteCones, [&](float cone) { return self.compress(cone, FirstUse::Exact); });
    const float aw = achromaticResponse(self.model_, white);
    self.inverseAw_ = 1 / aw;
    self.brightnessScale_ = whiteBrightness(aw) / self.model_.c;
    if (!allFinite(self.inverseAw_, self.brightnessScale_)) return MOX_ERR_CONFIGURATION;
    return self;
}

float Forward::compress(float cone, FirstUse firstUse) {
    constexpr float kTopLevel = 2;
    constexpr float kEntriesPerLevel = 8191;
    constexpr float kTopResponse = 21;

    const float level = limited(cone / kPercent, 0.0F, kTopLevel);
    // The level ends at 2, so the index is at most 16382 and stays inside the table. A cone of 100
    // lands on entry 8191.
    uint16_t& entry = responses_[nearestCode(level * kEntriesPerLevel)];
    if (entry == 0) {
        const float response =
            std::min(compressed(power(model_.fl * level, kCompressionExponent)), kTopResponse);
        // A response is at least 1, which is stored as 3121, so a computed entry is never 0 and 0
        // can mark an empty one. The cap of 21 makes the largest code UINT16_MAX.
        entry = nearestCode(response * (UINT16_MAX / kTopResponse));
        if (firstUse == FirstUse::Exact) return response;
    }
    return static_cast<float>(entry) * (kTopResponse / UINT16_MAX);
}

Correlates Forward::lightnessAndChroma(const Vector3& xyz) {
    const Vector3 responses = eachOf(adaptedCones(model_, relativeCones(xyz), xyz[1]),
                                     [&](float cone) { return compress(cone, firstUse_); });
    const auto [red, green, blue] = responses;
    const float a = red - 12.0F / 11 * green + 1.0F / 11 * blue;
    const float b = (red + green - 2 * blue) * (1.0F / 9);
    const float hue = hueAngle(a, b);
    // The ratio to the white's response makes the white come out near 100.
    const float lightness = kPercent * power(achromaticResponse(model_, responses) * inverseAw_, model_.cz);
    // No response is below 1, so neither is the divisor.
    const float saturation =
        std::sqrt(a * a + b * b) * eccentricity(hue) * model_.saturationScale / (red + green + 1.05F * blue);
    const float chroma = power(saturation, kSaturationExponent) *
                         power(lightness / kPercent, model_.chromaExponent) * model_.chromaScale;
    return {lightness, chroma, hue};
}

Correlates Forward::toBrightnessAndColorfulness(const Correlates& correlates) const {
    return {power(correlates.lightness / kPercent, kBrightnessExponent) * brightnessScale_,
            correlates.chroma * model_.colorfulnessScale, correlates.hue};
}

Result<Inverse> Inverse::make(const EngineContext* context, const ViewingConditions& conditions,
                              FirstUse firstUse) {
    Inverse self;
    TRY_ASSIGN(self.model_, deriveConstants(conditions));
    const Constants& model = self.model_;
    // Evaluates the curve directly in double precision, as the table of this class holds the
    // opposite direction. The result can differ slightly from the one Forward finds for the same
    // white.
    const Vector3 white = eachOf(model.whiteCones, [&](double cone) {
        return static_cast<float>(compressed(std::pow(model.fl * cone / kPercent, 0.73)));
    });
    self.aw_ = achromaticResponse(model, white);
    self.inverseFl_ = 1 / model.fl;
    self.inverseP_ = 1 / model.p;
    self.inverseNbb_ = 1 / model.nbb;
    self.inverseCz_ = 1 / model.cz;
    self.inverseBrightnessScale_ = model.c / whiteBrightness(self.aw_);
    self.inverseColorfulnessScale_ = 1 / model.colorfulnessScale;
    self.inverseAdaptation_ = eachOf(model.adaptation, [](float gain) { return 1 / gain; });
    const auto [red, green, blue] = self.inverseAdaptation_;
    // The reciprocals need a check of their own. An adapting luminance of 0 gives fl = 0, which
    // deriveConstants accepts but which has no finite inverse.
    if (!allFinite(self.aw_, self.inverseFl_, self.inverseP_, self.inverseNbb_, red, green, blue)) {
        return MOX_ERR_CONFIGURATION;
    }

    self.firstUse_ = firstUse;
    self.cones_ = allocate<int16_t>(context, kResponseEntries);
    if (!self.cones_) return MOX_ERR_NO_MEMORY;
    return self;
}

Correlates Inverse::fromBrightnessAndColorfulness(const Correlates& correlates) const {
    return {kPercent * power(correlates.lightness * inverseBrightnessScale_, 1 / kBrightnessExponent),
            correlates.chroma * inverseColorfulnessScale_, correlates.hue};
}

Vector3 Inverse::responses(const Correlates& correlates) const {
    const float lightness = correlates.lightness / kPercent;
    const float achromatic = power(lightness, inverseCz_) * aw_ * inverseNbb_ + kAchromaticNoise;
    if (lightness == 0) return responsesFrom(achromatic, 0, 0);  // black has no saturation to recover

    // Undoes the chroma formula of Forward::lightnessAndChroma. A lightness of 0 has to be gone by
    // now, as its power would be a zero divisor.
    const float saturation =
        power(correlates.chroma / (power(lightness, model_.chromaExponent) * model_.chromaScale),
              1 / kSaturationExponent);
    // A full turn counts as 0 for the tangent. The eccentricity below takes the hue as it came,
    // and gives 0 and 360 the same value.
    const float hue = correlates.hue < kFullTurn ? correlates.hue : 0;
    const float scale = eccentricity(correlates.hue) * model_.saturationScale;
    if (hue == 90 || hue == 270) {  // where the tangent has no value
        const float divisor = (hue == 90 ? scale : -scale) + float{kBWeight} * saturation;
        return responsesFrom(achromatic, 0, saturation * achromatic / divisor);
    }
    const auto tangent = static_cast<float>(std::tan(hue * kRadiansPerDegree));
    // The length of (a, b) is a * secant, so the secant must be negative where the cosine is,
    // between 90 and 270 degrees. Without the sign, those hues would come out on the opposite
    // side.
    const float secant = std::sqrt(tangent * tangent + 1) * (hue > 90 && hue < 270 ? -1.0F : 1.0F);
    // Solves the forward saturation formula for a, with b = a * tangent and the divisor there
    // written as achromatic - kAWeight * a - kBWeight * b.
    const float a = saturation * achromatic /
                    (secant * scale + saturation * (float{kBWeight} * tangent + float{kAWeight}));
    return responsesFrom(achromatic, a, a * tangent);
}

float Inverse::expand(float response) {
    constexpr float kTopResponse = 22;
    constexpr float kTopCone = 300;

    response = limited(response, 0.0F, kTopResponse);
    int16_t& entry = cones_[nearestCode(response * ((kResponseEntries - 1) / kTopResponse))];
    if (entry == 0) {
        // Inverts compressed: a response of 21 gives 40 / 20 = 2. Below 1 the curve is mirrored,
        // so a response of 0 gives -2 / 39 and the cone is negative, which is why the table is
        // signed.
        const float powered = (2 * response - 2) / (response >= 1 ? 41 - response : response + 39);
        const float cone =
            std::min(kPercent * inverseFl_ * signedPower(powered, 1 / kCompressionExponent), kTopCone);
        // Adding half a step away from zero before truncating rounds to the nearest code. A cone
        // below about 0.0046 in size is stored as 0, which also means empty, so it is computed
        // again each time.
        entry = truncated<int16_t>(cone * (INT16_MAX / kTopCone) + std::copysign(0.5F, cone));
        if (firstUse_ == FirstUse::Exact) return cone;
    }
    return static_cast<float>(entry) * (kTopCone / INT16_MAX);
}

// The blue cone's exponent applies at Y = 1, and Y is not known yet, so the standard estimates it.
Vector3 Inverse::unadapt(const Vector3& cones) const {
    const auto [toRed, toGreen, toBlue] = kBradfordToLuminance;
    // The Y of the cones while they are still adapted, which serves as the first estimate of
    // luminance.
    const float adaptedLuminance = toRed * cones[0] + toGreen * cones[1] + toBlue * cones[2];
    if (adaptedLuminance == 0) return {};
    const float red = cones[0] * inverseAdaptation_[0];
    const float green = cones[1] * inverseAdaptation_[1];
    // Dividing by the estimate brings blue near Y = 1, where its exponent applies. Red and green
    // were scaled linearly and keep their luminance.
    const float blue = signedPower(cones[2] / adaptedLuminance * inverseAdaptation_[2], inverseP_);
    const float ratio = (toRed * red + toGreen * green) / adaptedLuminance + toBlue * blue;
    if (ratio == 0) return {};
    // Puts the luminance back into blue and corrects for the error of the estimate, with ratio as
    // unadapted over adapted Y. A ratio of 1 needs no correction and leaves blue *
    // adaptedLuminance.
    return {red, green, blue * (adaptedLuminance / power(std::fabs(ratio), inverseP_ - 1))};
}

Vector3 Inverse::xyz(const Correlates& correlates) {
    // expand may fill table entries, so this method cannot be const although the steps around it
    // are.
    const Vector3 cones = eachOf(responses(correlates), [&](float response) { return expand(response); });
    return eachOf(kBradfordToXyz * unadapt(kHuntToBradford * cones), notNegative);
}

}  // namespace zoepcm::operators::ciecam97s
