// Rebuilds one-dimensional tables from the shape that a profile stores to the one that an operator indexes.
#include <zoepcm/lowlevel/list_passes.h>
#include <zoepcm/lowlevel/tables.h>

#include <bit>

#include "engine/transform_builder/passes/step.h"

namespace zoepcm {
namespace {

// Each pass walks the list and replaces stored tables with ones of 2^inBits entries, so that an
// input code can serve as the index. Curves go through rebuildCurves to 16-bit entries, inverted
// on the way if the entry is marked; the tables of UCR entries go through TerPolateBgUcrTable to
// one or two bytes, as outBits needs. Both paths first hold the bit counts to 1 to 16, which
// bounds a table at 65536 entries. The fields for the stored shape are not updated, so a second
// run would read new tables by the old shape.
bool isPrecision(uint16_t bits) {
    return bits >= 1 && bits <= kWordBits;
}

// A view of one curve that does not own its memory; bytes spans entries times bytesPerEntry.
struct StoredCurve {
    std::span<uint8_t> bytes;
    uint32_t entries;
    uint16_t bytesPerEntry;

    void resample(void* destination, TableFormat format) const {
        TerPolateTable(bytes.data(), entries, bytesPerEntry == 1 ? IC_TYPE_LUT8 : IC_TYPE_LUT16, destination,
                       format);
    }
};

// Inverts whichever of the two tables is longer, so that no detail is lost. The stored one is overwritten.
EngineError rebuildInverse(EngineContext* context, const StoredCurve& curve, uint16_t* table,
                           TableFormat format) {
    const uint32_t entries = uint32_t{1} << format.log2Entries;
    const uint32_t distinctValues = curve.bytesPerEntry == 1 ? UINT8_MAX + 1 : UINT16_MAX + 1;
    // For 256 wanted entries, a stored curve of 1024 two-byte entries is inverted where it lies
    // and then resampled. One of 1000 entries is no power of two and one of 16 is shorter than the
    // result, so these are resampled first and inverted at the new size.
    if (curve.entries >= entries && curve.entries <= distinctValues && std::has_single_bit(curve.entries)) {
        uint8_t* stored = curve.bytes.data();
        TRY(GammaInvert(context, stored, stored, curve.entries, curve.bytesPerEntry, kWordBits));
        curve.resample(table, format);
        return MOX_OK;
    }
    // This intermediate table keeps 16 bits; the wanted precision is applied by the inversion that
    // follows.
    curve.resample(table, {format.log2Entries, kWordBits, sizeof *table});
    return GammaInvert(context, table, table, entries, sizeof *table, format.bits);
}

EngineError rebuildCurves(EngineContext* context, CurveEntry& curves) {
    if (!curves.table) return MOX_ERR_MISSING_ARGUMENT;
    if (!isPrecision(curves.inBits) || !isPrecision(curves.outBits)) return MOX_ERR_INVALID_PROFILE;
    const size_t entries = size_t{1} << curves.inBits;
    Block<uint16_t> rebuilt = allocateForOverwrite<uint16_t>(context, uint64_t{curves.channels} * entries);
    if (!rebuilt) return MOX_ERR_NO_MEMORY;

    const TableFormat format = {curves.inBits, curves.outBits, sizeof(uint16_t)};
    const uint16_t width = curves.storedBytes == 1 ? 1 : 2;
    const size_t storedSize = size_t{curves.storedEntries} * width;
    const auto stored = [&](size_t channel) {
        return std::span(static_cast<uint8_t*>(curves.table) + channel * storedSize, storedSize);
    };
    // Most profiles have one curve for all channels. Compare first: inverting overwrites it.
    bool repeated = false;
    for (size_t channel = 0; channel < curves.channels; ++channel) {
        const StoredCurve curve = {stored(channel), curves.storedEntries, width};
        const bool nextRepeats =
            channel + 1 < curves.channels && std::ranges::equal(curve.bytes, stored(channel + 1));
        uint16_t* table = &rebuilt[channel * entries];
        // Here repeated still tells whether this channel equals the one before, whose result lies
        // just ahead of table. It starts false, so the first channel is built and the copy cannot
        // reach before the block. Of three equal channels, one is built and two are copied.
        if (std::exchange(repeated, nextRepeats)) {
            std::copy_n(table - entries, entries, table);
        } else if (curves.inverse == MOX_MARKED) {
            TRY(rebuildInverse(context, curve, table, format));
        } else {
            curve.resample(table, format);
        }
    }
    // Reached only when every channel has succeeded. After an earlier error the entry keeps its
    // old table, in which some curves may already be inverted.
    dispose(context, curves.table);
    curves.table = rebuilt.release();
    return MOX_OK;
}

}  // namespace
}  // namespace zoepcm

using namespace zoepcm;

EngineError adjustUpdtTable(EngineContext* context, XformList* list) {
    TRY(checkList(context, list));
    for (const Step& step : Steps(*list)) {
        if (step.isSampledCurves()) TRY(rebuildCurves(context, step.curves()));
    }
    return MOX_OK;
}

EngineError TerPolateBgUcrTable(EngineContext* context, uint8_t** table, uint16_t inBits, uint16_t outBits,
                                uint32_t storedEntries, uint16_t storedBytes) {
    if (!context) return MOX_ERR_NO_CONTEXT;
    if (!isPrecision(inBits) || !isPrecision(outBits)) return MOX_ERR_INVALID_PROFILE;
    const uint32_t entries = uint32_t{1} << inBits;
    const uint16_t width = outBits <= kNormalBits ? 1 : 2;
    // With 8 bits in and out, 256 one-byte entries stay and 256 two-byte entries are rebuilt. The
    // test precedes the one for null, so a missing table passes if its stated shape fits.
    if (storedEntries == entries && storedBytes == width) return MOX_OK;
    if (!table || !*table) return MOX_ERR_MISSING_ARGUMENT;

    Block<uint8_t> rebuilt = allocateForOverwrite<uint8_t>(context, entries * width);
    if (!rebuilt) return MOX_ERR_NO_MEMORY;
    const StoredCurve curve = {{*table, size_t{storedEntries} * storedBytes}, storedEntries, storedBytes};
    curve.resample(rebuilt.data(), {inBits, outBits, width});
    dispose(context, *table);
    *table = rebuilt.release();
    return MOX_OK;
}

EngineError adjustBgUcrTable(EngineContext* context, XformList* list) {
    TRY(checkList(context, list));
    for (const Step& step : Steps(*list)) {
        if (!step.is(MOX_ENTRY_UCR_TABLES)) continue;
        UcrEntry& ucr = step.entry().block.ucr;
        // Taken by reference so that the address of a rebuilt table lands in the entry itself.
        for (uint8_t*& table : ucr.tables) {
            TRY(TerPolateBgUcrTable(context, &table, ucr.inBits, ucr.outBits, ucr.storedEntries,
                                    ucr.storedBytes));
        }
    }
    return MOX_OK;
}
