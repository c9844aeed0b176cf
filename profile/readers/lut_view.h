// A lookup-table tag of any of the four types, as parts that are known to lie inside it.
#pragma once

#include <zoepcm/base.h>

#include <array>

#include "base/bytes.h"
#include "engine/core/result.h"
#include "profile/readers/numbers.h"

namespace zoepcm::profile {

// The engine has operators for one channel and for three to ten.
constexpr bool isSupportedChannelCount(unsigned channels) {
    return channels == 1 || (channels >= 3 && channels <= MOX_MAX_CHANNELS);
}

struct SampledCurves {
    ByteView values;  // channel after channel
    uint16_t channels = 0;
    uint32_t entries = 0;  // per channel
    uint16_t bytesPerEntry = 0;

    // A legacy table's curves have 2 to 4096 entries.
    EngineError checkLength() const;
};

struct GridView {
    ByteView values;  // empty: there is no grid
    std::array<uint16_t, MOX_MAX_CHANNELS> points = {};
    uint16_t inputs = 0;
    uint16_t outputs = 0;
    uint16_t bytesPerEntry = 0;

    // The bytes that a grid of this shape takes, and those of a table with one node for each of its cells.
    uint64_t nodesSize() const;
    uint64_t centersSize() const;
};

// From a set's first curve to the next element of the tag; empty if the tag has no such set.
struct CurveSetView {
    ByteView bytes;
    unsigned count = 0;
};

struct LutView {
    static Result<LutView> parse(ByteView tag);

    // 'mft1' and 'mft2', whose elements are fixed: matrix, input curves, grid, output curves. The other two
    // types are modular: each of their five elements may be absent.
    bool isLegacy() const;
    bool hasLinearInputCurves() const;

    // The identity where the tag has no matrix.
    Affine affine() const;

    ICSignature type = 0;
    uint16_t inputs = 0;
    uint16_t outputs = 0;
    ByteView matrix;  // nine s15.16 numbers, three offsets after them unless legacy; may be empty
    GridView grid;

    SampledCurves inputCurves;  // legacy only
    SampledCurves outputCurves;

    CurveSetView aCurves;  // modular only; the device side
    CurveSetView mCurves;
    CurveSetView bCurves;  // the connection-space side
};

}  // namespace zoepcm::profile
