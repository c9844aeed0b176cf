// The single steps of a joint: matrices into and out of CRGB, and the conversions between XYZ and Lab.
#include <zoepcm/lowlevel/matrix.h>

#include "engine/transform_builder/entries.h"
#include "engine/transform_builder/joints/joint.h"

namespace zoepcm {
namespace {

// The chromaticities x, y, z of red, green and blue, in columns.
constexpr Matrix kCrgbPrimaries = {0.7347F, -0.0860F, 0.0957F,   //
                                   0.2653F, 1.0860F,  -0.0314F,  //
                                   0,       0,        0.9357F};

// Both directions start from the same primaries, so crgbToXyz and xyzToCrgb undo each other, up to
// rounding, only when they are given the same white.
Matrix crgbMatrix(const float* white, bool toXyz) {
    Matrix matrix;
    chroma2mtrx(kCrgbPrimaries.data(), white, matrix.data(), toXyz);
    return matrix;
}

// Joint matrices are marked MOX_RESCALE_OPEN, whereas the adaptation matrix is marked
// MOX_RESCALE_NEVER. The code records which kind of joint step the matrix stands for.
XformListEntry jointEntry(uint16_t code, const float* matrix, Bits bits = kHighToHigh) {
    XformListEntry entry = matrixEntry(matrix, bits, MOX_RESCALE_OPEN, MOX_ENGINE_VERSION);
    entry.block.matrix.midBits = kHighBits;
    entry.block.matrix.jointCode = code;
    return entry;
}

// The white is already worked into the matrix; it is stored beside it so that the entry still
// tells which white was used.
XformListEntry relativeEntry(uint16_t code, const Matrix& matrix, const float* white) {
    XformListEntry entry = jointEntry(code, matrix.data());
    std::copy_n(white, 3, entry.block.matrix.white);
    return entry;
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

XformListEntry crgbToXyzEntry(const float* white) {
    return jointEntry(MOX_JOINT_CRGB, crgbToXyz(white).data());
}

XformListEntry xyzToCrgbEntry(const float* white) {
    return jointEntry(MOX_JOINT_CRGB, xyzToCrgb(white).data());
}

// Divides each row by the white.
XformListEntry crgbToRelativeEntry(const float* white) {
    Matrix matrix = crgbToXyz(white);
    for (size_t i = 0; i < matrix.size(); ++i) {
        // Index i / 3 is the row: entries 0 to 2 make X and use white[0], entry 4 makes Y and uses
        // white[1]. The white itself then comes out as kWhiteY in all three. A zero in the white
        // gives an infinite or NaN entry, which appendJointMatrix refuses.
        matrix[i] = static_cast<float>(matrix[i] * (double{profile::kWhiteY} / white[i / 3]));
    }
    return relativeEntry(MOX_JOINT_CRGB_TO_RELATIVE, matrix, white);
}

// Multiplies each column by the white.
XformListEntry relativeToCrgbEntry(const float* white) {
    Matrix matrix = xyzToCrgb(white);
    for (size_t i = 0; i < matrix.size(); ++i) {
        // Index i % 3 is the column, since the input is what has to be scaled here: entry 5 takes
        // Z and uses white[2]. With the same white this undoes crgbToRelativeEntry.
        matrix[i] = static_cast<float>(matrix[i] * (white[i % 3] / double{profile::kWhiteY}));
    }
    return relativeEntry(MOX_JOINT_RELATIVE_TO_CRGB, matrix, white);
}

XformListEntry givenMatrixEntry(uint16_t code, const float* matrix) {
    // Both ends start at normal bits and a code raises at most one of them, so
    // MOX_JOINT_GIVEN_8_TO_8 passes through unchanged.
    Bits bits = kNormalToNormal;
    if (code == MOX_JOINT_GIVEN_11_TO_8) bits.in = kHighBits;
    if (code == MOX_JOINT_GIVEN_8_TO_11) bits.out = kHighBits;
    return jointEntry(code, matrix, bits);
}

EngineError appendJointMatrix(EntryWriter& out, const XformListEntry& entry) {
    // Reads the matrix part of the entry, so it suits matrix entries only; Lab conversions are
    // appended directly. A refused entry is not added.
    return profile::isFinite(entry.block.matrix.matrix) ? out.append(entry) : MOX_ERR_INVALID_PROFILE;
}

XformListEntry labConversionEntry(uint32_t kind, const float* white) {
    // Any kind other than these two is taken as a conversion from Lab.
    const bool toLab = kind == MOX_ENTRY_XYZ_TO_LAB || kind == MOX_ENTRY_RELATIVE_TO_LAB;
    XformListEntry entry = blankEntry(kind);
    std::copy_n(white, 3, entry.block.lab.white);
    // Lab is carried at normal bits and XYZ at high bits, so the two depths swap with the
    // direction.
    entry.block.lab.inBits = toLab ? kHighBits : kNormalBits;
    entry.block.lab.outBits = toLab ? kNormalBits : kHighBits;
    return entry;
}

}  // namespace zoepcm

using namespace zoepcm;

// In these four functions the white comes before the count, unlike in mappingCRGB.
EngineError mappingXYZ2LabModel(XformListEntry* entries, const float* white, uint32_t* count) {
    return appendLabConversion(entries, count, MOX_ENTRY_XYZ_TO_LAB, white);
}

EngineError mappingLab2XYZModel(XformListEntry* entries, const float* white, uint32_t* count) {
    return appendLabConversion(entries, count, MOX_ENTRY_LAB_TO_XYZ, white);
}

// Expects XYZ already divided by the white, as crgbToRelativeEntry produces it. The same white
// must be passed to both.
EngineError mappingXnYnZn2LabModel(XformListEntry* entries, const float* white, uint32_t* count) {
    return appendLabConversion(entries, count, MOX_ENTRY_RELATIVE_TO_LAB, white);
}

EngineError mappingLab2XnYnZnModel(XformListEntry* entries, const float* white, uint32_t* count) {
    return appendLabConversion(entries, count, MOX_ENTRY_LAB_TO_RELATIVE, white);
}
