// What the public profiles lack, against floating-point models. A wrong scale or precision between two steps
// gives no error, only a picture that is twice or an eighth as bright; so every form of table meets every
// other.
#include <cmath>

#include "tests/engine/transform_builder/transforms/devices.h"
#include "tests/engine/transform_builder/transforms/tag_model.h"

namespace zoepcm::test {
namespace {

const Colors kMidtones = lattice(3, {70, 130, 190});

// One 8-bit code of XYZ is about 2.5 of the device's, and the longest forms round five times. A slip in scale
// is off by 60 or more.
double meanAllowed(XformFlags flags) {
    return flags & XFORM_HQ ? 4 : 10;
}

Colors converted(const Colors& colors, const Conversion& conversion) {
    Colors results;
    for (const Values& color : colors) results.push_back(scaled(conversion(scaled(color, 1 / 255.0)), 255));
    return results;
}

Values wideToLab(const Values& rgb) {
    return xyzToLab(times(kWideMatrix, rgb));
}

TEST(BuiltProfiles, AnyTwoFormsOfOneDeviceLeaveItsColorsAlone) {
    TestContext context;
    for (const Form& source : wideDeviceForms()) {
        for (const Form& destination : wideDeviceForms()) {
            for (const XformFlags flags : {0u, XFORM_HQ}) {
                const Transform transform(context, {source.profile, destination.profile}, flags);
                EXPECT_LE(distance(transform.convert(kMidtones), kMidtones).mean, meanAllowed(flags))
                    << source.name << " to " << destination.name << ", flags " << flags;
            }
        }
    }
}

// Measured against what the tags themselves say, the error of each form drops out and only the engine's is
// left. On the normal path most tables hand 8 bits from one element to the next, which costs more than this
// allows; the high-precision path hands on 11.
TEST(BuiltProfiles, OnTheHighPrecisionPathEveryPairFollowsItsTags) {
    TestContext context;
    const Colors colors = lattice(3, {20, 70, 130, 190, 250});
    const std::vector<Form>& forms = wideDeviceForms();
    std::vector<TagModel> models;
    for (const Form& form : forms) models.push_back(tagModel(form.profile));
    for (size_t source = 0; source < forms.size(); ++source) {
        for (size_t destination = 0; destination < forms.size(); ++destination) {
            SCOPED_TRACE(forms[source].name + " to " + forms[destination].name);
            const Colors expected = converted(colors, [&](const Values& rgb) {
                return models[destination].fromXyz(models[source].toXyz(rgb));
            });
            for (const XformFlags flags : {XFORM_HQ, XFORM_HQ | XFORM_COMPOSE}) {
                const Transform transform(context, {forms[source].profile, forms[destination].profile},
                                          flags);
                const Distance apart = distance(transform.convert(colors), expected);
                const bool folded = flags & XFORM_COMPOSE;
                EXPECT_LE(apart.mean, folded ? 2 : 1.5) << "flags " << flags;
                EXPECT_LE(apart.most, folded ? 8 : 5) << "flags " << flags;
            }
        }
    }
}

TEST(BuiltProfiles, EveryFormServesAsAProof) {
    TestContext context;
    for (const Form& proof : wideDeviceForms()) {
        for (const char* ends : {"gamma", "Lab lut8"}) {
            for (const XformFlags flags : {0u, XFORM_HQ}) {
                const Transform transform(context, {wideDevice(ends), wideDevice(ends), proof.profile},
                                          flags);
                // Two joints and four tables can be more than a list holds.
                if (transform.error() == MOX_ERR_XFORM_FULL && ends[0] == 'L' && proof.name[0] != 'L')
                    continue;
                EXPECT_LE(distance(transform.convert(kMidtones), kMidtones).mean, meanAllowed(flags))
                    << proof.name << " between " << ends << ", flags " << flags;
            }
        }
    }
}

TEST(BuiltProfiles, ASourceAloneEndsInItsConnectionSpace) {
    TestContext context;
    const Colors xyz =
        converted(kMidtones, [](const Values& rgb) { return scaled(times(kWideMatrix, rgb), 0.5); });
    const Colors lab = converted(kMidtones, wideToLab);
    for (const Form& form : wideDeviceForms()) {
        for (const XformFlags flags : kEveryPath) {
            const Transform transform(context, {form.profile}, flags);
            EXPECT_LE(distance(transform.convert(kMidtones), form.name.starts_with("Lab") ? lab : xyz).worst,
                      meanAllowed(flags))
                << form.name << ", flags " << flags;
        }
    }
}

TEST(BuiltProfiles, GrayMeetsEveryForm) {
    TestContext context;
    const Colors grays = lattice(1, {70, 130, 190});
    const Colors rgb = {{70, 70, 70}, {130, 130, 130}, {190, 190, 190}};
    const Bytes gray = ProfileBuilder("mntr", "GRAY", "XYZ ").tag("kTRC", gammaTag(1)).build();
    for (const Form& form : wideDeviceForms()) {
        for (const XformFlags flags : kEveryPath) {
            SCOPED_TRACE(form.name + ", flags " + std::to_string(flags));
            EXPECT_LE(distance(Transform(context, {gray, form.profile}, flags).convert(grays), rgb).mean,
                      meanAllowed(flags));
            EXPECT_LE(distance(Transform(context, {form.profile, gray}, flags).convert(rgb), grays).mean,
                      meanAllowed(flags));
        }
    }
}

TEST(BuiltProfiles, EachChannelKeepsItsOwnToneCurve) {
    TestContext context;
    const Values gammas = {1.4, 2.2, 1.8};
    const Conversion linearize = [&](const Values& v) -> Values {
        return {std::pow(v[0], gammas[0]), std::pow(v[1], gammas[1]), std::pow(v[2], gammas[2])};
    };
    const Colors light = converted(kMidtones, linearize);
    // Neither count of entries is a power of two; no entries stand for a plain gamma.
    for (const int entries : {0, 300, 5000}) {
        ProfileBuilder builder = matrixProfile(gammaTag(1), kWideMatrix);
        for (int i = 0; i < 3; ++i) {
            const Curve curve = [&](double x) { return std::pow(x, gammas[i]); };
            builder.tag(std::string(1, "rgb"[i]) + "TRC",
                        entries ? curveTag(entries, curve) : gammaTag(gammas[i]));
        }
        for (const XformFlags flags : kEveryPath) {
            SCOPED_TRACE(std::to_string(entries) + " entries, flags " + std::to_string(flags));
            const Transform forward(context, {builder.build(), wideDevice("curves")}, flags);
            const Transform backward(context, {wideDevice("curves"), builder.build()}, flags);
            EXPECT_LE(distance(forward.convert(kMidtones), light).worst, 2);
            EXPECT_LE(distance(backward.convert(light), kMidtones).worst, flags & XFORM_COMPOSE ? 8 : 4);
        }
    }
}

TEST(BuiltProfiles, ASixInkPrinterServesAsDestinationSourceAndProof) {
    TestContext context;
    const Colors inks = converted(kMidtones, [](const Values& rgb) { return sixInksOf(wideToLab(rgb)); });
    const Bytes& display = wideDevice("gamma");
    for (const char* form : {"lut8", "lutAToB"}) {
        const Bytes printer = sixInkPrinter(form).build();
        for (const XformFlags flags : kEveryPath) {
            SCOPED_TRACE(form + (", flags " + std::to_string(flags)));
            EXPECT_LE(distance(Transform(context, {display, printer}, flags).convert(kMidtones), inks).worst,
                      3);
            EXPECT_LE(
                distance(Transform(context, {display, display, printer}, flags).convert(kMidtones), kMidtones)
                    .mean,
                4);
            // Five points on an axis follow Lab well, but not linear light.
            const Transform toLab(context, {printer}, flags);
            EXPECT_LE(distance(toLab.convert(inks), converted(kMidtones, wideToLab)).worst, 3);
        }
    }
}

// A printer of up to ten inks that only the first of them darkens.
Bytes manyInkPrinter(int inks, int points) {
    const Conversion toLab = [](const Values& ink) -> Values { return {1 - ink[0], 0.5, 0.5}; };
    const Conversion toInks = [inks](const Values& lab) { return Values(inks, 1 - lab[0]); };
    const std::string space = inks == 10 ? "ACLR" : std::to_string(inks) + "CLR";
    return ProfileBuilder("prtr", space, "Lab ")
        .tables("A2B", lutTag({inks, points, toLab}))
        .tables("B2A", lutTag({3, 2, toInks}))
        .build();
}

TEST(BuiltProfiles, ManyInksAskForTheBlocksTheGuideNamesAndACapRefusesThemCleanly) {
    constexpr uint64_t kFoldNodes = 9'765'625;        // 5^10
    constexpr uint64_t kResampledNodes = 43'046'721;  // 9^8
    struct Case {
        int inks;
        int points;
        XformFlags flags;
        uint64_t largestBlock;
    };
    // Folding samples every node of the grid with all ten inks; a grid of four points is resampled to nine.
    for (const Case& c : {Case{10, 2, XFORM_COMPOSE, kFoldNodes * 10},
                          Case{10, 2, XFORM_COMPOSE | XFORM_HQ, kFoldNodes * 10 * 2},
                          Case{8, 4, 0, kResampledNodes * 3 * 2}}) {
        SCOPED_TRACE(std::to_string(c.inks) + " inks, flags " + std::to_string(c.flags));
        TestContext context;
        context.refuseAbove(64 << 20);
        const Bytes printer = manyInkPrinter(c.inks, c.points);
        {
            const Transform transform(context, {printer, matrixProfile().build()}, c.flags);
            EXPECT_EQ(transform.error(), MOX_ERR_NO_MEMORY);
        }
        EXPECT_EQ(context.largestRequest(), c.largestBlock);
        EXPECT_EQ(context.liveBlocks(), 0U);
    }
}

TEST(GamutCheck, AMatrixProfileFlagsWhatItsPrimariesCannotMix) {
    TestContext context;
    const Colors colors = {{128, 128, 128}, {230, 230, 230}, {150, 120, 100},
                           {250, 10, 10},   {10, 250, 10},   {250, 250, 160}};
    const Values toSrgb = inverse(kSrgbMatrix);
    std::vector<bool> outside;
    for (const Values& color : colors) {
        const auto [least, most] = std::ranges::minmax(times(toSrgb, times(kWideMatrix, color)));
        outside.push_back(least < 0 || most > 255);
    }
    ASSERT_EQ(outside, (std::vector{false, false, false, true, true, true}));
    const Colors xyz =
        converted(colors, [](const Values& rgb) { return scaled(times(kWideMatrix, rgb), 0.5); });

    for (const Bytes& curve : {gammaTag(2.2), curveTag(1024, [](double x) { return x * x; })}) {
        const Bytes srgb = matrixProfile(curve).build();
        for (const XformFlags flags : kEveryPath) {
            EXPECT_EQ(Transform::gamutCheck(context, {srgb}, flags).outOfGamut(xyz), outside) << flags;
            for (const Form& form : wideDeviceForms()) {
                EXPECT_EQ(Transform::gamutCheck(context, {form.profile, srgb}, flags).outOfGamut(colors),
                          outside)
                    << form.name << ", flags " << flags;
            }
        }
    }
}

TEST(GamutCheck, AGamutTagDecidesForItsPrinter) {
    TestContext context;
    const Conversion tooDark = [](const Values& lab) { return Values{lab[0] < 0.49 ? 1.0 : 0.0}; };
    for (const int bytesEach : {1, 2}) {
        const Bytes printer = sixInkPrinter("lut8").tag("gamt", lutTag({3, 17, tooDark, bytesEach})).build();
        for (const XformFlags flags : {0u, XFORM_HQ, XFORM_COMPOSE | XFORM_K_COLORS}) {
            const Transform check = Transform::gamutCheck(context, {wideDevice("gamma"), printer}, flags);
            EXPECT_EQ(check.outOfGamut(lattice(3, {10})), std::vector{true});
            EXPECT_EQ(check.outOfGamut(kMidtones), std::vector(kMidtones.size(), false));
            EXPECT_EQ(check->flags, flags & XFORM_HQ);
            EXPECT_FALSE(check->isMatch);
        }
    }
}

// A table whose last curves rise steeply from black magnifies the steps between the values that reach them,
// on either path: here a printer's grid holds linear RGB and its curves rise 30 times as fast as their input
// near black, as some printers' do, so that one 11-bit step is almost 4 codes. The README gives these
// figures.
TEST(BuiltProfiles, SteepCurvesAfterTheGridMagnifyTheStepsInTheShadows) {
    constexpr double kToe = 0.0060858;  // where 30 x meets the cube root
    const Curve encode = [](double x) { return x <= kToe ? 30 * x : std::cbrt(x); };
    const Curve decode = [](double y) { return y <= 30 * kToe ? y / 30 : y * y * y; };
    LutElements toDevice = {
        3, 3, std::vector<Bytes>(3, curveTag(4096, encode)), {17, 17, 17}, [](const Values& xyz) {
            return times(inverse(kWideMatrix), scaled(xyz, 1 / kXyzCoding));
        }};
    toDevice.bCurves = identityCurves(3);
    const Bytes toXyz = lutTag({3, 17, [&](const Values& rgb) {
                                    Values linear = rgb;
                                    for (double& value : linear) value = decode(value);
                                    return scaled(times(kWideMatrix, linear), kXyzCoding);
                                }});
    const Bytes printer = ProfileBuilder("prtr", "RGB ", "XYZ ")
                              .version(0x04200000)
                              .tables("A2B", toXyz)
                              .tables("B2A", lutBToATag(toDevice))
                              .build();
    const Bytes screen = matrixProfile(gammaTag(2.2), kWideMatrix).build();

    TestContext context;
    const Colors shadows = lattice(3, {0, 3, 6, 10, 15, 22, 30});
    const TagModel from = tagModel(screen), to = tagModel(printer);
    const Colors expected =
        converted(shadows, [&](const Values& rgb) { return to.fromXyz(from.toXyz(rgb)); });
    for (const XformFlags flags : {0u, XFORM_HQ}) {
        const Distance apart =
            distance(Transform(context, {screen, printer}, flags).convert(shadows), expected);
        EXPECT_LE(apart.mean, 2) << "flags " << flags;
        EXPECT_LE(apart.worst, 7) << "flags " << flags;
    }
}

// Without a gamut table, only the colorants of an RGB matrix profile tell its gamut.
TEST(GamutCheck, NeedsAGamutTableUnlessTheProfileIsAnRgbMatrix) {
    TestContext context;
    const Bytes gray = ProfileBuilder("mntr", "GRAY", "Lab ").tag("kTRC", gammaTag(1)).build();
    for (const Bytes& unchecked : {sixInkPrinter("lut8").build(), gray}) {
        EXPECT_EQ(Transform::gamutCheck(context, {wideDevice("gamma"), unchecked}).error(),
                  MOX_ERR_TAG_NOT_FOUND);
        EXPECT_EQ(Transform::gamutCheck(context, {unchecked}).error(), MOX_ERR_TAG_NOT_FOUND);
    }
    EXPECT_EQ(Transform::gamutCheck(context, {sixInkPrinter("lut8").build(), wideDevice("gamma")}).error(),
              MOX_OK);
}

}  // namespace
}  // namespace zoepcm::test
