// The mappers whose step is tone curves on the device side of one conversion: a matrix, gray, or black ink.
#include "engine/transform_builder/entries.h"
#include "engine/transform_builder/joints/joint.h"
#include "engine/transform_builder/mappers/mappers.h"
#include "profile/readers/colorants.h"
#include "profile/readers/selection.h"

namespace zoepcm {
namespace {

using profile::CurveSet;
using profile::isOutputRole;

// Builds pairs of entries in which one is a curve and the other a conversion. For matrix and gray
// profiles the curves are read and checked first, the conversion is built next, and
// appendWithCurves then orders the two by role: curves first on the input side, last on the output
// side. Black works apart from this, with a curve table supplied by the caller and a fixed order.
// The exported functions wrap these mappers, and mappingMtrxModel also makes the joint matrices
// that a caller requests through the next free entry.
constexpr bool isInputRole(uint32_t role) {
    return role == MOX_ROLE_OWN || role == MOX_ROLE_INPUT;
}

// A role on neither side must be stopped early: appendWithCurves would append the curves without
// their conversion and still report success.
constexpr EngineError checkRole(uint32_t role) {
    return isInputRole(role) || isOutputRole(role) ? MOX_OK : MOX_ERR_NOT_SUPPORTED;
}

Result<CurveSet> readUsableCurves(const MapperInput& input) {
    TRY_ASSIGN(CurveSet curves, profile::readToneCurves(input.context, input.profile));
    // Formulas are used only when there is no table, and their gammas must be positive because the
    // output direction divides by them.
    if (!curves.table && !curves.hasPositiveGammas()) return MOX_ERR_INVALID_PROFILE;
    return curves;
}

// Towards the device the curves run backwards. A gamut check leaves formulas as they are: its flag is 0 or
// the top code, which a curve keeps in either direction.
XformListEntry toneCurveEntry(CurveSet curves, uint16_t channels, Bits bits, uint32_t role) {
    if (role == MOX_ROLE_OUTPUT && !curves.table) {
        for (profile::CurveFormula& formula : std::span(curves.formulas).first(curves.count)) {
            // A gamma of 2 becomes 0.5. The flag marks the whole formula as inverted, and its old
            // type bits stay in place.
            formula.gamma = 1 / formula.gamma;
            formula.type |= MOX_CURVE_INVERSE;
        }
    }
    XformListEntry entry = curveSetEntry(std::move(curves), bits);
    // The curve set has been moved away by now, so the kind of the entry tells whether formulas or
    // a table came out of it.
    if (entry.kind == MOX_ENTRY_GAMMA) {
        entry.block.gamma.channels = channels;
    } else {
        entry.block.curves.channels = channels;
        // A table keeps its values and is only marked for use backwards, whereas formulas were
        // already changed above.
        entry.block.curves.inverse = isOutputRole(role) ? MOX_MARKED : 0;
    }
    return entry;
}

// Bit codes for two neighbouring entries. Where they meet, the codes must agree: on the input side
// the curves' output with the conversion's input, on the output side the conversion's output with
// the curves' input.
struct ToneBits {
    Bits curves;
    Bits conversion;
};

constexpr ToneBits kAllNormal = {kNormalToNormal, kNormalToNormal};

// The curves go on the device side of the conversion.
EngineError appendWithCurves(EntryWriter& out, const XformListEntry& conversion, CurveSet curves,
                             uint16_t channels, Bits curveBits, uint32_t role) {
    // Exactly one of the two role tests in this function holds, provided checkRole has accepted
    // the role, so the conversion is appended once.
    if (isOutputRole(role)) TRY(out.append(conversion));
    TRY(out.append(toneCurveEntry(std::move(curves), channels, curveBits, role)));
    return isInputRole(role) ? out.append(conversion) : MOX_OK;
}

// The inverse of a table is no finer than the table, so a short one gets less linear precision.
uint16_t linearBitsBefore(const CurveSet& curves) {
    constexpr unsigned k8BitEntries = 1U << 8;
    constexpr unsigned k10BitEntries = 1U << 10;
    // Formulas and tables of more than 1024 entries get 12 bits. Below that, 257 to 1024 entries
    // get 10 bits and 256 or fewer get 8.
    if (!curves.table || curves.entries > k10BitEntries) return MOX_PROVISIONAL_12_BITS;
    return curves.entries > k8BitEntries ? MOX_PROVISIONAL_10_BITS : MOX_PROVISIONAL_8_BITS;
}

ToneBits matrixBits(uint32_t role, const CurveSet& curves) {
    // Here the curves run forwards, so the length of a table does not limit the linear side and it
    // gets 12 bits.
    if (isInputRole(role)) {
        return {{kNormalBits, MOX_PROVISIONAL_12_BITS}, {MOX_PROVISIONAL_12_BITS, kNormalBits}};
    }
    if (role == MOX_ROLE_OUTPUT) {
        const uint16_t linear = linearBitsBefore(curves);
        return {{linear, kNormalBits}, {kNormalBits, linear}};
    }
    // The remaining role gets 8 bits throughout, at the outer ends as well as between the two
    // entries.
    constexpr Bits kProvisional = {MOX_PROVISIONAL_8_BITS, MOX_PROVISIONAL_8_BITS};
    return {kProvisional, kProvisional};
}

Result<XformListEntry> grayEntry(const MapperInput& input, ICSignature inputSpace, ICSignature outputSpace) {
    // Both the direction and the space have to fit: gray as the input space counts only for an
    // input role. In every other case the output must be gray.
    const bool fromGray = isInputRole(input.selector.role) && inputSpace == IC_SPACE_GRAY;
    if (!fromGray && outputSpace != IC_SPACE_GRAY) return MOX_ERR_LAYOUT;
    // The space at the other end of the conversion, which has to be XYZ or Lab.
    const ICSignature space = fromGray ? outputSpace : inputSpace;
    TRY_ASSIGN(const JointSide side,
               readJointSide(input.context, input.profile, space, MOX_MAPPING_GRAY, input.flags));
    if (space != IC_SPACE_XYZ && space != IC_SPACE_LAB) return MOX_ERR_NOT_SUPPORTED;
    const bool xyz = space == IC_SPACE_XYZ;

    XformListEntry entry = blankEntry(MOX_ENTRY_GRAY);
    GrayParams& gray = entry.block.gray;
    // Only the XYZ end gets high bits. From gray to XYZ this gives normal bits and 1 channel in,
    // high bits and 3 channels out.
    gray.inBits = xyz && !fromGray ? kHighBits : kNormalBits;
    gray.outBits = xyz && fromGray ? kHighBits : kNormalBits;
    gray.inChannels = fromGray ? 1 : 3;
    gray.outChannels = fromGray ? 3 : 1;
    gray.inSpace = inputSpace;
    gray.outSpace = outputSpace;
    // The white is all that is used of the joint side read above.
    std::ranges::copy(side.viewing.white, gray.white);
    if (fromGray) {
        gray.mode = xyz ? MOX_GRAY_TO_XYZ : MOX_GRAY_TO_LAB;
    } else {
        gray.mode = xyz ? MOX_XYZ_TO_GRAY : MOX_LAB_TO_GRAY;
    }
    return entry;
}

XformListEntry blackEntry(ICSignature inputSpace, ICSignature outputSpace) {
    XformListEntry entry = blankEntry(MOX_ENTRY_BLACK);
    BlackEntry& black = entry.block.black;
    black.inBits = black.outBits = kNormalBits;
    black.inChannels = 3;
    black.outChannels = 1;
    black.inSpace = inputSpace;
    black.outSpace = outputSpace;
    return entry;
}

XformListEntry blackCurveEntry(BlackCurve black) {
    CurveSet curve;
    curve.count = 1;
    curve.table = std::move(black.table);
    curve.entries = black.entries;
    // With a gamma of 1 the formula changes nothing, so a curve without a table is still well
    // defined.
    curve.formulas[0].gamma = 1;
    XformListEntry entry = curveSetEntry(std::move(curve), kNormalToNormal);
    // The width and the mark belong to the table form only. The width has to be set here because
    // the curve set built above does not carry it, and the mark is set whatever the role.
    if (entry.kind == MOX_ENTRY_CURVES) {
        entry.block.curves.storedBytes = black.bytesPerEntry;
        entry.block.curves.inverse = MOX_MARKED;
    }
    return entry;
}

// Each case uses only one of the two whites or the matrix. The direction matters for the plain
// cRGB code alone, where it picks the first white towards XYZ and the second away from it.
Result<XformListEntry> entryForJointCode(uint16_t code, const float* firstWhite, const float* secondWhite,
                                         bool toXyz, const float* matrix) {
    switch (code) {
    case MOX_JOINT_CRGB: return toXyz ? crgbToXyzEntry(firstWhite) : xyzToCrgbEntry(secondWhite);
    case MOX_JOINT_CRGB_TO_RELATIVE: return crgbToRelativeEntry(secondWhite);
    case MOX_JOINT_RELATIVE_TO_CRGB: return relativeToCrgbEntry(firstWhite);
    case MOX_JOINT_GIVEN_8_TO_8:
    case MOX_JOINT_GIVEN_8_TO_11:
    case MOX_JOINT_GIVEN_11_TO_8: return givenMatrixEntry(code, matrix);
    default: return MOX_ERR_NOT_SUPPORTED;
    }
}

}  // namespace

EngineError mapMatrix(EntryWriter& out, const MapperInput& input, MatrixUse use) {
    const uint32_t role = input.selector.role;
    // Unusable curves are reported ahead of an unsupported role; mapGray checks in the opposite
    // order.
    TRY_ASSIGN(CurveSet curves, readUsableCurves(input));
    TRY(checkRole(role));
    TRY_ASSIGN(const uint32_t version, formatVersionOf(input));
    TRY_ASSIGN(const auto affine,
               profile::readMatrix(input.context, input.profile, input.selector, input.flags));

    // The bits depend on the length of the curve table, so they must be worked out before the
    // curves are moved into their entry below. Gamut checks and PostScript use normal bits
    // throughout.
    const ToneBits bits = use == MatrixUse::Match ? matrixBits(role, curves) : kAllNormal;
    XformListEntry matrix = matrixEntry(affine, bits.conversion, MOX_RESCALE_OPEN, version);
    // A gamut check uses the same matrix under another kind.
    if (use == MatrixUse::GamutCheck) matrix.kind = MOX_ENTRY_MATRIX_GAMUT;
    return appendWithCurves(out, matrix, std::move(curves), 3, bits.curves, role);
}

EngineError mapGray(EntryWriter& out, const MapperInput& input, ICSignature inputSpace,
                    ICSignature outputSpace) {
    TRY(checkRole(input.selector.role));
    TRY_ASSIGN(CurveSet curves, readUsableCurves(input));
    TRY_ASSIGN(const XformListEntry gray, grayEntry(input, inputSpace, outputSpace));
    // Normal bits suit the curve in both directions, because it always meets the gray end of the
    // conversion and never the XYZ end with its high bits.
    return appendWithCurves(out, gray, std::move(curves), 1, kNormalToNormal, input.selector.role);
}

EngineError mapBlack(EntryWriter& out, uint32_t role, ICSignature inputSpace, ICSignature outputSpace,
                     BlackCurve black) {
    // Refused before anything is appended, so the list stays as it was.
    if (role == MOX_ROLE_INPUT || role == MOX_ROLE_PREVIEW) return MOX_ERR_NOT_SUPPORTED;
    // The conversion comes first and reduces three channels to one, which the curve then corrects.
    TRY(out.append(blackEntry(inputSpace, outputSpace)));
    return out.append(blackCurveEntry(std::move(black)));
}

}  // namespace zoepcm

using namespace zoepcm;

EngineError mappingMtrxModel(EngineContext* context, XformListEntry* entries, uint32_t* count,
                             ProfileRecord* profile, TagSelector selector, XformFlags flags,
                             const float* firstWhite, const float* secondWhite, uint32_t toXyz,
                             const float* jointMatrix) {
    return appendEntries(context, entries, count, [&](EntryWriter& out) -> EngineError {
        TRY(out.checkRoom());
        // The caller leaves its request in the slot just past the last entry, so the room check
        // must come first to make sure that this slot exists.
        const MatrixEntry& request = out[out.count()].block.matrix;
        if (request.jointCode == MOX_JOINT_NONE) {
            // Only this path reads a profile and needs a context; a joint matrix can be made
            // without one.
            if (!context) return MOX_ERR_NO_CONTEXT;
            return mapMatrix(out, {context, profile, selector, flags}, MatrixUse::Match);
        }
        TRY_ASSIGN(XformListEntry joint,
                   entryForJointCode(request.jointCode, firstWhite, secondWhite, toXyz != 0, jointMatrix));
        // The mark is copied before the append, since the request is a reference into the very
        // slot that the new entry will fill.
        joint.block.matrix.jointMark = request.jointMark;
        return appendJointMatrix(out, joint);
    });
}

EngineError mappingMtrxGamutModel(EngineContext* context, XformListEntry* entries, uint32_t* count,
                                  ProfileRecord* profile, TagSelector selector, XformFlags flags) {
    return runMapper(entries, count, mapMatrix, {context, profile, selector, flags}, MatrixUse::GamutCheck);
}

// Differs from the ordinary matrix model only in its normal bits; the entry keeps the plain matrix
// kind.
EngineError mappingPS2MtrxModel(EngineContext* context, XformListEntry* entries, uint32_t* count,
                                ProfileRecord* profile, TagSelector selector, XformFlags flags) {
    return runMapper(entries, count, mapMatrix, {context, profile, selector, flags}, MatrixUse::PostScript);
}

EngineError mappingGrayModel(EngineContext* context, XformListEntry* entries, uint32_t* count,
                             ProfileRecord* profile, TagSelector selector, XformFlags flags,
                             ICSignature inputSpace, ICSignature outputSpace) {
    return runMapper(entries, count, mapGray, {context, profile, selector, flags}, inputSpace, outputSpace);
}

EngineError mappingBlackModel(EngineContext* context, XformListEntry* entries, uint32_t* count,
                              ProfileRecord* /*profile*/, TagSelector selector, XformFlags /*flags*/,
                              ICSignature inputSpace, ICSignature outputSpace, uint16_t* blackTable,
                              uint16_t blackEntries, uint16_t bytesPerEntry) {
    if (!context) return MOX_ERR_NO_CONTEXT;
    // The context is checked first because the table's block is built with it.
    BlackCurve black = {{context, blackTable, blackEntries}, blackEntries, bytesPerEntry};
    return appendEntries(context, entries, count, [&](EntryWriter& out) {
        // Moving the curve out means that this function object can do its work only once.
        return mapBlack(out, selector.role, inputSpace, outputSpace, std::move(black));
    });
}
