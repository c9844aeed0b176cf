// Which steps join two colour spaces. Neighbouring matrices are merged later, so a step that undoes the one
// before it costs nothing when pixels are converted.
#include "engine/transform_builder/joints/joint.h"

namespace zoepcm {
namespace {

// The RGB of a joint that starts or ends in a device's RGB. Its white is D50.
constexpr Matrix kRgbToXyz = {0.4908F,  0.3494F,  0.1240F,   //
                              0.2538F,  0.6886F,  0.05756F,  //
                              0.02235F, 0.09695F, 0.7056F};
// The inverse of kRgbToXyz up to rounding: its first row times the other's first column gives
// 1.3492 - 0.3406 - 0.0083, about 1. If one matrix changes, the other must follow.
constexpr Matrix kXyzToRgb = {2.749F,  -1.342F,  -0.3735F,  //
                              -1.018F, 1.966F,   0.01846F,  //
                              0.0527F, -0.2276F, 1.427F};
// Matches the row sums of kRgbToXyz times 100: 0.4908 + 0.3494 + 0.1240 = 0.9642. Equal amounts of
// red, green and blue therefore give this white.
constexpr White kRgbWhite = {96.42F, 100.0F, 82.49F};

// "Source" and "target" are CRGB with the white of the side that the joint comes from, and goes to.
enum Step : uint8_t {
    // Has to stay the first enumerator. Its value is 0, which is what a short initialiser in
    // kRoutes leaves in the unused places, and an empty one in all five.
    kNothing,  // fills up a short route
    kXyzToSource,
    kXyzToTarget,
    kSourceToXyz,
    kTargetToXyz,
    // This step and kTargetToLab append two entries each, so a route can yield more entries than
    // it has steps.
    kLabToSource,
    kTargetToLab,
    kFromRgb,
    // Uses the same matrix as kFromRgb but leaves its output at normal bits.
    kFromRgbAt8Bits,
    kToRgb,
    kAdapt,
};

using Steps = std::array<Step, 5>;

// Five steps are the longest route, RGB to RGB with adapting. A longer one would need a larger
// Steps array.
struct Route {
    ICSignature from;
    ICSignature to;
    Steps plain;  // where the two sides agree on white and viewing conditions
    // Adaptation works from CRGB to CRGB, so kAdapt follows a step that ends in the source's CRGB
    // and precedes one that starts from the target's.
    Steps adapting;
};

// The table below pairs each of these four spaces with each of the four, in both directions, which
// makes 16 routes.
constexpr ICSignature kXyz = IC_SPACE_XYZ;
constexpr ICSignature kLab = IC_SPACE_LAB;
constexpr ICSignature kRgb = IC_SPACE_RGB;
constexpr ICSignature kCrgb = IC_SPACE_CRGB;

// clang-format off
constexpr Route kRoutes[] = {
    {kXyz,  kXyz,  {},                                   {kXyzToSource, kAdapt, kTargetToXyz}},
    {kXyz,  kLab,  {kXyzToSource, kTargetToLab},         {kXyzToSource, kAdapt, kTargetToLab}},
    {kXyz,  kRgb,  {kToRgb},                             {kXyzToSource, kAdapt, kTargetToXyz, kToRgb}},
    {kXyz,  kCrgb, {kXyzToTarget},                       {kXyzToSource, kAdapt, kTargetToXyz, kXyzToTarget}},
    {kLab,  kXyz,  {kLabToSource, kSourceToXyz},         {kLabToSource, kAdapt, kTargetToXyz}},
    {kLab,  kLab,  {},                                   {kLabToSource, kAdapt, kTargetToLab}},
    {kLab,  kRgb,  {kLabToSource, kSourceToXyz, kToRgb}, {kLabToSource, kAdapt, kTargetToXyz, kToRgb}},
    {kLab,  kCrgb, {kLabToSource},                       {kLabToSource, kAdapt, kTargetToXyz, kXyzToTarget}},
    {kRgb,  kXyz,  {kFromRgb},
                   {kFromRgb, kXyzToSource, kAdapt, kTargetToXyz}},
    {kRgb,  kLab,  {kFromRgbAt8Bits, kXyzToTarget, kTargetToLab},
                   {kFromRgbAt8Bits, kXyzToSource, kAdapt, kTargetToLab}},
    {kRgb,  kRgb,  {},
                   {kFromRgb, kXyzToSource, kAdapt, kTargetToXyz, kToRgb}},
    {kRgb,  kCrgb, {kFromRgb, kXyzToTarget},
                   {kFromRgb, kXyzToSource, kAdapt, kTargetToXyz, kXyzToTarget}},
    {kCrgb, kXyz,  {kSourceToXyz, kXyzToSource, kSourceToXyz},
                   {kSourceToXyz, kXyzToSource, kAdapt, kTargetToXyz}},
    {kCrgb, kLab,  {kTargetToLab},
                   {kSourceToXyz, kXyzToSource, kAdapt, kTargetToLab}},
    {kCrgb, kRgb,  {kSourceToXyz, kToRgb},
                   {kSourceToXyz, kXyzToSource, kAdapt, kTargetToXyz, kToRgb}},
    {kCrgb, kCrgb, {},
                   {kSourceToXyz, kXyzToSource, kAdapt, kTargetToXyz, kXyzToTarget}},
};
// clang-format on

// An RGB side is adapted as the fixed RGB's white, whatever its profile says.
Viewing adaptedViewing(const JointSide& side) {
    // Only the white is replaced. The conditions stay those of the side, so its method and
    // luminance still count.
    return {side.space == kRgb ? kRgbWhite : side.viewing.white, side.viewing.conditions};
}

EngineError appendStep(EntryWriter& out, Step step, const JointSide& from, const JointSide& to) {
    const float* source = from.viewing.white.data();
    const float* target = to.viewing.white.data();
    // These matrices are constants, so they skip the check for finite values that
    // appendJointMatrix makes on matrices derived from a white.
    const auto appendGiven = [&](uint16_t code, const Matrix& matrix) {
        return out.append(givenMatrixEntry(code, matrix.data()));
    };
    switch (step) {
    case kXyzToSource: return appendJointMatrix(out, xyzToCrgbEntry(source));
    case kXyzToTarget: return appendJointMatrix(out, xyzToCrgbEntry(target));
    case kSourceToXyz: return appendJointMatrix(out, crgbToXyzEntry(source));
    case kTargetToXyz: return appendJointMatrix(out, crgbToXyzEntry(target));
    case kLabToSource:
        // Lab first becomes XYZ relative to the white, and the matrix after it multiplies the
        // white back in. Both entries need the same white, or the colours would shift.
        TRY(out.append(labConversionEntry(MOX_ENTRY_LAB_TO_RELATIVE, source)));
        return appendJointMatrix(out, relativeToCrgbEntry(source));
    case kTargetToLab:
        // The mirror image of kLabToSource: the matrix divides by the target's white before the
        // Lab conversion.
        TRY(appendJointMatrix(out, crgbToRelativeEntry(target)));
        return out.append(labConversionEntry(MOX_ENTRY_RELATIVE_TO_LAB, target));
    case kFromRgb: return appendGiven(MOX_JOINT_GIVEN_8_TO_11, kRgbToXyz);
    case kFromRgbAt8Bits: return appendGiven(MOX_JOINT_GIVEN_8_TO_8, kRgbToXyz);
    case kToRgb: return appendGiven(MOX_JOINT_GIVEN_11_TO_8, kXyzToRgb);
    case kAdapt: return appendAdaptation(out, adaptedViewing(from), adaptedViewing(to));
    case kNothing: break;
    }
    return MOX_OK;
}

}  // namespace

Result<JointSide> readJointSide(EngineContext* context, ProfileRecord* profile, ICSignature space,
                                uint32_t mappingKind, XformFlags flags) {
    // Matrix, grey and matrix-with-gamut mappings count as not table-based; any other kind,
    // MOX_MAPPING_NONE included, counts as a table. That choice later decides between print and
    // display defaults.
    TRY_ASSIGN(const Viewing viewing,
               profile::readViewing(context, profile, isTableBased(mappingKind), space, flags));
    return JointSide{space, mappingKind, viewing};
}

EngineError appendJoint(EntryWriter& out, JointSide& from, JointSide& to, XformFlags flags) {
    // Sides that differ but name no method are joined as they are.
    const bool adapt = IsIdenticalCAMInfo(isTableBased(from.mappingKind), isTableBased(to.mappingKind),
                                          from.viewing.white.data(), to.viewing.white.data(),
                                          &from.viewing.conditions, &to.viewing.conditions, flags) == 0;
    // Matches the exact pair of spaces, so the order of the table has no effect on the result.
    const Route* route = std::ranges::find_if(kRoutes, [&](const Route& candidate) {
        return candidate.from == from.space && candidate.to == to.space;
    });
    // A space outside the four, such as a device's CMYK, ends here before any entry is written.
    // The viewing conditions may already have been completed by then.
    if (route == std::end(kRoutes)) return MOX_ERR_NOT_SUPPORTED;

    const uint32_t first = out.count();
    // The steps run after the comparison above because kAdapt reads the conditions it has filled
    // in. A failing step ends the joint with its error.
    for (const Step step : adapt ? route->adapting : route->plain) TRY(appendStep(out, step, from, to));
    // Every route from XYZ that has steps begins with a matrix, so the matrix part of the first
    // entry may be marked. The count is compared because XYZ to XYZ without adapting appends
    // nothing, and out[first] would then not belong to this joint.
    if (from.space == kXyz && out.count() > first) out[first].block.matrix.jointMark = MOX_MARKED;
    return MOX_OK;
}

}  // namespace zoepcm

using namespace zoepcm;

EngineError mappingColorSpace(XformListEntry* entries, uint32_t* count, ICSignature fromSpace,
                              ICSignature toSpace, const float* fromWhite, const float* toWhite,
                              CAMInfo* from, CAMInfo* to, uint32_t fromKind, uint32_t toKind,
                              XformFlags flags) {
    // Each side holds a copy of the caller's conditions, and appendJoint completes the copies.
    JointSide source = {fromSpace, fromKind, viewingAt(fromWhite, from)};
    JointSide target = {toSpace, toKind, viewingAt(toWhite, to)};
    const EngineError result = appendEntries(
        nullptr, entries, count, [&](EntryWriter& out) { return appendJoint(out, source, target, flags); });
    *from = source.viewing.conditions;
    *to = target.viewing.conditions;
    // The completed conditions have been copied back by now whatever the result, so the caller's
    // records can change even when an error is returned.
    return result;
}
