// Choosing a white and viewing conditions from the header, the ICC tags and the private information.
#include "profile/readers/viewing.h"

#include <zoepcm/lowlevel/matrix.h>

#include "profile/readers/source.h"

// Picks a white point and viewing conditions for a profile, and offers the pieces as separate
// exported calls. readViewing takes the header's illuminant at once when neither the force flag
// nor the space asks for more; otherwise it reads the private information, then a white, then the
// conditions. Values travel as Result, so an error that is not tolerated ends the chain before an
// exported call has written to its outputs. A white holds its Y in the second place, and most
// paths bring it to a scale where Y is 100.
static_assert(sizeof(CAMInfo) == 28);

namespace zoepcm::profile {
namespace {

constexpr uint32_t kLastVersionWithoutWhite = 0x01040000;
// The low half is all ones, so 0x0107 with any low half still counts as having no conditions, and
// 0x01080000 is the first version that has them.
constexpr uint32_t kLastVersionWithoutConditions = 0x0107FFFF;

constexpr White kD65 = {95.05F, kWhiteY, 108.91F};

// The zero luminance doubles as "not known": readConditions sees it and looks for the viewing
// conditions tag. neutralPreservingCie1994 starts from this value and inherits that.
constexpr CAMInfo kNoAdaptation = {.method = MOX_ADAPT_NONE,
                                   .mode = 0,
                                   .adaptingLuminance = 0,
                                   .background = 0,
                                   .surround = MOX_SURROUND_AVERAGE,
                                   .whiteWeight = 1,
                                   .neutralPreservation = 0};

struct ViewTag {
    White illuminant;
    White surround;
};

template <size_t kCount>
Result<std::array<float, kCount>> readNumberTag(EngineContext* context, ProfileRecord* profile,
                                                ICSignature tag) {
    TRY_ASSIGN(const auto numbers, readFixedTag<kCount>(context, profile, tag));
    return fromFixed(numbers);
}

White scaled(White white, float factor) {
    for (float& value : white) value *= factor;
    return white;
}

Result<White> usable(const White& white) {
    if (!isFinite(white) || white[1] <= 0) return MOX_ERR_INVALID_PROFILE;
    return white;
}

// Some profiles store their white on the scale of 100 already.
Result<White> onScaleOf100(const White& white) {
    // A Y of 1 becomes 100, while a Y of 95 stays. A Y of zero or less is scaled too, and usable
    // then rejects it.
    constexpr float kLeastScaledY = 2;
    return usable(white[1] < kLeastScaledY ? scaled(white, kWhiteY) : white);
}

Result<White> readStoredWhite(EngineContext* context, ProfileRecord* profile, int32_t mode) {
    if (mode == MOX_WHITE_MEDIA) {
        const auto media = readNumberTag<3>(context, profile, IC_TAG_WHITE_POINT);
        // Only a missing tag falls through to the header's illuminant. A white that was read and
        // any other error are both returned here.
        if (media.error() != MOX_ERR_TAG_NOT_FOUND) return media;
    }
    TRY_ASSIGN(const ProfileHeader header, readHeader(context, profile));
    return fromFixed(std::to_array(header.illuminant));
}

Result<White> readWhite(EngineContext* context, ProfileRecord* profile, int32_t mode) {
    TRY_ASSIGN(const White white, readStoredWhite(context, profile, mode));
    return onScaleOf100(white);
}

// The white that `adaptation` takes to the header's illuminant.
Result<White> whiteBefore(EngineContext* context, ProfileRecord* profile, Matrix adaptation) {
    TRY_ASSIGN(White white, readWhite(context, profile, MOX_WHITE_ILLUMINANT));
    // Inverts in place, which is why the matrix is taken by value. The given matrix leads from the
    // wanted white to the illuminant, so the inverse has to be applied to the illuminant to get
    // back.
    TRY(computeInvMtrx(adaptation.data()));
    compute3x3M3x1(adaptation.data(), white.data());
    return usable(white);
}

Result<ViewTag> readViewTag(EngineContext* context, ProfileRecord* profile) {
    // The tag ends with the kind of illuminant, which is not used.
    TRY_ASSIGN(const auto numbers, readNumberTag<7>(context, profile, IC_TAG_VIEWING_CONDITIONS));
    return ViewTag{{numbers[0], numbers[1], numbers[2]}, {numbers[3], numbers[4], numbers[5]}};
}

// The white that the device really has, as opposed to that of the connection space.
Result<White> readOwnWhite(EngineContext* context, ProfileRecord* profile, bool tableBased,
                           const std::optional<PrivateInfo>& info) {
    const bool infoHasWhite = info && info->formatVersion > kLastVersionWithoutWhite;
    // One zero component is enough to pass over the stored white. As infoHasWhite stays true, a
    // table-based profile then skips the header's illuminant below and goes on to the adaptation
    // matrix.
    if (infoHasWhite && std::ranges::count(info->mediaWhite, 0U) == 0) {
        return scaled(fromFixed(std::to_array(info->mediaWhite)), kWhiteY);
    }
    if (tableBased && !infoHasWhite) return readWhite(context, profile, MOX_WHITE_ILLUMINANT);

    const Result<Matrix> adaptation = readAdaptation(context, profile);
    // Only a system failure stops here. Any other error in reading the matrix leads to the media
    // white, and from there to the header's illuminant if that tag is missing too.
    if (isSystemFailure(adaptation.error())) return adaptation.error();
    return adaptation ? whiteBefore(context, profile, *adaptation)
                      : readWhite(context, profile, MOX_WHITE_MEDIA);
}

constexpr CAMInfo neutralPreservingCie1994() {
    CAMInfo conditions = kNoAdaptation;
    conditions.method = MOX_ADAPT_CIE1994;
    conditions.neutralPreservation = 1;
    return conditions;
}

CAMInfo conditionsIn(const PrivateInfo& info) {
    if (info.formatVersion <= kLastVersionWithoutConditions) return neutralPreservingCie1994();
    const PrivateAppearance& stored = info.appearance;
    return {.method = stored.method,
            .mode = stored.mode,
            .adaptingLuminance = fromFixed(stored.adaptingLuminance),
            .background = fromFixed(stored.background),
            .surround = stored.surround,
            .whiteWeight = fromFixed(stored.whiteWeight),
            .neutralPreservation = stored.neutralPreservation};
}

// By the surround's luminance as a share of the white's.
uint32_t surroundFor(double ratio) {
    // With a white of 80, a surround of 16 gives 0.2 and is average, 8 gives 0.1 and is dim, and 4
    // gives 0.05 and is dark. A ratio of exactly 0.06 is dark.
    constexpr double kLeastAverage = 0.2;
    constexpr double kMostDark = 0.06;
    if (ratio >= kLeastAverage) return MOX_SURROUND_AVERAGE;
    return ratio > kMostDark ? MOX_SURROUND_DIM : MOX_SURROUND_DARK;
}

// The eye adapts to a fifth of the white's luminance. A matrix profile is taken for a standard display.
void applyViewTag(const ViewTag& view, bool tableBased, CAMInfo& conditions) {
    constexpr double kAdaptingShare = 0.2;
    constexpr double kDisplayWhite = 80;  // cd/m2
    const double white = tableBased ? view.illuminant[1] : kDisplayWhite;
    if (white == 0) return;

    // For a matrix profile this is 0.2 * 80 = 16, whatever illuminant the tag names. The method,
    // mode and weights already chosen are left alone.
    conditions.adaptingLuminance = static_cast<float>(kAdaptingShare * white);
    conditions.background = kGrayBackground;
    conditions.surround = surroundFor(view.surround[1] / white);
}

Result<CAMInfo> readConditions(EngineContext* context, ProfileRecord* profile, bool tableBased,
                               const std::optional<PrivateInfo>& info) {
    CAMInfo conditions = info ? conditionsIn(*info) : kNoAdaptation;
    // A stored luminance other than 0 wins over the tag. If the tag cannot be read either, the
    // conditions go back with their 0.
    if (conditions.adaptingLuminance == 0) {
        const Result<ViewTag> view = readViewTag(context, profile);
        if (isSystemFailure(view.error())) return view.error();
        if (view) applyViewTag(*view, tableBased, conditions);
    }
    return conditions;
}

// Turns a Result into an error code and a plain buffer. The buffer needs room for kCount floats
// and stays untouched on an error.
template <size_t kCount>
EngineError handOut(const Result<std::array<float, kCount>>& numbers, float* out) {
    if (numbers) std::ranges::copy(*numbers, out);
    return numbers.error();
}

}  // namespace

Result<Matrix> readAdaptation(EngineContext* context, ProfileRecord* profile) {
    return readNumberTag<9>(context, profile, IC_TAG_CHROMATIC_ADAPTATION);
}

Result<Viewing> readViewing(EngineContext* context, ProfileRecord* profile, bool tableBased,
                            ICSignature space, XformFlags flags) {
    const bool forced = (flags & XFORM_FORCE_CAT) != 0;
    if (!forced && space != IC_SPACE_CRGB) {
        TRY_ASSIGN(const White illuminant, readWhite(context, profile, MOX_WHITE_ILLUMINANT));
        return Viewing{illuminant, kNoAdaptation};
    }

    // A profile whose tags cannot be read, such as one being created, still has the white of its header.
    std::optional<PrivateInfo> info;
    if (probeTag(context, profile, MOX_TAG_PRIVATE_INFO) == MOX_OK) {
        // Once the probe has found the tag, a failure to read it is returned and does not count as
        // having no information.
        TRY_ASSIGN(info, readPrivateInfo(context, profile));
    }
    TRY_ASSIGN(White white, readOwnWhite(context, profile, tableBased, info));
    // Comes after readOwnWhite, so an error there is returned even where its white would be
    // replaced.
    if (space == IC_SPACE_CRGB && info && info->formatVersion <= kLastVersionWithoutConditions) white = kD65;
    // Without the flag only IC_SPACE_CRGB gets this far, and its conditions are fixed, whatever
    // the profile stores.
    if (!forced) return Viewing{white, neutralPreservingCie1994()};
    TRY_ASSIGN(const CAMInfo conditions, readConditions(context, profile, tableBased, info));
    return Viewing{white, conditions};
}

}  // namespace zoepcm::profile

using namespace zoepcm;
using namespace zoepcm::profile;

EngineError GetCAMInfo(EngineContext* context, uint32_t tableBased, ProfileRecord* profile, ICSignature space,
                       float* white, CAMInfo* conditions, XformFlags flags) {
    TRY_ASSIGN(const Viewing viewing, readViewing(context, profile, tableBased != 0, space, flags));
    std::ranges::copy(viewing.white, white);
    *conditions = viewing.conditions;
    return MOX_OK;
}

EngineError GetMediaWhitePoint(EngineContext* context, ProfileRecord* profile, float* white, int32_t mode) {
    return handOut(readWhite(context, profile, mode), white);
}

// Multiplies by kWhiteY whatever Y is stored. The scale test belongs to readWhite, which
// GetMediaWhitePoint goes through.
EngineError GetWhitePointFromICProfile(EngineContext* context, ProfileRecord* profile, float* white) {
    TRY_ASSIGN(const White stored, readStoredWhite(context, profile, MOX_WHITE_MEDIA));
    std::ranges::copy(scaled(stored, kWhiteY), white);
    return MOX_OK;
}

EngineError GetChromaticAdaptation(EngineContext* context, ProfileRecord* profile, float* matrix) {
    return handOut(readAdaptation(context, profile), matrix);
}

EngineError GetViewingCondition(EngineContext* context, ProfileRecord* profile, float* illuminant,
                                float* surround) {
    TRY_ASSIGN(const ViewTag view, readViewTag(context, profile));
    std::ranges::copy(view.illuminant, illuminant);
    std::ranges::copy(view.surround, surround);
    return MOX_OK;
}

// The buffer for the white is output only: the calculation starts from the header's illuminant,
// not from what the caller left there.
EngineError UpdateWhite(EngineContext* context, ProfileRecord* profile, const float* adaptation,
                        float* white) {
    Matrix matrix;
    copyMtrx(matrix.data(), adaptation);
    return handOut(whiteBefore(context, profile, matrix), white);
}
