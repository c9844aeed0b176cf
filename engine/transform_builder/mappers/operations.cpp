// One mapper for each type of private operation.
#include "engine/transform_builder/mappers/operations.h"

#include "engine/transform_builder/entries.h"
#include "engine/transform_builder/joints/joint.h"
#include "profile/readers/pi_tables.h"
#include "profile/readers/source.h"

namespace zoepcm {
namespace {

// Turns one operation of a private sequence into entries at the end of the transform list. A
// mapper fetches the operation's parameter block through readParameters when its variant has one,
// checks it, builds an entry and appends it to the writer it shares with its caller. XYZ and Lab
// conversions are the exception: they read no parameters and go through a joint between the
// previous profile and this one. Views and slices point into the parameter block, so the block has
// to outlive them within each mapper.
constexpr uint32_t kLastVersionWithoutWarp = 0x01060000;

// Callers pass the size of the fixed part they are about to read, so they can index that part
// without further checks. Whatever follows it, such as coefficients or curve tables, still needs
// its own check.
Result<Block<uint8_t>> readParameters(const MapperInput& input, const Operation& operation,
                                      size_t leastSize) {
    TRY_ASSIGN(Block<uint8_t> parameters,
               profile::readSized(input.context, [&](uint8_t* buffer, uint32_t* size) {
                   return MOX_GetOperationParms(input.context, input.profile, operation.sequenceId,
                                                operation.index, buffer, size);
               }));
    if (parameters.size() < leastSize) return MOX_ERR_INVALID_PROFILE;
    return parameters;
}

constexpr uint32_t kMatrixRows = 3;
constexpr uint32_t kMaskingColumns = 5;  // three inks, their cross term and its square
using Weights = std::array<float, kMatrixRows * kMaskingColumns>;

// Both masking kinds share this layout and differ only in the kind, which is stored twice: once
// for the entry and once in crossKind.
XformListEntry maskingEntry(uint32_t kind, const Weights& weights, uint32_t formatVersion) {
    XformListEntry entry = blankEntry(kind);
    MaskingEntry& masking = entry.block.masking;
    std::memcpy(masking.matrix, weights.data(), sizeof masking.matrix);
    masking.inBits = masking.outBits = kNormalBits;
    masking.crossKind = kind;
    masking.formatVersion = formatVersion;
    return entry;
}

// The two sides come from different profiles: the source space is read from the previous profile
// and the target space from this one, both with no mapping kind and no flags.
EngineError appendSpaceJoint(EntryWriter& out, const MapperInput& input, ProfileRecord* previous,
                             ICSignature fromSpace, ICSignature toSpace) {
    TRY_ASSIGN(JointSide from, readJointSide(input.context, previous, fromSpace, MOX_MAPPING_NONE, 0));
    TRY_ASSIGN(JointSide to, readJointSide(input.context, input.profile, toSpace, MOX_MAPPING_NONE, 0));
    return appendJoint(out, from, to, 0);
}

XformListEntry ucrEntry(uint32_t kind) {
    XformListEntry entry = blankEntry(kind);
    entry.block.ucr.inBits = entry.block.ucr.outBits = kNormalBits;
    return entry;
}

Result<XformListEntry> ucrTablesEntry(const MapperInput& input, const Operation& operation) {
    std::array<profile::UcrCurve, 4> curves;
    TRY_ASSIGN(const Block<uint8_t> ids, readParameters(input, operation, curves.size() * sizeof(uint32_t)));
    for (uint32_t i = 0; i < curves.size(); ++i) {
        // The ids lie one after another, four bytes each, so the third table's id starts at byte
        // 8. The position also selects the table kind expected there.
        TRY_ASSIGN(curves[i], profile::readUcrCurve(input.context, input.profile, profile::kUcrTableKinds[i],
                                                    viewOf(ids).u32(i * sizeof(uint32_t))));
    }
    // The entry has room for a single length and a single width, so all four tables must agree
    // with the first.
    const auto differs = [&](const profile::UcrCurve& curve) {
        return curve.entries != curves[0].entries || curve.bytesPerEntry != curves[0].bytesPerEntry;
    };
    if (std::ranges::any_of(curves, differs)) return MOX_ERR_INVALID_PROFILE;

    XformListEntry entry = ucrEntry(MOX_ENTRY_UCR_TABLES);
    UcrEntry& ucr = entry.block.ucr;
    ucr.storedEntries = curves[0].entries;
    ucr.storedBytes = curves[0].bytesPerEntry;
    // The tables are given up only here, after the last check, so an early return above leaves
    // them with the local curves. From here the entry holds the sole pointers to them.
    for (size_t i = 0; i < curves.size(); ++i) ucr.tables[i] = curves[i].table.release();
    return entry;
}

}  // namespace

// Parameters: rows, columns, and the coefficients row by row.
EngineError mapMatrixOperation(EntryWriter& out, const MapperInput& input, const Operation& operation,
                               ICSignature sequenceSpace) {
    enum Variant { kPlain, kProductMasking, kMinimumMasking };
    constexpr size_t kShapeSize = 8;
    TRY_ASSIGN(const Block<uint8_t> block, readParameters(input, operation, kShapeSize));
    TRY_ASSIGN(const uint32_t version, formatVersionOf(input));
    const ByteView parameters = viewOf(block);
    const uint32_t variant = operation.info.variant;
    // An unknown variant briefly gets five columns too, but the next check rejects it before the
    // number is used.
    const uint32_t columns = variant == kPlain ? kMatrixRows : kMaskingColumns;
    if (variant > kMinimumMasking) return MOX_ERR_INVALID_PROFILE;
    // A plain matrix of another shape counts as well formed but unsupported, while a masking
    // matrix has just one valid shape.
    if (parameters.u32(0) != kMatrixRows || parameters.u32(4) != columns) {
        return variant == kPlain ? MOX_ERR_NOT_SUPPORTED : MOX_ERR_INVALID_PROFILE;
    }
    // The coefficients take 4 bytes each after the 8 bytes of shape: 36 bytes for a plain matrix,
    // making 44 in all, and 60 for a masking one, making 68.
    if (!parameters.holds(kShapeSize, sizeof(int32_t) * kMatrixRows * columns)) {
        return MOX_ERR_INVALID_PROFILE;
    }

    const Weights weights = profile::readFixed<kMatrixRows * kMaskingColumns>(parameters, kShapeSize);
    if (variant == kProductMasking) return out.append(maskingEntry(MOX_ENTRY_MASK_PRODUCT, weights, version));
    if (variant == kMinimumMasking) return out.append(maskingEntry(MOX_ENTRY_MASK_MINIMUM, weights, version));
    // Only a matrix in a sequence whose space is XYZ leaves its rescaling open; in other spaces it
    // is ruled out.
    const uint32_t scaleCode = sequenceSpace == IC_SPACE_XYZ ? MOX_RESCALE_OPEN : MOX_RESCALE_NEVER;
    XformListEntry entry = matrixEntry(weights.data(), kNormalToNormal, scaleCode, version);
    entry.block.matrix.sequenceMark = 1;
    return out.append(entry);
}

// Parameters: a byte each for the channels, the input bits and the output bits, then the tables.
EngineError mapCurveOperation(EntryWriter& out, const MapperInput& input, const Operation& operation) {
    constexpr size_t kHeadSize = 3;
    TRY_ASSIGN(const Block<uint8_t> block, readParameters(input, operation, kHeadSize));
    const uint8_t channels = block[0];
    // This has to come before the division by the channel count below.
    if (!profile::isSupportedChannelCount(channels)) return MOX_ERR_INVALID_PROFILE;
    TRY_ASSIGN(uint32_t entries, profile::entriesFor(block[1]));
    TRY_ASSIGN(const uint16_t width, profile::bytesFor(block[2]));
    // A table borrowed from an ICC tag keeps its own length, which need not be a power of two.
    if (operation.info.referencedTag != 0) entries = (block.size() - kHeadSize) / channels / width;
    // The product is formed in 64 bits, so a large entry count cannot wrap round to a small size
    // and pass the bounds check.
    const auto values = viewOf(block).slice(kHeadSize, uint64_t{entries} * channels * width);
    if (!values) return MOX_ERR_INVALID_PROFILE;

    TRY_ASSIGN(XformListEntry entry,
               curveTableEntry(input.context, {*values, channels, entries, width}, kNormalToNormal));
    // Fudge curves are read and built exactly like ordinary ones; only the kind tells them apart
    // later.
    if (operation.info.type == MOX_OPERATION_FUDGE_CURVES) entry.kind = MOX_ENTRY_FUDGE;
    entry.block.curves.gamutOutput = input.selector.role == MOX_ROLE_GAMUT_CHECK ? MOX_MARKED : 0;
    return out.append(entry);
}

// Parameters: the id of a PI table.
EngineError mapGridOperation(EntryWriter& out, const MapperInput& input, const Operation& operation) {
    // The block holds just the id; the grid and its optional centres are read from the table that
    // id names.
    TRY_ASSIGN(const Block<uint8_t> id, readParameters(input, operation, sizeof(uint32_t)));
    TRY_ASSIGN(const profile::PiGrid table,
               profile::readPiGrid(input.context, input.profile, viewOf(id).u32(0)));
    TRY_ASSIGN(const XformListEntry entry,
               gridEntry(input.context, table.grid, kNormalToNormal, table.centers));
    return out.append(entry);
}

EngineError mapSpaceOperation(EntryWriter& out, const MapperInput& input, ProfileRecord* previous,
                              uint32_t variant) {
    enum Variant { kRgbToHls, kHlsToRgb, kCmyToHls, kHlsToCmy, kXyzToLab, kLabToXyz };
    // A full list is reported ahead of an unsupported variant or an unreadable profile.
    TRY(out.checkRoom());
    switch (variant) {
    case kRgbToHls: return out.append(blankEntry(MOX_ENTRY_RGB_TO_HLS));
    case kHlsToRgb: return out.append(blankEntry(MOX_ENTRY_HLS_TO_RGB));
    case kCmyToHls: return out.append(blankEntry(MOX_ENTRY_CMY_TO_HLS));
    case kHlsToCmy: return out.append(blankEntry(MOX_ENTRY_HLS_TO_CMY));
    case kXyzToLab: return appendSpaceJoint(out, input, previous, IC_SPACE_XYZ, IC_SPACE_LAB);
    case kLabToXyz: return appendSpaceJoint(out, input, previous, IC_SPACE_LAB, IC_SPACE_XYZ);
    default: return MOX_ERR_NOT_SUPPORTED;
    }
}

// Parameters: four hues in 8.8 fixed point.
EngineError mapWarpOperation(EntryWriter& out, const MapperInput& input, const Operation& operation) {
    // The bound itself is excluded: version 0x01060000 is refused and 0x01060001 is accepted.
    if (input.selector.privateVersion <= kLastVersionWithoutWarp) return MOX_ERR_CONFIGURATION;
    TRY(out.checkRoom());
    if (operation.info.variant != 0 || operation.info.referencedTag != 0) return MOX_ERR_INVALID_PROFILE;
    TRY_ASSIGN(const Block<uint8_t> hues, readParameters(input, operation, 4 * sizeof(uint16_t)));
    // Each hue takes two bytes, so hue(2) starts at byte 4. A stored 0x5A80 means 90 + 128 / 256 =
    // 90.5.
    const auto hue = [&](int index) { return profile::fromShortFixed(viewOf(hues).u16(2 * index)); };
    XformListEntry entry = blankEntry(MOX_ENTRY_HUE_WARP);
    entry.block.warp = {.start = hue(0), .end = hue(1), .target = hue(2), .pivot = hue(3)};
    return out.append(entry);
}

// There are no parameters to read, so this mapper needs neither a profile nor a context.
EngineError mapKGenerationOperation(EntryWriter& out, uint32_t variant) {
    return variant == 0 ? out.append(blankEntry(MOX_ENTRY_K_GENERATION)) : MOX_ERR_INVALID_PROFILE;
}

// Parameters of the variant with tables: the ids of four PI tables.
EngineError mapUcrOperation(EntryWriter& out, const MapperInput& input, const Operation& operation) {
    enum Variant { kTables, kRemoveBlack, kRemoveMinimum };
    // The two removal variants are complete without parameters, so they return before the profile
    // is touched.
    if (operation.info.variant == kRemoveBlack) return out.append(ucrEntry(MOX_ENTRY_UCR_BLACK));
    if (operation.info.variant == kRemoveMinimum) return out.append(ucrEntry(MOX_ENTRY_UCR_MINIMUM));
    if (operation.info.variant != kTables) return MOX_ERR_INVALID_PROFILE;
    TRY_ASSIGN(const XformListEntry entry, ucrTablesEntry(input, operation));
    return out.append(entry);
}

}  // namespace zoepcm
