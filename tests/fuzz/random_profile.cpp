/*
 * Builds profiles that are mostly plausible, with rare and contradictory parts mixed in. A kind,
 * drawn at random or read from an existing profile, fixes class and spaces; the channel counts
 * that follow from it shape the curves, tables and private tags. Everything is drawn from one
 * Choices in a fixed order, so adding or moving a draw changes the profile that the same choices
 * give.
 */
#include "tests/fuzz/random_profile.h"

#include <zoepcm/icc.h>

#include <cmath>

#include "tests/fuzz/random_tags.h"

namespace zoepcm::test {
namespace {

constexpr size_t kIntentOffset = offsetof(ProfileHeader, renderingIntent);
constexpr size_t kIlluminantOffset = offsetof(ProfileHeader, illuminant);

const Values kD65 = {0.9505, 1.0, 1.089};

std::string_view randomSpace(Choices& choose) {
    if (choose.oneIn(6)) return choose.among({"5CLR", "6CLR", "7CLR", "8CLR", "9CLR", "ACLR"});
    if (choose.oneIn(8))
        return choose.among({"XYZ ", "Lab ", "Luv ", "YCbr", "Yxy ", "HSV ", "HLS ", "3CLR"});
    // Names listed twice are drawn twice as often, here RGB and CMYK.
    return choose.among({"RGB ", "RGB ", "CMYK", "CMYK", "CMY ", "GRAY"});
}

void addToneCurves(Choices& choose, ProfileBuilder& profile, int channels) {
    const Values matrix = randomMatrix(choose);
    Bytes curve = randomCurveTag(choose);
    if (channels == 1) profile.tag("kTRC", curve);
    // Three channels only; one channel gets the gray curve above, and any other count gets
    // nothing.
    for (size_t column = 0; column < 3 && channels == 3; ++column) {
        const std::string channel(1, "rgb"[column]);
        // Otherwise the channel shares the curve of the one before it.
        if (choose.oneIn(4)) curve = randomCurveTag(choose);
        // The matrix is stored by rows, so the red column is made of elements 0, 3 and 6.
        profile.tag(channel + "XYZ", xyzTag({matrix[column], matrix[3 + column], matrix[6 + column]}));
        profile.tag(channel + "TRC", curve);
    }
}

// Only the perceptual tables, which keeps the profile small.
void addTables(Choices& choose, ProfileBuilder& profile, int device, int connection, bool oneWay) {
    profile.tag("A2B0", randomTableTag(choose, device, connection, Direction::FromDevice));
    // A link or abstract profile has no way back, so it gets neither B2A0 nor a gamut or preview
    // table.
    if (oneWay) return;
    profile.tag("B2A0", randomTableTag(choose, connection, device, Direction::ToDevice));
    if (choose.oneIn(2)) profile.tag("gamt", randomTableTag(choose, connection, 1, Direction::ToDevice));
    if (choose.oneIn(4))
        profile.tag("pre0", randomTableTag(choose, connection, connection, Direction::ToDevice));
}

void addViewingConditions(Choices& choose, ProfileBuilder& profile) {
    if (choose.oneIn(2)) profile.tag("wtpt", xyzTag(kD65));
    // Sets only the third word of the illuminant, its Z, to 71369 in fixed point, and leaves X and
    // Y as the builder has them.
    if (choose.oneIn(4)) profile.headerWord(kIlluminantOffset + 8, std::lround(kD65[2] * 0x10000));
    if (choose.oneIn(4)) profile.tag("chad", Writer("sf32").fixed(randomMatrix(choose)));
    if (choose.oneIn(3)) {
        const double surround = choose.among({1.0, 10.0, 40.0});
        // Round brackets matter for the surround: they give three equal values, while braces would
        // make a list of 3 and the surround.
        profile.tag("view", Writer("view").fixed({77, 80, 66}).fixed(Values(3, surround)).u32(1));
    }
}

void addDescriptions(Choices& choose, ProfileBuilder& profile, bool localized) {
    for (const char* name : {"desc", "cprt", "dmnd", "dmdd"}) {
        if (choose.oneIn(3)) profile.tag(name, randomTextTag(choose, localized));
    }
    if (choose.oneIn(4)) profile.tag("tech", Writer("sig ").text("ijet"));
    if (choose.oneIn(4)) {
        const char* type = choose.among({"dtim", "ncol", "meas", "scrn", "ui16", "ui64", "none"});
        // The type is drawn from a list and the body is noise, so the two seldom agree. The
        // inspection of profiles asks for this tag by name.
        profile.tag("more", Writer(type).append(choose.noise(30)));
    }
    for (const char* name : {"ps2s", "psd0", "ps2i"}) {
        if (choose.oneIn(10)) profile.tag(name, Writer("data").u32(choose.below(2)).text("/Stored "));
    }
}

Bytes sequenceDescriptionTag(Choices& choose, bool localized) {
    constexpr size_t kDeviceSize = 20;
    Writer tag("pseq");
    // One device, whose fixed fields are zeros, followed by the texts for its maker and its model.
    tag.u32(1).zeros(kDeviceSize).append(randomTextTag(choose, localized));
    return tag.append(randomTextTag(choose, localized));
}

}  // namespace

int channelsOf(std::string_view space) {
    if (space == "GRAY") return 1;
    if (space == "CMYK") return 4;
    // The digit is hexadecimal, and A is the only letter handled.
    if (space == "ACLR") return 10;
    // Anything not recognized counts as three channels, as XYZ and Lab have. So 7CLR gives 7, but
    // 1CLR gives 3.
    return space.ends_with("CLR") && space[0] >= '2' && space[0] <= '9' ? space[0] - '0' : 3;
}

// Reads the header without checking the length, so the caller must pass a profile that holds all
// of it.
ProfileKind kindOf(const Bytes& profile) {
    const auto at = [&](size_t offset) {
        return std::string_view(reinterpret_cast<const char*>(&profile[offset]), 4);
    };
    return {at(offsetof(ProfileHeader, profileClass)), at(offsetof(ProfileHeader, dataSpace)),
            at(offsetof(ProfileHeader, connectionSpace))};
}

ProfileKind randomKind(Choices& choose) {
    const std::string_view connection = choose.oneIn(12) ? "CRGB" : choose.among({"XYZ ", "Lab "});
    // Seven of sixteen draws give a printer and three a plain RGB display; the rest are spread
    // over the rarer classes and gray.
    switch (choose.below(16)) {
    case 0: return {"abst", choose.among({"XYZ ", "Lab "}), connection};
    case 1: return {"nmcl", randomSpace(choose), connection};
    case 2: return {"link", randomSpace(choose), randomSpace(choose)};
    case 3: return {"spac", randomSpace(choose), connection};
    case 4: return {"scnr", randomSpace(choose), connection};
    case 5: return {choose.among({"scnr", "mntr", "prtr"}), "GRAY", connection};
    case 6:
    case 7:
    case 8: return {"mntr", "RGB ", "XYZ "};
    default: return {"prtr", randomSpace(choose), connection};
    }
}

Bytes randomProfile(Choices& choose, const ProfileKind& kind) {
    const int device = channelsOf(kind.space);
    const int connection = channelsOf(kind.connectionSpace);
    // Also decides whether the texts are localized.
    const bool isVersion4 = choose.oneIn(2);
    ProfileBuilder profile(kind.profileClass, kind.space, kind.connectionSpace);
    profile.version(isVersion4 ? 0x04200000 : 0x02100000).device("make", "modl");
    if (choose.oneIn(8)) profile.headerWord(kIntentOffset, choose.below(4));

    const bool oneWay = kind.profileClass == "link" || kind.profileClass == "abst";
    // Curves suit gray and RGB devices other than printers. A display with RGB gets them, a
    // scanner with CMYK gets tables instead.
    const bool hasCurves = !oneWay && (device == 1 || (kind.space == "RGB " && kind.profileClass != "prtr"));
    if (hasCurves) addToneCurves(choose, profile, device);
    if (kind.profileClass == "nmcl") {
        profile.tag("ncl2", randomNamedColorsTag(choose, device));
    } else if (!hasCurves || choose.oneIn(4)) {
        addTables(choose, profile, device, connection, oneWay);
    }
    if (kind.profileClass == "link") profile.tag("pseq", sequenceDescriptionTag(choose, isVersion4));
    addViewingConditions(choose, profile);
    addDescriptions(choose, profile, isVersion4);
    if (choose.oneIn(2)) addRandomPrivateTags(choose, profile, device, connection);
    return profile.build();
}

}  // namespace zoepcm::test
