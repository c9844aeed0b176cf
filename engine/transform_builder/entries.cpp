// The matrix, curve and grid entries.
#include "engine/transform_builder/entries.h"

#include "profile/readers/source.h"

namespace zoepcm {
namespace {

// Written to every gamma of a matrix entry to say that no curve comes before the matrix.
constexpr float kNoInputCurve = -1;

// Stores the pointer without copying, so the table belongs to the entry from here on. Nothing in
// here can fail, which lets callers release their owner in the call itself.
XformListEntry tableEntry(void* table, unsigned channels, uint32_t entries, uint16_t bytesPerEntry,
                          Bits bits) {
    XformListEntry entry = blankEntry(MOX_ENTRY_CURVES);
    CurveEntry& curves = entry.block.curves;
    curves.table = table;
    curves.inBits = bits.in;
    curves.outBits = bits.out;
    curves.channels = static_cast<uint16_t>(channels);
    curves.storedEntries = entries;
    curves.storedBytes = bytesPerEntry;
    return entry;
}

}  // namespace

// `matrix` must point to as many floats as the entry's matrix holds, since the length is taken
// from the destination. The offsets stay as blankEntry left them.
XformListEntry matrixEntry(const float* matrix, Bits bits, uint32_t scaleCode, uint32_t formatVersion) {
    XformListEntry entry = blankEntry(MOX_ENTRY_MATRIX);
    MatrixEntry& block = entry.block.matrix;
    std::copy_n(matrix, std::size(block.matrix), block.matrix);
    std::ranges::fill(block.gamma, kNoInputCurve);
    block.inBits = block.midBits = bits.in;
    block.outBits = bits.out;
    block.scaleCode = scaleCode;
    block.formatVersion = formatVersion;
    return entry;
}

XformListEntry matrixEntry(const profile::Affine& affine, Bits bits, uint32_t scaleCode,
                           uint32_t formatVersion) {
    XformListEntry entry = matrixEntry(affine.matrix.data(), bits, scaleCode, formatVersion);
    std::ranges::copy(affine.offsets, entry.block.matrix.offset);
    return entry;
}

// Takes the set by value because it uses it up: a sampled table moves into the entry, always with
// 16-bit values. Formulas are copied into the entry itself, which then owns no memory.
XformListEntry curveSetEntry(profile::CurveSet curves, Bits bits) {
    if (curves.table) {
        return tableEntry(curves.table.release(), curves.count, curves.entries, sizeof(uint16_t), bits);
    }
    XformListEntry entry = blankEntry(MOX_ENTRY_GAMMA);
    GammaParams& block = entry.block.gamma;
    curves.copyFormulas(block.gamma, block.curveType, block.curveParams);
    block.inBits = bits.in;
    block.outBits = bits.out;
    block.channels = static_cast<uint16_t>(curves.count);
    return entry;
}

// The copy makes the entry independent of the profile's bytes. Until EntryWriter::append takes the
// entry over, nothing else frees that copy.
Result<XformListEntry> curveTableEntry(const EngineContext* context, const profile::SampledCurves& curves,
                                       Bits bits) {
    TRY_ASSIGN(Block<uint8_t> table, profile::copyOf(context, curves.values));
    return tableEntry(table.release(), curves.channels, curves.entries, curves.bytesPerEntry, bits);
}

Result<XformListEntry> gridEntry(const EngineContext* context, const profile::GridView& grid, Bits bits,
                                 ByteView centers) {
    TRY_ASSIGN(Block<uint8_t> nodes, profile::copyOf(context, grid.values));
    XformListEntry entry = blankEntry(MOX_ENTRY_GRID);
    GridEntry& block = entry.block.grid;
    if (!centers.empty()) {
        // `nodes` still owns its copy here, so it is freed if copying the centers fails. Once
        // `cells` is released into the entry, no step may fail, or the centers would be lost; that
        // is why the nodes are released only afterwards.
        TRY_ASSIGN(Block<uint8_t> cells, profile::copyOf(context, centers));
        block.centers = cells.release();
    }
    block.grid = nodes.release();
    std::ranges::copy(grid.points, block.points);
    block.inputs = grid.inputs;
    block.outputs = grid.outputs;
    block.inBits = bits.in;
    block.outBits = bits.out;
    block.storedBytes = grid.bytesPerEntry;
    return entry;
}

}  // namespace zoepcm
