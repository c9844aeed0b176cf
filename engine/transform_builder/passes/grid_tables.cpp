// Brings grids to what the interpolation operators take: 2^k + 1 points on an axis, and values of the
// entry's precision.
#include <zoepcm/lowlevel/list_passes.h>

#include <array>
#include <bit>

#include "engine/transform_builder/passes/grid_shape.h"
#include "engine/transform_builder/passes/step.h"

namespace zoepcm {
namespace {

// adjustIntrpTable hands each grid entry to adjustGrid, which resamples the grid if an axis has an
// unsupported point count and then recodes its values, and those of the cell centres, to outBits.
// Afterwards a table holds bytes for up to 8 bits and 16-bit words above that. readjustIntrpTbl
// picks recodeBytes or recodeWords by the stored width. These return a new table, or null when the
// old one still serves, and replaceTable swaps the pointer only in the first case.
constexpr unsigned kByteBits = 8;
constexpr unsigned kLabChannels = 3;
constexpr uint32_t kLegacyFullScale = 0xFF00;

// A count of 2^k + 1 up to 257 is kept, so 33 stays 33. Otherwise 16 points become 17 with three
// inputs but 9 with four, and 7 become 9 in either case. Counts of 0 and 1 fail the power-of-two
// test too, and nBstretchnDTbl then refuses them as old counts.
uint16_t supportedPoints(uint16_t points, unsigned inputs) {
    constexpr uint16_t kCoarse = 9;
    constexpr uint16_t kFine = 17;
    constexpr uint16_t kMost = 257;
    if (points <= kMost && std::has_single_bit(points - 1u)) return points;
    return inputs > 3 || points < kCoarse ? kCoarse : kFine;
}

// Converts the values of a grid, which may stay where they are.
template <typename From, typename To>
struct Recoding {
    // May view the same memory as to: each value is read before its own place is written, and
    // in-place callers use one type for both.
    std::span<const From> from;
    To* to;
    uint32_t largest;

    void everyValue(auto convert) const {
        for (size_t i = 0; i < from.size(); ++i) put(i, convert(from[i]));
    }

    // Steps through three values at a time, which is why the callers refuse Lab encodings on grids
    // without three outputs.
    void labNodes(auto lightness, auto chroma) const {
        for (size_t i = 0; i < from.size(); i += kLabChannels) {
            put(i, lightness(from[i]));
            put(i + 1, chroma(from[i + 1]));
            put(i + 2, chroma(from[i + 2]));
        }
    }

    void rounded(unsigned droppedBits) const {
        everyValue([=](uint32_t value) { return roundedShift(value, droppedBits); });
    }

    // The limit catches rounding that carries past the top: 0xFFFF rounded to 8 bits gives 256,
    // which would wrap to 0 in a byte but is stored as 255.
    void put(size_t i, uint32_t value) const { to[i] = static_cast<To>(std::min(value, largest)); }
};

// The a* and b* of Lab are only shifted, so that neutral stays at the middle of the range.
void widen(const Recoding<uint8_t, uint16_t>& values, unsigned precision, int16_t encoding) {
    const unsigned shift = precision - kByteBits;
    // Repeats the top bits below the value so that full scale stays full: at 12 bits 0xFF becomes
    // 0xFFF, where a shift alone gives 0xFF0. The same step would take a neutral 0x80 to 0x808
    // instead of 0x800.
    const auto stretched = [=](uint32_t value) { return (value << shift) | (value >> (kByteBits - shift)); };
    if (encoding == MOX_GRID_PLAIN) return values.everyValue(stretched);
    values.labNodes(stretched, [=](uint32_t value) { return value << shift; });
}

// From 16 bits to fewer, but still more than a byte holds.
void shorten(const Recoding<uint16_t, uint16_t>& values, unsigned precision, int16_t encoding) {
    const unsigned dropped = kWordBits - precision;
    const auto truncated = [=](uint32_t value) { return value >> dropped; };
    switch (encoding) {
    case MOX_GRID_LAB_LEGACY:
        // Legacy lightness is full at 0xFF00, which becomes 4095 at 12 bits. Larger values
        // overshoot, 0xFFFF to 4110, and put cuts them to 4095.
        return values.labNodes([&](uint32_t value) { return value * values.largest / kLegacyFullScale; },
                               truncated);
    case MOX_GRID_DEVICE_LEGACY:
        // Merging the high byte into the low one turns 0xFF00 into 0xFFFF, so legacy full scale
        // reaches the largest code after the shift.
        return values.everyValue([=](uint32_t value) { return (value | (value >> kByteBits)) >> dropped; });
    case MOX_GRID_LAB_16:
        // Drops the low byte so that the neutral 0x8080 lands on the middle, 0x800 at 12 bits, and
        // not on the 0x808 that truncation gives.
        return values.labNodes(truncated,
                               [=](uint32_t value) { return (value >> kByteBits) << (kByteBits - dropped); });
    case MOX_GRID_DEVICE_16: return values.everyValue(truncated);
    default: return values.rounded(dropped);
    }
}

// The new table, or null if the values stayed in the old one.
Result<void*> recodeBytes(EngineContext* context, std::span<uint8_t> values, unsigned outputs,
                          unsigned precision, int16_t encoding) {
    if (precision <= kByteBits) {
        const Recoding<uint8_t, uint8_t> inPlace = {values, values.data(), maxCode(precision)};
        if (precision < kByteBits) inPlace.rounded(kByteBits - precision);
        return nullptr;
    }
    if (encoding != MOX_GRID_PLAIN && outputs != kLabChannels) return MOX_ERR_INVALID_PROFILE;
    Block<uint16_t> words = allocateForOverwrite<uint16_t>(context, values.size());
    if (!words) return MOX_ERR_NO_MEMORY;
    widen({values, words.data(), maxCode(precision)}, precision, encoding);
    return words.release();
}

Result<void*> recodeWords(EngineContext* context, std::span<uint16_t> values, unsigned outputs,
                          unsigned precision, int16_t encoding) {
    if (precision == kWordBits) return nullptr;
    if (precision > kByteBits) {
        const bool lab = encoding == MOX_GRID_LAB_LEGACY || encoding == MOX_GRID_LAB_16;
        if (lab && outputs != kLabChannels) return MOX_ERR_INVALID_PROFILE;
        shorten({values, values.data(), maxCode(precision)}, precision, encoding);
        return nullptr;
    }
    // Bytes are rounded alike whatever the encoding, so the neutral 0x8080 of a version 4 table becomes 129.
    Block<uint8_t> bytes = allocateForOverwrite<uint8_t>(context, values.size());
    if (!bytes) return MOX_ERR_NO_MEMORY;
    Recoding<uint16_t, uint8_t>{values, bytes.data(), maxCode(precision)}.rounded(kWordBits - precision);
    return bytes.release();
}

void replaceTable(const EngineContext* context, void*& table, void* replacement) {
    if (!replacement) return;
    dispose(context, table);
    table = replacement;
}

EngineError recodeTable(EngineContext* context, const GridEntry& entry, void*& table,
                        const uint16_t* points) {
    void* converted = nullptr;
    TRY(readjustIntrpTbl(context, table, points, entry.inputs, entry.outputs, entry.outBits,
                         entry.storedBytes, entry.encoding, &converted));
    replaceTable(context, table, converted);
    return MOX_OK;
}

EngineError adjustGrid(EngineContext* context, GridEntry& entry) {
    if (!entry.grid) return MOX_ERR_LAYOUT;
    if (entry.inputs == 0 || entry.inputs > MOX_MAX_CHANNELS) return MOX_ERR_INVALID_PROFILE;
    const std::span points(entry.points, entry.inputs);
    std::array<uint16_t, MOX_MAX_CHANNELS> wanted = {};
    std::ranges::transform(points, wanted.begin(),
                           [&](uint16_t n) { return supportedPoints(n, entry.inputs); });

    if (!std::equal(points.begin(), points.end(), wanted.begin())) {
        // The centres of the old cells say nothing about the new ones.
        if (entry.centers) return MOX_ERR_INVALID_PROFILE;
        void* resampled = nullptr;
        // Resampling works on the values as stored, so it comes before recoding.
        TRY(nBstretchnDTbl(context, entry.points, wanted.data(), entry.grid, entry.inputs, entry.outputs,
                           entry.storedBytes, &resampled));
        replaceTable(context, entry.grid, resampled);
        // The recoding counts values by these points, so they must describe the new grid first.
        std::copy_n(wanted.begin(), points.size(), points.begin());
    }
    TRY(recodeTable(context, entry, entry.grid, entry.points));
    if (!entry.centers) return MOX_OK;

    // One centre for each cell: with three inputs and outputs, 17 points on an axis mean 16 cells
    // and 12288 centre values beside the grid's 14739. Recoding the grid leaves storedBytes alone,
    // so it still gives the stored width of the centres.
    std::array<uint16_t, MOX_MAX_CHANNELS> cells = {};
    std::ranges::transform(points, cells.begin(), [](uint16_t n) { return n - 1; });
    return recodeTable(context, entry, entry.centers, cells.data());
}

}  // namespace
}  // namespace zoepcm

using namespace zoepcm;

// On return, converted is null after a failure or when the values stayed in grid. Otherwise it is
// a new table that the caller owns, and grid is still the caller's to dispose of.
EngineError readjustIntrpTbl(EngineContext* context, void* grid, const uint16_t* points, uint32_t inputs,
                             uint16_t outputs, uint16_t precision, uint16_t storedBytes, int16_t encoding,
                             void** converted) {
    if (converted) *converted = nullptr;
    if (!context) return MOX_ERR_NO_CONTEXT;
    if (!grid || !points || !converted) return MOX_ERR_MISSING_ARGUMENT;
    if (precision == 0 || precision > kWordBits) return MOX_ERR_INVALID_PROFILE;
    const uint64_t values = valueCount({points, inputs}, outputs);
    if (values > kMaxAllocation) return MOX_ERR_NO_MEMORY;

    const auto count = static_cast<size_t>(values);
    TRY_ASSIGN(*converted, storedBytes == 1 ? recodeBytes(context, {static_cast<uint8_t*>(grid), count},
                                                          outputs, precision, encoding)
                                            : recodeWords(context, {static_cast<uint16_t*>(grid), count},
                                                          outputs, precision, encoding));
    return MOX_OK;
}

EngineError adjustIntrpTable(EngineContext* context, XformList* list) {
    TRY(checkList(context, list));
    for (const Step& step : Steps(*list)) {
        // The first failure ends the pass, with earlier grids already converted.
        if (step.isGrid()) TRY(adjustGrid(context, step.grid()));
    }
    return MOX_OK;
}
