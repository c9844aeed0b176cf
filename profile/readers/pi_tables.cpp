// Checking a PI table's head against its contents.
#include "profile/readers/pi_tables.h"

#include "engine/core/checked_size.h"
#include "engine/core/pixel.h"
#include "profile/readers/lut.h"
#include "profile/readers/selection.h"
#include "profile/readers/source.h"

namespace zoepcm::profile {
namespace {

// Loads private tables whole and cuts them into pieces whose sizes must agree with what the head
// declares. readPiGrid and readUcrCurve both fetch through readPiTable, read the PITable head and
// turn its bit counts into sizes with entriesFor and bytesFor; a grid also goes through shapeOf.
// GetBgUcrTable and GetInterpolationSubTable release their blocks to the caller as raw pointers.
constexpr bool isBitCount(uint8_t bits) {
    return bits >= 1 && bits <= kWordBits;
}

Result<Block<uint8_t>> readPiTable(EngineContext* context, ProfileRecord* profile, uint32_t id) {
    return readSized(context, [&](uint8_t* buffer, uint32_t* size) {
        return MOX_GetPITable(context, profile, id, buffer, size);
    });
}

Result<GridView> shapeOf(const PITable& head) {
    const uint8_t points = head.inputChannels == 3 ? head.gridPoints3D : head.gridPointsND;
    // The channel counts are checked before fill_n, which writes one point count per input into a
    // fixed array. Two points an axis are the least that enclose a cell.
    if (!isSupportedChannelCount(head.inputChannels) || !isSupportedChannelCount(head.outputChannels) ||
        points < 2) {
        return MOX_ERR_INVALID_PROFILE;
    }
    GridView grid;
    std::fill_n(grid.points.begin(), head.inputChannels, points);
    grid.inputs = head.inputChannels;
    grid.outputs = head.outputChannels;
    TRY_ASSIGN(grid.bytesPerEntry, bytesFor(head.outputBits));
    return grid;
}

}  // namespace

Result<uint32_t> entriesFor(uint8_t inputBits) {
    if (!isBitCount(inputBits)) return MOX_ERR_INVALID_PROFILE;
    return uint32_t{1} << inputBits;
}

Result<uint16_t> bytesFor(uint8_t outputBits) {
    if (!isBitCount(outputBits)) return MOX_ERR_INVALID_PROFILE;
    return static_cast<uint16_t>(outputBits <= 8 ? 1 : 2);
}

Result<PiGrid> readPiGrid(EngineContext* context, ProfileRecord* profile, uint32_t id) {
    PiGrid pi;
    TRY_ASSIGN(pi.table, readPiTable(context, profile, id));
    const auto head = viewOf(pi.table).read<PITable>(0);
    TRY_ASSIGN(pi.grid, shapeOf(head));
    const uint64_t gridSize = pi.grid.nodesSize();
    // With 3 inputs, 17 points, 4 outputs and 8 bits, the nodes take 17 * 17 * 17 * 4 = 19652
    // bytes and the centres 16 * 16 * 16 * 4 = 16384.
    const uint64_t centersSize = head.kind == MOX_PI_WITH_CENTERS ? pi.grid.centersSize() : 0;
    const ByteView contents = viewOf(pi.table).from(sizeof head);

    if (head.parentTag == 0) {
        pi.grid.values = contents.from(0, gridSize);
        pi.centers = contents.from(gridSize);
    } else {
        TRY_ASSIGN(LutTag parent, readLut(context, profile, head.parentTag));
        if (!parent.view.isLegacy()) return MOX_ERR_INVALID_PROFILE;
        // grid.values points into the parent's bytes, so the result has to own them as long as the
        // grid is in use.
        pi.parentTag = std::move(parent.bytes);
        pi.grid.values = parent.view.grid.values;
        pi.centers = contents.from(0, centersSize);
    }
    // The shape comes from the private head even when the nodes are borrowed, and this comparison
    // ties the two together. Where the table has its own nodes, the centres are all that follows
    // them, so a surplus byte fails here too.
    if (pi.grid.values.size() != gridSize || pi.centers.size() != centersSize) return MOX_ERR_INVALID_PROFILE;
    return pi;
}

Result<UcrCurve> readUcrCurve(EngineContext* context, ProfileRecord* profile, uint32_t kind, uint32_t id) {
    constexpr size_t kLeastContents = 256;
    TRY_ASSIGN(const Block<uint8_t> table, readPiTable(context, profile, id));
    const auto head = viewOf(table).read<PITable>(0);
    const ByteView contents = viewOf(table).from(sizeof head);
    // Holds whatever the bit counts: a curve of 4 input bits and one byte an entry uses 16 bytes,
    // yet its table must have 256 after the head.
    if (contents.size() < kLeastContents) return MOX_ERR_INVALID_PROFILE;
    if (head.kind != kind) return MOX_ERR_PARAMETER;
    if (head.inputChannels != 1 && head.outputChannels != 1) return MOX_ERR_INVALID_PROFILE;

    UcrCurve curve;
    TRY_ASSIGN(curve.entries, entriesFor(head.inputBits));
    TRY_ASSIGN(curve.bytesPerEntry, bytesFor(head.outputBits));
    const auto values = contents.slice(0, uint64_t{curve.entries} * curve.bytesPerEntry);
    if (!values) return MOX_ERR_INVALID_PROFILE;
    // Only the entries are copied, so the block that GetBgUcrTable releases starts at entry 0, not
    // at the head.
    TRY_ASSIGN(curve.table, copyOf(context, *values));
    return curve;
}

}  // namespace zoepcm::profile

using namespace zoepcm;
using namespace zoepcm::profile;

EngineError GetBgUcrTable(EngineContext* context, ProfileRecord* profile, uint32_t kind, uint32_t id,
                          uint8_t** table, uint32_t* entries, uint16_t* bytesPerEntry) {
    TRY_ASSIGN(UcrCurve curve, readUcrCurve(context, profile, kind, id));
    *table = curve.table.release();
    *entries = curve.entries;
    *bytesPerEntry = curve.bytesPerEntry;
    return MOX_OK;
}

EngineError GetInterpolationSubTable(EngineContext* context, ProfileRecord* profile, TagSelector selector,
                                     uint16_t gridPoints, uint32_t /*ignored*/, uint16_t outputs,
                                     uint8_t** table) {
    *table = nullptr;
    TRY(checkHandles(context, profile));
    TRY_ASSIGN(const StoredPrivateInfo info, loadPrivateInfo(context, *profile));
    if (info.length < offsetof(PrivateInfo, sequenceIds)) return MOX_ERR_TAG_NOT_FOUND;
    // Success with a null table: callers must test the pointer as well as the error.
    if (info.tableMode != MOX_TABLE_MODE_CENTERS) return MOX_OK;

    // These tables have no head: they are the bare centres, filed under the signature of their grid's tag.
    TRY_ASSIGN(Block<uint8_t> centers, readPiTable(context, profile, baseTag(selector.role)));
    // One byte per output for each cell of a three-input grid.
    if (centers.size() != checkedProduct(checkedPower(gridPoints - 1U, 3), outputs)) {
        return MOX_ERR_PRIVATE_LENGTH;
    }
    *table = centers.release();
    return MOX_OK;
}
