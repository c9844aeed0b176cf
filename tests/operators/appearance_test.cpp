/*
 * Runs the engine's color appearance and adaptation operators on pixels and judges them by the
 * double precision models of the included header. One CAMParams record serves both sides: it
 * starts the operator, and source() and destination() turn it into the models' viewing conditions.
 * For the CIECAM adaptations, the input seen under the source's conditions must look like the
 * output seen under the destination's; for CIE 1994 the expected RGB is computed directly. Other
 * tests compare the operators with themselves: forward against inverse, first pass against second,
 * and with against without neutral preservation.
 */
#include "tests/operators/appearance_models.h"
#include "tests/operators/running_operator.h"

namespace zoepcm::test {
namespace {

using namespace published;

using Model = Appearance (*)(const Triple&, const Conditions&);

// The three functions must belong together, because the state that `init` makes is handed to `run`
// and `kill`.
struct Adapter {
    Init<CAMParams> init;
    XformOperRun run;
    XformOperKill kill;

    RunningOperator start(const CAMParams& params) const { return {init, params, kill}; }
};

// Gives MOX_InitCAT the signature the other adaptations have, so that one Adapter type fits all.
// The converted record lives only for the length of the call.
EngineError initCie1994(EngineContext* context, const CAMParams* both, void** state) {
    const CATParams params = asCie1994(*both);
    return MOX_InitCAT(context, &params, state);
}

constexpr Adapter kCiecam97s = {MOX_InitCAM, MOX_CAM, MOX_KillCAM};
constexpr Adapter kCiecam02 = {MOX_InitCAM02, MOX_CAM02, MOX_KillCAM02};
constexpr Adapter kCie1994 = {initCie1994, MOX_CAT, MOX_KillCAT};

// Mixing two whites of equal Y is linear, so it can be done in XYZ.
Triple mixed(const float* own, const float* other, double weight) {
    // Weight 1 gives `own` and weight 0 gives `other`: with own 90, other 100 and weight 0.6 the
    // result is 94. Y is set to 100 without reading either white's.
    return {std::lerp(other[0], own[0], weight), 100, std::lerp(other[2], own[2], weight)};
}

Conditions source(const CAMParams& p) {
    return {mixed(p.srcWhite, p.dstWhite, p.srcWhiteWeight), p.srcAdaptingLuminance, p.srcBackground,
            p.srcSurround};
}

// Mirrors source(): here the destination's white is the side's own, and the source's is the one
// mixed in.
Conditions destination(const CAMParams& p) {
    return {mixed(p.dstWhite, p.srcWhite, p.dstWhiteWeight), p.dstAdaptingLuminance, p.dstBackground,
            p.dstSurround};
}

// Reads the nine values row by row. Taking the array by reference makes the compiler refuse a bare
// pointer or another length.
Matrix matrixOf(const float (&m)[9]) {
    return {{{m[0], m[1], m[2]}, {m[3], m[4], m[5]}, {m[6], m[7], m[8]}}};
}

// The color stands in slots 1 to 3; slot 0 is not part of it. `top` is the code for full intensity
// and becomes 100 before the matrix is applied, so it must match the precision of the pixel.
Triple xyzOf(const Pixel& rgb, double top = 2047) {
    return matrixOf(kSampleConditions.rgbToXyz) *
           Triple{rgb[1] * 100 / top, rgb[2] * 100 / top, rgb[3] * 100 / top};
}

// Between two appearances, in the space that has the mode's correlates as cylinder coordinates.
double distance(const Appearance& a, const Appearance& b, uint32_t mode) {
    // Cartesian points avoid the jump of the hue at 360 degrees: at radius 10, hues 359 and 1 are
    // 0.35 apart, not 358.
    const auto point = [&](const Appearance& seen) {
        const double radius = mode == MOX_CAM_BRIGHTNESS_COLORFULNESS ? seen.m : seen.c;
        const double angle = seen.h * std::numbers::pi / 180;
        return Triple{mode == MOX_CAM_BRIGHTNESS_COLORFULNESS ? seen.q : seen.j, radius * std::cos(angle),
                      radius * std::sin(angle)};
    };
    return std::hypot(point(a)[0] - point(b)[0], point(a)[1] - point(b)[1], point(a)[2] - point(b)[2]);
}

// Both modes, and every surround on each side.
std::vector<CAMParams> allSurroundsAndModes() {
    std::vector<CAMParams> cases;
    // i % 2 picks the mode and i / 2 the source's surround, while the array gives the destination
    // a different one each time. For example, i = 7 is mode 1, surround 3 to 4, with the source's
    // white mixed at 0.6.
    for (uint32_t i = 0; i < 10; ++i) {
        CAMParams& params = cases.emplace_back(kSampleConditions);
        params.mode = i % 2;
        params.srcSurround = i / 2;
        params.dstSurround = std::array{1, 2, 0, 4, 3}[i / 2];
        params.srcWhiteWeight = i < 5 ? 1 : 0.6F;
    }
    return cases;
}

void expectSameAppearance(const Adapter& adapter, Model model, double tolerance) {
    for (const CAMParams& params : allSurroundsAndModes()) {
        const auto in = randomPixels(300, 700, 100);
        const auto out = adapter.start(params).all(adapter.run, in);
        size_t inGamut = 0;
        for (size_t i = 0; i < in.size(); ++i) {
            ASSERT_EQ(out[i][0], in[i][0]);
            // A channel at either end of the range may have been clipped, and such a pixel need
            // not look like its input any more.
            if (std::min({out[i][1], out[i][2], out[i][3]}) == 0 ||
                std::max({out[i][1], out[i][2], out[i][3]}) == 2047)
                continue;
            ++inGamut;
            ASSERT_LT(distance(model(xyzOf(in[i]), source(params)), model(xyzOf(out[i]), destination(params)),
                               params.mode),
                      tolerance)
                << testing::PrintToString(in[i]) << ", mode " << params.mode << ", surround "
                << params.srcSurround;
        }
        // Without this the test could pass by skipping nearly all pixels: of 300, more than 30
        // must have been compared.
        EXPECT_GT(inGamut, in.size() / 10);
    }
}

// The tolerance is a distance in the units of the correlates, where the white's lightness is 100.
TEST(Ciecam02, AdaptedColorsLookTheSame) {
    expectSameAppearance(kCiecam02, ciecam02, 0.3);
}

// Its chroma rises steeply from neutral, and its inverse is approximate by design.
TEST(Ciecam97s, AdaptedColorsLookTheSame) {
    expectSameAppearance(kCiecam97s, ciecam97s, 1);
}

TEST(Ciecam97s, ForwardGivesThePublishedCorrelatesAndInverseUndoesIt) {
    for (const CAMParams& params : allSurroundsAndModes()) {
        RunningOperator forward(MOX_InitFCAM, sourceSide(params), MOX_KillFCAM);
        RunningOperator backward(MOX_InitICAM, sourceSide(params), MOX_KillICAM);
        for (const Pixel& rgb : randomPixels(300, 2047, 100)) {
            Pixel xyz = rgb;
            // Puts 100 at 1023.5 and drops the fraction when storing. Slot 0 keeps its value from
            // `rgb`.
            std::ranges::transform(xyzOf(rgb), xyz.begin() + 1, [](double value) { return value * 10.235; });
            const Pixel codes = forward.one(MOX_FCAM, xyz);
            // The operator writes one pair of correlates, chosen by the mode, so the same codes
            // fill both pairs here and distance() reads the right one. Code 65535 is 100 in the
            // first channel, 256 is 1 in the second, and 0x4000 is 90 degrees in the third.
            const Appearance seen = {codes[1] / 655.35, codes[2] / 256.0, codes[3] * 360 / 65536.0,
                                     codes[1] / 655.35, codes[2] / 256.0};
            // Starts from the stored codes and not from xyzOf(rgb), so the fraction lost in
            // storing them does not count as an error of the operator.
            const Appearance expected =
                ciecam97s({xyz[1] / 10.235, xyz[2] / 10.235, xyz[3] / 10.235}, source(params));
            ASSERT_LT(distance(seen, expected, params.mode), 0.5) << testing::PrintToString(xyz);
            ASSERT_TRUE(convertedTo(xyz, backward.one(MOX_ICAM, codes),
                                    {1.0 * xyz[1], 1.0 * xyz[2], 1.0 * xyz[3]}, 3));
        }
    }
}

TEST(Ciecam97s, InverseIsContinuousWhereTheTangentIsNotAndAtBlack) {
    RunningOperator backward(MOX_InitICAM, sourceSide(kSampleConditions), MOX_KillICAM);
    // These codes are 90 and 270 degrees, where the tangent has its poles. The hue one code
    // further on supplies the expected value.
    for (const uint16_t hue : {0x4000, 0xC000}) {
        const Pixel beside = backward.one(MOX_ICAM, {0, 30000, 10000, static_cast<uint16_t>(hue + 1)});
        const Pixel in = {0, 30000, 10000, hue};
        EXPECT_TRUE(convertedTo(in, backward.one(MOX_ICAM, in),
                                {1.0 * beside[1], 1.0 * beside[2], 1.0 * beside[3]}, 1));
    }
    // Lightness 0 has to give black even though the chroma code is not 0.
    EXPECT_EQ(backward.one(MOX_ICAM, {0, 0, 10000, 123}), (Pixel{0, 0, 0, 0}));
}

TEST(Ciecam97s, AdaptationGivesAPixelTheSameResultBeforeAndAfterItFilledTheTables) {
    // Both passes must use this one operator: a second one would start from a fresh state and
    // could not show a difference that the first pass leaves behind.
    RunningOperator adaptation = kCiecam97s.start(kSampleConditions);
    const auto in = randomPixels(2000, 2047, 200);
    const auto first = adaptation.all(MOX_CAM, in);
    EXPECT_EQ(adaptation.all(MOX_CAM, in), first);
}

TEST(Ciecam02, BlackStaysBlack) {
    EXPECT_EQ(kCiecam02.start(kSampleConditions).one(MOX_CAM02, {9, 0, 0, 0}), (Pixel{9, 0, 0, 0}));
}

TEST(Cie1994, FollowsThePublishedFormula) {
    for (const uint16_t bits : {8, 11}) {
        CAMParams params = kSampleConditions;
        params.inPrecision = params.outPrecision = bits;
        params.dstWhiteWeight = 1;
        // A background other than 20 matters: at 20 the brightness factor of cie1994() is 1 and
        // would go untested.
        params.srcBackground = 40;
        RunningOperator adaptation = kCie1994.start(params);
        const unsigned top = (1U << bits) - 1;
        Triple drift = {};
        for (const Pixel& in : randomPixels(2000, top)) {
            Triple expected =
                matrixOf(params.xyzToRgb) * cie1994(xyzOf(in, top), source(params), destination(params));
            // Colors outside the gamut are not skipped here, so the expected values are clipped to
            // the range of the codes.
            for (double& value : expected) value = std::clamp(value / 100, 0.0, 1.0) * top;
            // Cones have 10 bits up to the white, and the way back to RGB multiplies their errors by up to
            // ten.
            const Pixel out = adaptation.one(MOX_CAT, in);
            ASSERT_TRUE(convertedTo(in, out, expected, 0.02 * top));
            // Sums signed errors, so that scatter cancels and a bias remains. At 11 bits a single
            // channel may be off by about 41 codes, but the mean over the 2000 pixels by only
            // about 6.
            for (int k = 0; k < 3; ++k) drift[k] += (out[k + 1] - expected[k]) / 2000;
        }
        for (const double mean : drift) EXPECT_NEAR(mean, 0, 0.003 * top);
    }
}

TEST(Adaptation, NearNeutralsLeaveAsTheMeanOfTheirChannelsWhenAsked) {
    CAMParams preserving = kSampleConditions;
    preserving.neutralPreservation = 1;
    // The channels of the first pixel spread over 11 codes and those of the others over 12, and
    // only the first may be neutralized. The last repeats the third's color with another slot 0,
    // which must come through as its own.
    const std::vector<Pixel> in = {
        {9, 1000, 1011, 1000}, {9, 1000, 1012, 1001}, {9, 1001, 1012, 1000}, {8, 1001, 1012, 1000}};
    for (const Adapter& adapter : {kCiecam97s, kCiecam02, kCie1994}) {
        auto expected = adapter.start(kSampleConditions).all(adapter.run, in);
        const auto out = adapter.start(preserving).all(adapter.run, in);
        const double mean = (expected[0][1] + expected[0][2] + expected[0][3]) / 3.0;
        EXPECT_NEAR(out[0][1], mean, 1);
        // Takes the operator's own gray, checked against the mean above, for all three channels.
        // The comparison then demands equal channels here and unchanged results for the other
        // pixels.
        expected[0] = {9, out[0][1], out[0][1], out[0][1]};
        EXPECT_EQ(out, expected);
        EXPECT_EQ(out[3], (Pixel{8, out[2][1], out[2][2], out[2][3]}));
    }
}

TEST(Adaptation, RefusesConditionsWithoutAFiniteModel) {
    // Changes a copy, so each refused record differs from the working sample only in what its
    // lambda sets.
    const auto with = [](auto change) {
        CAMParams params = kSampleConditions;
        change(params);
        return params;
    };
    const CAMParams blackWhite = with([](CAMParams& p) { std::ranges::fill(p.srcWhite, 0); });
    for (const Adapter& adapter : {kCiecam97s, kCiecam02}) {
        // Surrounds run from 0 to 4, so 5 is the first one without a model. It has an error of its
        // own, while zero luminance, background or white counts as a bad configuration.
        EXPECT_EQ(refusal(adapter.init, with([](CAMParams& p) { p.srcSurround = 5; })),
                  MOX_ERR_NOT_SUPPORTED);
        EXPECT_EQ(refusal(adapter.init, with([](CAMParams& p) { p.dstSurround = 5; })),
                  MOX_ERR_NOT_SUPPORTED);
        EXPECT_EQ(refusal(adapter.init, with([](CAMParams& p) { p.srcBackground = 0; })),
                  MOX_ERR_CONFIGURATION);
        EXPECT_EQ(refusal(adapter.init, with([](CAMParams& p) { p.dstAdaptingLuminance = 0; })),
                  MOX_ERR_CONFIGURATION);
        EXPECT_EQ(refusal(adapter.init, blackWhite), MOX_ERR_CONFIGURATION);
    }
    EXPECT_EQ(refusal(kCie1994.init, blackWhite), MOX_ERR_CONFIGURATION);
    EXPECT_EQ(refusal(kCie1994.init, with([](CAMParams& p) { p.outPrecision = 12; })), MOX_ERR_CONFIGURATION);
}

}  // namespace
}  // namespace zoepcm::test
