// The CIE 1994 chromatic adaptation (CIE 109-1994) as two table sums: RGB to cones, and cones to the RGB of
// their corresponding colour. Bare numbers are the standard's own.
#include "engine/core/cones.h"
#include "operators/appearance.h"
#include "operators/table_sum.h"

namespace zoepcm::operators {
namespace {

constexpr Matrix3 kXyzToCones = {kHuntPointerEstevezCones.fromXyz};
constexpr Matrix3 kConesToXyz = {kHuntPointerEstevezCones.toXyz};

// Cone codes have 11 bits. The second sum reads the D65 white at 1023.5, though the first writes it as 1023.
constexpr float kPercentPerConeCode = 2 * kPercent / kTopHighCode;
constexpr float kWhiteConeCode = 1023;

constexpr int kMaxOutputShare = 16383;

// What a side's white and adapting luminance do to the three cones.
struct Illuminant {
    Vector3 background;  // the cones' responses to it, in percent, with the noise of 1
    Vector3 exponents;
    double brightness;

    Illuminant(const float (&white)[3], float adaptingLuminance, float backgroundY) {
        const Vector3 cones = kXyzToCones * Vector3{white[0] / white[1], 1, white[2] / white[1]};
        const Vector3 levels =
            eachOf(cones, [&](float cone) { return backgroundY * (5 * adaptingLuminance) * 0.01F * cone; });
        const auto longWave = [](float x) { return (6.362F * x + 6.469F) / (x + 6.469F); };
        const auto shortWave = [](float x) { return 0.7844F * (8.091F * x + 8.414F) / (x + 8.414F); };
        exponents = {longWave(power(levels[0], 0.4495F)), longWave(power(levels[1], 0.4495F)),
                     shortWave(power(levels[2], 0.5128F))};
        background = eachOf(cones, [&](float cone) { return backgroundY * cone + 1; });
        const auto share = [&](unsigned k, float weight) {
            return std::pow((double{backgroundY} * cones[k] + 1) / (20.0 * cones[k] + 1),
                            double{weight * exponents[k]});
        };
        brightness = share(0, 2.0F / 3) * share(1, 1.0F / 3);
    }
};

// From a cone's response under the source to its response under the destination, both in percent.
struct ConeAdaptation {
    float exponent;
    float gain;

    float operator()(float response) const { return gain * power(response + 1, exponent) - 1; }
};

Result<Triple<ConeAdaptation>> adaptCones(const CATParams& params) {
    const Illuminant source(params.srcWhite, params.srcAdaptingLuminance, params.background);
    const Illuminant destination(params.dstWhite, params.dstAdaptingLuminance, params.background);
    const auto brightnessRatio = static_cast<float>(source.brightness / destination.brightness);
    Triple<ConeAdaptation> cones;
    for (unsigned k = 0; k < 3; ++k) {
        const float exponent = source.exponents[k] / destination.exponents[k];
        const float gain = power(brightnessRatio, 1 / destination.exponents[k]) * destination.background[k] /
                           power(source.background[k], exponent);
        if (!allFinite(exponent, gain)) return MOX_ERR_CONFIGURATION;
        cones[k] = {exponent, gain};
    }
    return cones;
}

void fillToCones(TableSum& sum, const Matrix3& rgbToCones) {
    for (unsigned channel = 0; channel < 3; ++channel) {
        for (unsigned cone = 0; cone < 3; ++cone) {
            const float step =
                rgbToCones.at(cone, channel) * kWhiteConeCode / static_cast<float>(sum.entries - 1);
            float value = 0;  // a running sum in single precision: multiplying would change the tables
            for (Shares& row : std::span(sum.sharesOf(channel), sum.entries)) {
                row.output[cone] = truncated<int16_t>(value + thirdWithSignOf(step));
                value += step;
            }
        }
    }
}

void fillToRgb(TableSum& sum, const Triple<ConeAdaptation>& adaptations, const Matrix3& conesToRgb) {
    for (unsigned cone = 0; cone < 3; ++cone) {
        for (uint32_t code = 0; code < sum.entries; ++code) {
            const float response = adaptations[cone](static_cast<float>(code) * kPercentPerConeCode);
            for (unsigned channel = 0; channel < 3; ++channel) {
                const float scale = conesToRgb.at(channel, cone) * kTopHighCode / kPercent;
                sum.sharesOf(cone)[code].output[channel] = truncated<int32_t>(
                    scale * response + thirdWithSignOf(scale), -kMaxOutputShare, kMaxOutputShare);
            }
        }
    }
}

struct Adaptation {
    Owned<TableSum> toCones;
    Owned<TableSum> toRgb;
    NeutralTest isNeutral;

    Codes convert(const Codes& rgb) const {
        const Codes cones =
            eachOf(toCones->shiftedSums(rgb), [&](int32_t sum) { return toCones->code(sum); });
        const Triple<int32_t> sums = toRgb->shiftedSums(cones);
        if (!isNeutral(rgb)) return eachOf(sums, [&](int32_t sum) { return toRgb->code(sum); });
        // The mean in quarters, with half a code to round it.
        const uint16_t mean = toRgb->code((((sums[0] + sums[1] + sums[2]) * 4 + 6) / 3) >> 2);
        return {mean, mean, mean};
    }
};

// Neutrals are averaged before they are clamped, which only the plain loop can do.
void adaptAll(const Adaptation& state, uint16_t* pixels, size_t count) {
    if (state.isNeutral.isEnabled()) {
        forEachTriple(pixels, count, [&](const Codes& rgb) { return state.convert(rgb); });
    } else {
        sumTables(*state.toCones, pixels, count);
        sumTables(*state.toRgb, pixels, count);
    }
}

Result<Owned<Adaptation>> buildAdaptation(EngineContext* context, const CATParams& params) {
    if (params.outPrecision > kHighBits) return MOX_ERR_CONFIGURATION;
    TRY_ASSIGN(const auto adaptations, adaptCones(params));
    TRY_ASSIGN(auto toCones, TableSum::make(context, params.inPrecision, kHighBits));
    TRY_ASSIGN(auto toRgb, TableSum::make(context, kHighBits, params.outPrecision));
    fillToCones(*toCones, kXyzToCones * Matrix3::of(params.rgbToXyz));
    fillToRgb(*toRgb, adaptations, Matrix3::of(params.xyzToRgb) * kConesToXyz);
    toRgb->sumShift = static_cast<int>(kHighBits - params.outPrecision);
    return createState<Adaptation>(context,
                                   Adaptation{std::move(toCones), std::move(toRgb),
                                              NeutralTest(params.neutralPreservation, params.inPrecision)});
}

}  // namespace
}  // namespace zoepcm::operators

using namespace zoepcm;
using namespace zoepcm::operators;

EngineError MOX_InitCAT(EngineContext* context, const CATParams* params, void** state) {
    return initOperatorOrKeep(context, params, state, buildAdaptation);
}

EngineError MOX_CAT(EngineContext* context, void* pixels, void* state, uint16_t count) {
    return runOperator<Adaptation>(context, pixels, state, count, adaptAll);
}

EngineError MOX_KillCAT(EngineContext* context, void* state) {
    return killOperator<Adaptation>(context, state, MOX_ERR_MISSING_ARGUMENT);
}
