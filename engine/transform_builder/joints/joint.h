// Joints: the entries that carry one mapping's output into the next one's input. Every joint goes through
// CRGB, a wide linear RGB whose white is that of the side it belongs to.
#pragma once

#include <zoepcm/lowlevel/mappers.h>

#include "engine/transform_builder/entry_writer.h"
#include "profile/readers/viewing.h"

namespace zoepcm {

using profile::Matrix;
using profile::Viewing;
using profile::White;

struct JointSide {
    ICSignature space = 0;
    uint32_t mappingKind = MOX_MAPPING_NONE;
    Viewing viewing = {};
};

inline Viewing viewingAt(const float* white, const CAMInfo* conditions) {
    return {{white[0], white[1], white[2]}, *conditions};
}

constexpr bool isTableBased(uint32_t mappingKind) {
    return mappingKind != MOX_MAPPING_MATRIX && mappingKind != MOX_MAPPING_GRAY &&
           mappingKind != MOX_MAPPING_MATRIX_GAMUT;
}

Result<JointSide> readJointSide(EngineContext* context, ProfileRecord* profile, ICSignature space,
                                uint32_t mappingKind, XformFlags flags);

// Completes the viewing conditions of both sides on the way.
EngineError appendJoint(EntryWriter& out, JointSide& from, JointSide& to, XformFlags flags);

// From CRGB of one white to CRGB of the other.
EngineError appendAdaptation(EntryWriter& out, const Viewing& from, const Viewing& to);

Matrix crgbToXyz(const float* white);
Matrix xyzToCrgb(const float* white);

// The matrices of a joint. "Relative" is XYZ divided by the white, and `code` is a MOX_JOINT_GIVEN_ code.
XformListEntry crgbToXyzEntry(const float* white);
XformListEntry xyzToCrgbEntry(const float* white);
XformListEntry crgbToRelativeEntry(const float* white);
XformListEntry relativeToCrgbEntry(const float* white);
XformListEntry givenMatrixEntry(uint16_t code, const float* matrix);

// Appends one of those, unless a degenerate white has spoilt it.
EngineError appendJointMatrix(EntryWriter& out, const XformListEntry& entry);

// An entry of one of the four kinds that convert to or from Lab.
XformListEntry labConversionEntry(uint32_t kind, const float* white);

}  // namespace zoepcm
