// The single steps of a joint: matrices into and out of CRGB, and the conversions between XYZ and Lab.
#include <zoepcm/lowlevel/matrix.h>

#include "engine/build/entries.h"
#include "engine/build/joints/joint.h"

namespace zoepcm {
namespace {

// The chromaticities x, y, z of red, green and blue, in columns.
constexpr Matrix kCrgbPrimaries = {0.7347F, -0.0860F, 0.0957F,   //
                                   0.2653F, 1.0860F,  -0.0314F,  //
                                   0,       0,        0.9357F};

// In each column of the primaries the three figures add up to 1, as chromaticities must: 0.7347 +
// 0.2653 + 0 for red. A replacement has to keep that.
Matrix crgbMatrix(const float* white, bool toXyz) {
    Matrix matrix;
    chroma2mtrx(kCrgbPrimaries.data(), white, matrix.data(), toXyz);
    return matrix;
}

XformListEntry jointEntry(const float* matrix, Bits bits) {
    XformListEntry entry = matrixEntry(matrix, bits, MOX_RESCALE_OPEN, MOX_ENGINE_VERSION);
    // The middle stays at kHighBits whatever the ends are, even for a given matrix with
    // kNormalBits on both sides.
    entry.block.matrix.midBits = kHighBits;
    return entry;
}

XformListEntry relativeEntry(const Matrix& matrix, const float* white) {
    XformListEntry entry = jointEntry(matrix.data(), kHighToHigh);
    std::copy_n(white, 3, entry.block.matrix.white);
    return entry;
}

XformListEntry crgbToRelative(const float* white) {
    Matrix matrix = crgbToXyz(white);
    // `i / 3` is the row, which yields one component of XYZ, so the result becomes a percentage of
    // white. With a white Z of 80, entries 6 to 8 grow by 1.25.
    for (int i = 0; i < 9; ++i) matrix[i] = static_cast<float>(matrix[i] * (100.0 / white[i / 3]));
    return relativeEntry(matrix, white);
}

XformListEntry relativeToCrgb(const float* white) {
    Matrix matrix = xyzToCrgb(white);
    // `i % 3` is the column, which takes one component in, so the percentage is undone before the
    // matrix applies. With a white Z of 80, entries 2, 5 and 8 shrink to 0.8, the inverse of the
    // 1.25 in crgbToRelative.
    for (int i = 0; i < 9; ++i) matrix[i] = static_cast<float>(matrix[i] * (white[i % 3] / 100.0));
    return relativeEntry(matrix, white);
}

Result<XformListEntry> entryForCode(uint16_t code, const float* firstWhite, const float* secondWhite,
                                    bool toXyz, const float* given) {
    // Which white counts depends on the code. Plain CRGB takes the first on the way to XYZ and the
    // second on the way back, while the relative codes ignore `toXyz` and have a fixed white each.
    // `given` matters to the last three codes alone.
    switch (code) {
    case MOX_JOINT_CRGB:
        return jointEntry(crgbMatrix(toXyz ? firstWhite : secondWhite, toXyz).data(), kHighToHigh);
    case MOX_JOINT_CRGB_TO_RELATIVE: return crgbToRelative(secondWhite);
    case MOX_JOINT_RELATIVE_TO_CRGB: return relativeToCrgb(firstWhite);
    case MOX_JOINT_GIVEN_8_TO_8: return jointEntry(given, kNormalToNormal);
    case MOX_JOINT_GIVEN_8_TO_11: return jointEntry(given, {kNormalBits, kHighBits});
    case MOX_JOINT_GIVEN_11_TO_8: return jointEntry(given, {kHighBits, kNormalBits});
    default: return MOX_ERR_NOT_SUPPORTED;
    }
}

EngineError appendLabConversion(XformListEntry* entries, uint32_t* count, uint32_t kind, const float* white) {
    return appendEntries(nullptr, entries, count,
                         [&](EntryWriter& out) { return out.append(labConversionEntry(kind, white)); });
}

}  // namespace

Matrix crgbToXyz(const float* white) {
    return crgbMatrix(white, true);
}

Matrix xyzToCrgb(const float* white) {
    return crgbMatrix(white, false);
}

Result<XformListEntry> jointMatrixEntry(uint16_t code, const float* firstWhite, const float* secondWhite,
                                        bool toXyz, const float* given) {
    TRY_ASSIGN(XformListEntry entry, entryForCode(code, firstWhite, secondWhite, toXyz, given));
    // A zero in the white, for example, makes the division in crgbToRelative infinite. Checking
    // the finished matrix catches this for each code, and also a given matrix that is not finite.
    if (!profile::isFinite(entry.block.matrix.matrix)) return MOX_ERR_INVALID_PROFILE;  // a degenerate white
    entry.block.matrix.jointCode = code;
    return entry;
}

XformListEntry labConversionEntry(uint32_t kind, const float* white) {
    // Kinds other than these two count as conversions out of Lab, so callers must pass one of the
    // four. The Lab side gets kNormalBits and the XYZ side kHighBits, in either direction.
    const bool toLab = kind == MOX_ENTRY_XYZ_TO_LAB || kind == MOX_ENTRY_RELATIVE_TO_LAB;
    XformListEntry entry = blankEntry(kind);
    // The entry keeps its own copy, so the caller's white need not outlive the call.
    std::copy_n(white, 3, entry.block.lab.white);
    entry.block.lab.inBits = toLab ? kHighBits : kNormalBits;
    entry.block.lab.outBits = toLab ? kNormalBits : kHighBits;
    return entry;
}

}  // namespace zoepcm

using namespace zoepcm;

EngineError mappingXYZ2LabModel(XformListEntry* entries, const float* white, uint32_t* count) {
    return appendLabConversion(entries, count, MOX_ENTRY_XYZ_TO_LAB, white);
}

EngineError mappingLab2XYZModel(XformListEntry* entries, const float* white, uint32_t* count) {
    return appendLabConversion(entries, count, MOX_ENTRY_LAB_TO_XYZ, white);
}

// The relative pair differs from the XYZ pair in the entry's kind alone: the code sizes follow
// from the direction, and the white is stored in both.
EngineError mappingXnYnZn2LabModel(XformListEntry* entries, const float* white, uint32_t* count) {
    return appendLabConversion(entries, count, MOX_ENTRY_RELATIVE_TO_LAB, white);
}

EngineError mappingLab2XnYnZnModel(XformListEntry* entries, const float* white, uint32_t* count) {
    return appendLabConversion(entries, count, MOX_ENTRY_LAB_TO_RELATIVE, white);
}
