// Whether a profile has the tags that its class requires.
#include <algorithm>
#include <array>

#include "profile/record.h"

namespace zoepcm {
namespace {

// Lists of signatures end at their first 0.
using Signatures = std::array<ICSignature, 9>;

// One row of the table below. A profile passes with the whole of tags or the whole of tagsInstead;
// a mixture of the two does not count. Entries that a row leaves out are zero.
struct Requirement {
    ICSignature profileClass;
    Signatures spaces;  // none: any
    Signatures tags;
    Signatures tagsInstead = {};  // accepted from version 2.1
};

constexpr Signatures kMatrixTags = {IC_TAG_RED_COLORANT, IC_TAG_GREEN_COLORANT, IC_TAG_BLUE_COLORANT,
                                    IC_TAG_RED_TRC,      IC_TAG_GREEN_TRC,      IC_TAG_BLUE_TRC};
constexpr Signatures kBothTables = {IC_TAG_A2B0, IC_TAG_B2A0};
constexpr Signatures kPrinterTables = {IC_TAG_A2B0, IC_TAG_A2B1, IC_TAG_A2B2, IC_TAG_B2A0,
                                       IC_TAG_B2A1, IC_TAG_B2A2, IC_TAG_GAMUT};
// These nine fill the array, so no 0 ends the list. Code that walks a list has to stop at its end
// as well.
constexpr Signatures kPrinterSpaces = {IC_SPACE_RGB,  IC_SPACE_CMY,  IC_SPACE_CMYK,
                                       IC_SPACE_5CLR, IC_SPACE_6CLR, IC_SPACE_7CLR,
                                       IC_SPACE_8CLR, IC_SPACE_9CLR, IC_SPACE_10CLR};
constexpr Signatures kOtherSpaces = {IC_SPACE_XYZ, IC_SPACE_LAB,  IC_SPACE_LUV, IC_SPACE_YCBCR,
                                     IC_SPACE_YXY, IC_SPACE_GRAY, IC_SPACE_HSV, IC_SPACE_HLS};

// The first row that fits counts. A profile that none fits is invalid.
constexpr Requirement kRequirements[] = {
    {IC_CLASS_INPUT, {IC_SPACE_RGB}, kMatrixTags, {IC_TAG_A2B0}},
    {IC_CLASS_INPUT, {IC_SPACE_GRAY}, {IC_TAG_GRAY_TRC}, {IC_TAG_A2B0}},
    {IC_CLASS_INPUT, {IC_SPACE_CMYK, IC_SPACE_CMY}, {IC_TAG_A2B0}},
    {IC_CLASS_INPUT, {}, {}},
    {IC_CLASS_DISPLAY, {IC_SPACE_RGB}, kMatrixTags, kBothTables},
    {IC_CLASS_DISPLAY, {IC_SPACE_GRAY}, {IC_TAG_GRAY_TRC}, kBothTables},
    {IC_CLASS_OUTPUT, kPrinterSpaces, kPrinterTables},
    {IC_CLASS_OUTPUT, {IC_SPACE_GRAY}, {IC_TAG_GRAY_TRC}},
    {IC_CLASS_LINK, {}, {IC_TAG_PROFILE_SEQUENCE, IC_TAG_A2B0}},
    {IC_CLASS_ABSTRACT, {}, {IC_TAG_A2B0}},
    {IC_CLASS_COLOR_SPACE, {}, kBothTables},
    {IC_CLASS_NAMED_COLOR, {}, {IC_TAG_NAMED_COLOR2}},
};

bool isEmpty(const Signatures& list) {
    return list.front() == 0;
}

// A signature of 0 is refused first, since it would otherwise match the zeros that fill up a
// shorter list.
bool contains(const Signatures& list, ICSignature signature) {
    return signature != 0 && std::ranges::find(list, signature) != list.end();
}

bool isKnownSpace(ICSignature space) {
    return contains(kPrinterSpaces, space) || contains(kOtherSpaces, space);
}

// A space such as 2CLR, told by the bits of its last three letters.
bool looksLikeGenericSpace(ICSignature space) {
    // The first letter is masked out, so 2CLR and 3CLR both pass. Extra bits do no harm:
    // lower-case letters pass too, as c (63) contains the bits of C (43).
    constexpr ICSignature kGenericBits = IC_SIGNATURE(0, 'C', 'L', 'R');
    return (space & kGenericBits) == kGenericBits;
}

// Zeros count as present, so an empty list is always satisfied. That is what lets a row without
// tags accept a profile.
bool hasAll(const ProfileRecord& profile, const Signatures& tags) {
    return std::ranges::all_of(tags, [&](ICSignature tag) { return tag == 0 || hasTag(profile, tag); });
}

bool hasRequiredTags(const ProfileRecord& profile, const ProfileInfo& header) {
    if (!hasAll(profile, {IC_TAG_DESCRIPTION, IC_TAG_COPYRIGHT})) return false;
    // A link profile is excused from having a white point.
    if (header.profileClass != IC_CLASS_LINK && !hasTag(profile, IC_TAG_WHITE_POINT)) return false;

    for (const Requirement& row : kRequirements) {
        if (row.profileClass != header.profileClass) continue;
        // Input with CMYK stops at the row that wants A2B0, while input with Lab goes on to the
        // row for any space. Display with CMYK fits no row and fails.
        if (!isEmpty(row.spaces) && !contains(row.spaces, header.dataSpace)) continue;
        // The test for an empty list matters: hasAll() is true for one, so without it each row
        // that has no alternative would accept whatever it was given.
        const bool mayUseOthers = !isEmpty(row.tagsInstead) && header.version >= kVersion2_1;
        return hasAll(profile, row.tags) || (mayUseOthers && hasAll(profile, row.tagsInstead));
    }
    return false;
}

}  // namespace
}  // namespace zoepcm

using namespace zoepcm;

EngineError MOX_ValidateProfile(EngineContext* context, ProfileRecord* profile) {
    TRY(checkHandles(context, profile));
    // The checks below read the header and look up tags, so a profile opened just for writing is
    // refused first.
    if (isWriteOnly(*profile)) return MOX_ERR_ACCESS_MODE;
    ProfileInfo header{};
    TRY(MOX_GetProfileInfo(context, profile, &header));

    if (!isKnownSpace(header.dataSpace)) {
        // A generic space outside the known lists, such as 2CLR, gets an error of its own, which
        // tells it apart from a header that makes no sense.
        return looksLikeGenericSpace(header.dataSpace) ? MOX_ERR_CONFIGURATION : MOX_ERR_INVALID_PROFILE;
    }
    // The tags are looked up last, once the header has passed.
    const bool isValid = isKnownSpace(header.connectionSpace) && header.fileSignature == IC_FILE_SIGNATURE &&
                         hasRequiredTags(*profile, header);
    return isValid ? MOX_OK : MOX_ERR_INVALID_PROFILE;
}
