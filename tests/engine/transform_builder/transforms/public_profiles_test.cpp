// Every installed profile as source and as destination, against a floating-point reading of its tags or,
// for tables, against its own other direction.
#include <algorithm>

#include "tests/engine/transform_builder/transforms/devices.h"
#include "tests/engine/transform_builder/transforms/tag_model.h"

namespace zoepcm::test {
namespace {

// From codes of 0 to 255 to XYZ.
Conversion modelXyz(const Bytes& profile) {
    // Bytes 16 to 19 of the header name the device space. tagModel expects three colorants or a
    // pair of tables, so a gray profile, which has only kTRC, is read here.
    if (readWord(profile, 16) != signature("GRAY")) {
        const Conversion toXyz = tagModel(profile).toXyz;
        return [=](const Values& rgb) { return toXyz(scaled(rgb, 1.0 / 255)); };
    }
    const Curve tone = toneCurveOf(storedTag(profile, "kTRC"));
    const bool lightness = readWord(profile, 20) == signature("Lab ");
    return [=](const Values& gray) {
        const double light = tone(gray[0] / 255);
        // With a Lab connection space the curve yields lightness, and code 128 is the neutral a
        // and b; otherwise it yields a share of the white point. An output of 0.5 thus means L*
        // 50, about 18% of white's light, in the first case and 50% in the second.
        return lightness ? labToXyz({light, 128 / 255.0, 128 / 255.0}) : scaled(kD50, light);
    };
}

Colors modelLab(const Bytes& profile, const Colors& colors) {
    const Conversion toXyz = modelXyz(profile);
    Colors lab;
    for (const Values& color : colors) {
        lab.push_back(scaled(xyzToLab(toXyz(color)), 255));
        // The converted colors are 8-bit codes, so the expectation has to stop at the same ends.
        for (double& code : lab.back()) code = std::clamp(code, 0.0, 255.0);
    }
    return lab;
}

TEST(PublicProfiles, EveryDisplayAgreesWithItsTagsInBothDirections) {
    TestContext context;
    const Bytes labSpace = installed("ghostscript/lab.icc");
    int displays = 0;
    for (const Path& path : publicProfiles()) {
        const Bytes profile = readFile(path);
        const bool gray = readWord(profile, 16) == signature("GRAY");
        if (!gray && readWord(profile, 16) != signature("RGB ")) continue;
        ++displays;
        const Colors colors = gray ? lattice(1, {60, 100, 140, 200, 255}) : lattice(3, {60, 140, 255});
        const Colors lab = modelLab(profile, colors);
        for (const XformFlags flags : kEveryPath) {
            SCOPED_TRACE(path.string() + ", flags " + std::to_string(flags));
            EXPECT_LE(distance(Transform(context, {profile, labSpace}, flags).convert(colors), lab).mean, 1);
            const Colors found = Transform(context, {labSpace, profile}, flags).convert(lab);
            // The device codes found are put through the model again and compared as Lab, so
            // different codes for the same color count as equal.
            EXPECT_LE(distance(modelLab(profile, found), lab).mean, flags & XFORM_COMPOSE ? 3 : 1.5);
        }
    }
    // Without a least count, an empty or shrunken list of profiles would pass with little or
    // nothing checked.
    EXPECT_GE(displays, 40);
}

TEST(PublicProfiles, EveryTableProfileBringsMutedColorsBack) {
    TestContext context;
    const Bytes srgb = installed("ghostscript/srgb.icc");
    const Colors colors = lattice(3, {110, 140, 170});
    for (const char* name :
         {"ITULab.icc", "ghostscript/lab.icc", "ghostscript/default_cmyk.icc", "ghostscript/ps_cmyk.icc"}) {
        for (const XformFlags flags : kEveryPath) {
            SCOPED_TRACE(name + (", flags " + std::to_string(flags)));
            const Transform there(context, {srgb, installed(name)}, flags, MOX_INTENT_PERCEPTUAL);
            const Transform back(context, {installed(name), srgb}, flags, MOX_INTENT_PERCEPTUAL);
            // The results are compared with the sRGB inputs, so the second profile is the
            // destination and the third only adds its own round trip.
            const Transform proof(context, {srgb, srgb, installed(name)}, flags, MOX_INTENT_PERCEPTUAL);
            EXPECT_LE(distance(back.convert(there.convert(colors)), colors).mean, 3);
            EXPECT_LE(distance(proof.convert(colors), colors).mean, 3);
        }
    }
}

}  // namespace
}  // namespace zoepcm::test
