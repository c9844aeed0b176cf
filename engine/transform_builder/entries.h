// Makers of the entries that several mappers and joints write. An entry takes over the tables given for it.
#pragma once

#include "engine/core/pixel.h"
#include "engine/transform_builder/entry_writer.h"
#include "profile/readers/curves.h"
#include "profile/readers/lut_view.h"

namespace zoepcm {

// The precisions on the two sides of an entry.
struct Bits {
    uint16_t in;
    uint16_t out;
};

inline constexpr Bits kNormalToNormal = {kNormalBits, kNormalBits};
inline constexpr Bits kHighToHigh = {kHighBits, kHighBits};

// Without input curves; the middle precision is the input's.
XformListEntry matrixEntry(const profile::Affine& affine, Bits bits, uint32_t scaleCode,
                           uint32_t formatVersion);
XformListEntry matrixEntry(const float* matrix, Bits bits, uint32_t scaleCode, uint32_t formatVersion);

// A table entry if the set is sampled, else a gamma entry.
XformListEntry curveSetEntry(profile::CurveSet curves, Bits bits);

// Entries with copies of a profile's bytes.
Result<XformListEntry> curveTableEntry(const EngineContext* context, const profile::SampledCurves& curves,
                                       Bits bits);
Result<XformListEntry> gridEntry(const EngineContext* context, const profile::GridView& grid, Bits bits,
                                 ByteView centers = {});

}  // namespace zoepcm
