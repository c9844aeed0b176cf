// Whether the two sides of a joint need adapting, and the defaults for what their profiles leave unsaid.
#include <zoepcm/lowlevel/mappers.h>

#include <algorithm>
#include <cmath>

#include "profile/readers/viewing.h"

namespace zoepcm {
namespace {

using profile::kGrayBackground;

// Decides whether two sides of a joint agree, answering MOX_ALL_ONES if they do, 0 if they need
// adapting, or an error code. The larger of the two method codes selects the comparison. On the
// way the helpers write defaults into the caller's CAMInfo records, and the adaptation is later
// built from those completed values, so the comparison has to run first.
constexpr double kWhiteTolerance = 3.0;  // over X, Y and Z together
constexpr double kLuminanceTolerance = 0.001;
constexpr double kWeightTolerance = 0.0001;

// Adapting luminances in cd/m2. A table is taken to describe a print, a matrix a display.
constexpr float kPrintLuminance = 47.746483F;  // 150 / pi
constexpr float kDisplayLuminance = 16.0F;
constexpr float kReferenceLuminance = 63.661976F;  // 200 / pi

constexpr float kWhiteBackground = 100.0F;

// Widening one operand makes the subtraction run in double.
double distance(float a, float b) {
    return std::fabs(double{a} - b);
}

bool whitesAgree(const float* a, const float* b) {
    // The three differences are summed, so small ones add up. D50 (96.42, 100, 82.49) against D65
    // (95.05, 100, 108.9) gives 1.37 + 0 + 26.41 = 27.78, far over the limit.
    return distance(a[0], b[0]) + distance(a[1], b[1]) + distance(a[2], b[2]) < kWhiteTolerance;
}

bool luminancesAgree(const CAMInfo& a, const CAMInfo& b) {
    return distance(a.adaptingLuminance, b.adaptingLuminance) < kLuminanceTolerance;
}

// Clearing the mode on both sides steers agreeForCie1994 into its first branch, where the
// reference conditions replace the zero luminance. Setting the method makes appendAdaptation
// choose this model as well.
void forceCie1994(CAMInfo& from, CAMInfo& to) {
    for (CAMInfo* side : {&from, &to}) {
        side->method = MOX_ADAPT_CIE1994;
        side->mode = 0;
        side->adaptingLuminance = 0;
    }
    from.neutralPreservation = 1;
}

// With equal luminances the CIE 1994 model changes only the white.
void useReferenceConditions(CAMInfo& side) {
    side.adaptingLuminance = kReferenceLuminance;
    side.background = kWhiteBackground;
}

void completeForCie1994(CAMInfo& side, bool isTable, const CAMInfo& other) {
    // A luminance of zero marks conditions that the profile left out. Any other value keeps the
    // side's own settings.
    if (side.adaptingLuminance != 0) return;
    side.adaptingLuminance = isTable ? kPrintLuminance : kDisplayLuminance;
    // The source is completed first. With both sides blank it sees a zero luminance opposite and
    // takes grey; the target then finds the source filled in and copies that grey. If only one
    // side is blank, it takes the other's background.
    side.background = other.adaptingLuminance == 0 ? kGrayBackground : other.background;
}

void completeForAppearance(CAMInfo& side, bool isTable) {
    // When the luminance is missing, the mode, weight, background and surround are replaced along
    // with it, so a side never mixes its own values with defaults.
    if (side.adaptingLuminance != 0) return;
    side.mode = 0;
    side.whiteWeight = 1;
    side.background = kGrayBackground;
    side.adaptingLuminance = isTable ? kPrintLuminance : kDisplayLuminance;
    // A blank table side and a blank matrix side thus get average against dim, and need adapting
    // even if their whites agree.
    side.surround = isTable ? MOX_SURROUND_AVERAGE : MOX_SURROUND_DIM;
}

bool agreeForCie1994(bool sameWhite, CAMInfo& from, bool fromIsTable, CAMInfo& to, bool toIsTable) {
    if (from.mode == 0 && to.mode == 0) {
        // Equal whites return before anything is written, so the records keep their own conditions
        // here.
        if (sameWhite) return true;
        useReferenceConditions(from);
        useReferenceConditions(to);
        return false;
    }
    completeForCie1994(from, fromIsTable, to);
    completeForCie1994(to, toIsTable, from);
    // Backgrounds of 20 and 30 both become 25. They are equal from here on, which is why the test
    // below leaves them out.
    from.background = to.background = (from.background + to.background) / 2;  // the model has only one
    return sameWhite && luminancesAgree(from, to);
}

bool agreeForAppearance(bool sameWhite, CAMInfo& from, bool fromIsTable, CAMInfo& to, bool toIsTable) {
    completeForAppearance(from, fromIsTable);
    completeForAppearance(to, toIsTable);
    // The mode is not compared: a difference there alone does not call for adapting.
    return sameWhite && luminancesAgree(from, to) && from.surround == to.surround &&
           distance(from.whiteWeight, to.whiteWeight) < kWeightTolerance &&
           distance(from.background, to.background) < kLuminanceTolerance;
}

constexpr uint32_t answer(bool identical) {
    return identical ? MOX_ALL_ONES : 0;
}

}  // namespace
}  // namespace zoepcm

using namespace zoepcm;

uint32_t IsIdenticalCAMInfo(uint32_t fromIsTable, uint32_t toIsTable, const float* fromWhite,
                            const float* toWhite, CAMInfo* from, CAMInfo* to, XformFlags flags) {
    const bool sameWhite = whitesAgree(fromWhite, toWhite);
    switch (std::max(from->method, to->method)) {
    case MOX_ADAPT_NONE:
        if (sameWhite) return answer(true);
        // An error code is not 0, so appendJoint, which tests for 0, treats this case like
        // agreement and joins the sides unadapted.
        if ((flags & XFORM_FORCE_CAT) == 0) return MOX_ERR_NOT_SUPPORTED;
        forceCie1994(*from, *to);
        [[fallthrough]];
    case MOX_ADAPT_CIE1994:
        return answer(agreeForCie1994(sameWhite, *from, fromIsTable != 0, *to, toIsTable != 0));
    // Cone scaling depends on the whites alone, so the conditions are neither compared nor
    // completed.
    case MOX_ADAPT_VON_KRIES:
    case MOX_ADAPT_BRADFORD: return answer(sameWhite);
    case MOX_ADAPT_CIECAM97S:
    case MOX_ADAPT_CIECAM02:
        return answer(agreeForAppearance(sameWhite, *from, fromIsTable != 0, *to, toIsTable != 0));
    default: return MOX_ERR_NOT_SUPPORTED;
    }
}
