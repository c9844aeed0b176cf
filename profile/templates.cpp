// Template profiles, and the monitor profile that is built on one.
#include "profile/templates.h"

#include <zoepcm/lowlevel/matrix.h>
#include <zoepcm/lowlevel/profile_files.h>
#include <zoepcm/lowlevel/system.h>

#include <array>
#include <cmath>
#include <cstdio>

#include "profile/edit.h"
#include "profile/maker.h"
#include "profile/tag_builders.h"
#include "profile/tags.h"

static_assert(offsetof(MonitorColorSpace, fileName) == 68);

namespace zoepcm {
namespace {

using FixedXyz = std::array<int32_t, 3>;    // s15.16
using Colorants = std::array<FixedXyz, 3>;  // red, green, blue

// In tag numbers 1.0 is 65536, in a monitor's primaries it is 1 << 30. Going from the second to
// the first is a right shift by 14.
constexpr int kTagFractionBits = 16;
constexpr int kPrimaryFractionBits = 30;

// What createRgbProfile writes into the tags, already in their fixed-point forms. A gamma of
// 0x01CD is 461 / 256, or about 1.80.
struct RgbModel {
    Colorants colorants;
    std::array<uint16_t, 3> gammas;  // u8.8
    FixedXyz white;
};

// Gamma 1.8, and a white near D65.
constexpr RgbModel kTemplateModel = {
    .colorants = {{{32165, 16633, 1461}, {22898, 45128, 6350}, {8126, 3775, 46242}}},
    .gammas = {0x01CD, 0x01CD, 0x01CD},
    .white = {62259, 65536, 71434}};

// 63190, 65536 and 54061, which are 0.9642, 1.0 and 0.8249 in s15.16.
constexpr FixedXyz kD50 = {0xF6D6, 0x10000, 0xD32D};
constexpr ICSignature kPlatform = IC_SIGNATURE('M', 'S', 'F', 'T');

// With the year, the notice is 86 characters long.
constexpr char kNoticeOpening[] = "Copyright (c) ";
constexpr char kNoticeClosing[] = " Mirelkast. All rights in this profile are reserved by its creators.";
// Each sizeof counts a terminator, hence the - 1. The sum is 14 + 4 + 68 = 86, so a change to
// either text has to keep its length.
static_assert(sizeof kNoticeOpening - 1 == 14 && sizeof kNoticeClosing - 1 == 68);

constexpr std::string_view kLinkDescription = "Linked Profiles created by Mirelkast";
constexpr std::string_view kTemplateDescription = "Template Profiles created by Mirelkast";

// Index i pairs these tags with colorants[i] and gammas[i] of the model, so both lists must stay
// in the order red, green, blue.
constexpr ICSignature kColorantTags[] = {IC_TAG_RED_COLORANT, IC_TAG_GREEN_COLORANT, IC_TAG_BLUE_COLORANT};
constexpr ICSignature kCurveTags[] = {IC_TAG_RED_TRC, IC_TAG_GREEN_TRC, IC_TAG_BLUE_TRC};

// An empty block means that the tag could not be made and becomes the error the caller chose. An
// error of storeTag itself passes through unchanged.
EngineError storeMade(EngineContext* context, ProfileRecord& profile, ICSignature tag,
                      const Block<uint8_t>& made, EngineError ifNotMade) {
    return made ? storeTag(context, profile, tag, viewOf(made)) : ifNotMade;
}

Result<OwnedProfile> openUnderFreeName(EngineContext* context) {
    ProfileDescriptor descriptor{};
    descriptor.version = MOX_DESCRIPTOR_VERSION;
    descriptor.type = MOX_PROFILE_FILE;
    descriptor.clientVersion = MOX_ENGINE_VERSION;
    // GetExtension works on the same field that receives the directory here, so the two calls
    // cannot change places.
    GetProfileDirectory(descriptor.location);
    TRY(GetExtension(context, descriptor.location));
    return openProfile(context, descriptor, MOX_OPEN_READ_WRITE);
}

// Fields not set here stay zero. The connection space is XYZ for each class, in keeping with
// colorants that are stored as XYZ.
Result<ProfileHeader> makeHeader(ICSignature profileClass, ICSignature dataSpace) {
    ProfileHeader header{};
    header.cmmType = kEngineSignature;
    header.version = kVersion2_1;
    header.profileClass = profileClass;
    header.dataSpace = dataSpace;
    header.connectionSpace = IC_SPACE_XYZ;
    TRY(getDateTime(header.date));
    header.fileSignature = IC_FILE_SIGNATURE;
    header.platform = kPlatform;
    header.manufacturer = kMakerSignature;
    std::ranges::copy(kD50, header.illuminant);
    header.creator = kMakerSignature;
    return header;
}

// A header, the notice of rights and a description.
Result<OwnedProfile> startProfile(EngineContext* context, ICSignature profileClass, ICSignature dataSpace) {
    TRY_ASSIGN(OwnedProfile profile, openUnderFreeName(context));
    TRY_ASSIGN(profile->head->header, makeHeader(profileClass, dataSpace));

    // The three sizes add up to 15 + 5 + 69 = 89 bytes, of which the notice and its terminator use
    // 87. The remainder by 10000 holds the year to the four digits that this counts on.
    char notice[sizeof kNoticeOpening + sizeof "yyyy" + sizeof kNoticeClosing];
    const unsigned year = headerOf(*profile).date[0] % 10000;
    std::snprintf(notice, sizeof notice, "%s%04u%s", kNoticeOpening, year, kNoticeClosing);
    TRY(storeMade(context, *profile, IC_TAG_COPYRIGHT, makeTextTag(context, notice), MOX_ERR_NO_MEMORY));

    const std::string_view text = profileClass == IC_CLASS_LINK ? kLinkDescription : kTemplateDescription;
    TRY(storeMade(context, *profile, IC_TAG_DESCRIPTION, makeDescriptionTag(context, text),
                  MOX_ERR_NO_MEMORY));
    return profile;
}

// If a tag cannot be stored, the early return drops the local owner, and the caller gets the error
// instead of a half-filled profile.
Result<OwnedProfile> createRgbProfile(EngineContext* context, ICSignature profileClass,
                                      const RgbModel& model) {
    TRY_ASSIGN(OwnedProfile profile, startProfile(context, profileClass, IC_SPACE_RGB));
    // For these tags the interface reports a lack of memory as MOX_ERR_LAYOUT.
    const auto store = [&](ICSignature tag, const Block<uint8_t>& made) {
        return storeMade(context, *profile, tag, made, MOX_ERR_LAYOUT);
    };
    for (size_t i = 0; i < 3; ++i) TRY(store(kColorantTags[i], makeXyzTag(context, model.colorants[i])));
    // A curve with a single entry is read as a gamma in u8.8, not as a table.
    for (size_t i = 0; i < 3; ++i) TRY(store(kCurveTags[i], makeCurveTag(context, {&model.gammas[i], 1})));
    TRY(store(IC_TAG_WHITE_POINT, makeXyzTag(context, model.white)));
    return profile;
}

double fromFixed2_30(int32_t value) {
    return std::ldexp(value, -kPrimaryFractionBits);
}

// Chromaticities x, y and z add up to 1, as in 0.64 + 0.33 + 0.03, while the XYZ of a colorant
// generally does not. The sum is taken in double because three 2.30 values can overflow an
// int32_t.
bool isChromaticity(const int32_t (&primary)[3]) {
    constexpr double kTolerance = 0.01;
    const double sum = fromFixed2_30(primary[0]) + fromFixed2_30(primary[1]) + fromFixed2_30(primary[2]);
    return std::abs(1 - sum) < kTolerance;
}

// Scales the chromaticities so that the three colorants add up to D50.
Colorants colorantsFromChromaticities(const MonitorColorSpace& monitor) {
    // The same white as kD50, on a scale where Y is 100.
    constexpr float kWhite[] = {96.42F, 100.0F, 82.49F};
    float columns[3][3];
    for (size_t primary = 0; primary < 3; ++primary) {
        for (size_t axis = 0; axis < 3; ++axis) {
            // The record keeps one primary per row, but the matrix needs one per column, so the
            // indices swap here and swap back when the result is read.
            columns[axis][primary] = static_cast<float>(fromFixed2_30(monitor.primaries[primary][axis]));
        }
    }
    float toXyz[3][3];
    chroma2mtrx(&columns[0][0], kWhite, &toXyz[0][0], 1);

    Colorants colorants{};
    for (size_t primary = 0; primary < 3; ++primary) {
        for (size_t axis = 0; axis < 3; ++axis) {
            // The fraction is cut, not rounded: 0.4361 * 65536 = 28580.2 becomes 28580.
            colorants[primary][axis] = truncateToInt32(std::ldexp(toXyz[axis][primary], kTagFractionBits));
        }
    }
    return colorants;
}

// One primary that is no chromaticity is enough for the whole record to be taken as XYZ colorants,
// which are then just shifted to s15.16 without scaling to a white.
Colorants colorantsOf(const MonitorColorSpace& monitor) {
    if (std::ranges::all_of(monitor.primaries, isChromaticity)) return colorantsFromChromaticities(monitor);
    Colorants colorants{};
    for (size_t primary = 0; primary < 3; ++primary) {
        for (size_t axis = 0; axis < 3; ++axis) {
            colorants[primary][axis] =
                monitor.primaries[primary][axis] >> (kPrimaryFractionBits - kTagFractionBits);
        }
    }
    return colorants;
}

RgbModel modelOf(const MonitorColorSpace& monitor) {
    RgbModel model{.colorants = colorantsOf(monitor), .gammas = {}, .white = {}};
    const auto& [red, green, blue] = model.colorants;
    for (size_t i = 0; i < 3; ++i) {
        // Adding 128, half of the last place kept, rounds the shift: a gamma of 2.2 is 144179, and
        // (144179 + 128) >> 8 is 563, or 2.199.
        model.gammas[i] = static_cast<uint16_t>((monitor.gammas[i] + 128) >> 8);  // 16.16 to the nearest 8.8
        // White is what the three colorants give together. The sum is 64 bits wide so that adding
        // them cannot overflow.
        model.white[i] = static_cast<int32_t>(int64_t{red[i]} + green[i] + blue[i]);
    }
    return model;
}

}  // namespace

// A link profile takes the data space as given and gets no colour tags. Unsupported combinations
// are turned away before a file is opened.
Result<OwnedProfile> createTemplateProfile(EngineContext* context, ICSignature profileClass,
                                           ICSignature dataSpace) {
    if (profileClass == IC_CLASS_LINK) return startProfile(context, profileClass, dataSpace);
    const bool isDevice = profileClass == IC_CLASS_INPUT || profileClass == IC_CLASS_DISPLAY;
    if (!isDevice || dataSpace != IC_SPACE_RGB) return MOX_ERR_NOT_SUPPORTED;
    return createRgbProfile(context, profileClass, kTemplateModel);
}

Result<OwnedProfile> createMonitorProfile(EngineContext* context, const MonitorColorSpace& monitor) {
    return createRgbProfile(context, IC_CLASS_DISPLAY, modelOf(monitor));
}

}  // namespace zoepcm

using namespace zoepcm;

EngineError MOX_CreateTemplateProfile(EngineContext* context, ICSignature profileClass, ICSignature dataSpace,
                                      ProfileRecord** profile) {
    if (!context) return MOX_ERR_NO_CONTEXT;
    if (!profile) return MOX_ERR_PARAMETER;
    *profile = nullptr;
    // The result was set to null first, so a failure here leaves the caller with null and not with
    // an old pointer. After release() the profile belongs to the caller.
    TRY_ASSIGN(OwnedProfile created, createTemplateProfile(context, profileClass, dataSpace));
    *profile = created.release();
    return MOX_OK;
}
