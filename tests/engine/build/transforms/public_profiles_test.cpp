// Every installed profile as source and as destination, against a floating-point reading of its tags or,
// for tables, against its own other direction.
#include <cmath>

#include "tests/engine/build/transforms/devices.h"

namespace zoepcm::test {
namespace {

// Reads a signed number with 16 fraction bits. The cast keeps the sign: 0xFFFF8000 gives -0.5, not
// 65535.5.
double fixedAt(const Bytes& tag, size_t offset) {
    return static_cast<int32_t>(readWord(tag, offset)) / 65536.0;
}

// Evaluates a curve tag at x from 0 to 1. The word at offset 8 is the number of entries in a table
// curve, but in a "para" tag its upper half is the function type, so zero there means a plain
// gamma.
double toneCurve(const Bytes& tag, double x) {
    const auto entry = [&](size_t i) { return tag.at(12 + 2 * i) * 256 + tag.at(13 + 2 * i); };
    const auto parameter = [&](size_t i) { return fixedAt(tag, 12 + 4 * i); };
    const uint32_t count = readWord(tag, 8);
    if (readWord(tag, 0) == signature("para")) {
        // The installed profiles use only a plain gamma and the function of sRGB.
        if (count == 0) return std::pow(x, parameter(0));
        return x < parameter(4) ? parameter(3) * x : std::pow(parameter(1) * x + parameter(2), parameter(0));
    }
    // No entries mean the identity, and a single one is a gamma with 8 fraction bits: 563 / 256 is
    // about 2.2.
    if (count < 2) return std::pow(x, count == 0 ? 1 : entry(0) / 256.0);
    // The cap at count - 2 keeps entry i + 1 inside the table. With 1024 entries, x = 1 gives i =
    // 1022 and a weight of 1, which is the last entry.
    const size_t i = std::min<size_t>(x * (count - 1), count - 2);
    return std::lerp(entry(i), entry(i + 1), x * (count - 1) - i) / 65535;
}

Values modelXyz(const Bytes& profile, const Values& color) {
    if (color.size() == 1) {
        const double tone = toneCurve(storedTag(profile, "kTRC"), color[0] / 255);
        // The word at offset 20 names the connection space. For Lab the gray curve yields
        // lightness itself, with 128 / 255 as the neutral a and b; for XYZ it scales the D50
        // white.
        const bool lightness = readWord(profile, 20) == signature("Lab ");
        return lightness ? labToXyz({tone, 128 / 255.0, 128 / 255.0}) : scaled(kD50, tone);
    }
    Values xyz(3);
    for (int channel = 0; channel < 3; ++channel) {
        const std::string name(1, "rgb"[channel]);
        const double light = toneCurve(storedTag(profile, name + "TRC"), color[channel] / 255);
        for (int i = 0; i < 3; ++i) xyz[i] += light * fixedAt(storedTag(profile, name + "XYZ"), 8 + 4 * i);
    }
    return xyz;
}

Colors modelLab(const Bytes& profile, const Colors& colors) {
    Colors lab;
    for (const Values& color : colors) {
        lab.push_back(scaled(xyzToLab(modelXyz(profile, color)), 255));
        // Colors beyond the range of the Lab codes are clipped here, so that they compare with
        // codes limited to 0 to 255.
        for (double& code : lab.back()) code = std::clamp(code, 0.0, 255.0);
    }
    return lab;
}

// The way back is judged in Lab as well: the engine turns the model's Lab into device colors, and
// the model reads those again. Both distances are then on one scale, whatever the profile's curves
// do to device values.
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
            EXPECT_LE(distance(modelLab(profile, found), lab).mean, flags & XFORM_COMPOSE ? 3 : 1.5);
        }
    }
    // Without this the test would also pass if the search for profiles found none.
    EXPECT_GE(displays, 40);
}

// A table has no simple formula to compare with, so sRGB goes into the profile's space and back.
// Middle values from 110 to 170 stay away from saturated colors that CMYK inks cannot reach.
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
            // The result is compared with the sRGB input, so the last of the three profiles is the
            // device being simulated and not the destination.
            const Transform proof(context, {srgb, srgb, installed(name)}, flags, MOX_INTENT_PERCEPTUAL);
            EXPECT_LE(distance(back.convert(there.convert(colors)), colors).mean, 3);
            EXPECT_LE(distance(proof.convert(colors), colors).mean, 3);
        }
    }
}

}  // namespace
}  // namespace zoepcm::test
