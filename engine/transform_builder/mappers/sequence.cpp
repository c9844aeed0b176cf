// The mapper of a private sequence, which appends the entries of its operations in turn.
#include "engine/transform_builder/mappers/operations.h"

#include <algorithm>
#include <array>

#include "base/abi.h"

// Walks a private sequence and gives each operation to the mapper for its type, so the entries
// follow the order of the operations. The exported functions below offer the same work to callers
// that hold a plain entry array and count, either for the whole sequence or for one operation at a
// time. When curves or grids are made singly, the caller can also pass a register that collects
// their table pointers. That step looks at the last entry of the list, so it must directly follow
// a successful mapper call.
static_assert(sizeof(SequenceTables) == zoepcm::perTarget(164, 328));

namespace zoepcm {
namespace {

// Pairs of types that share a mapper differ little: the curve mapper looks at the type again to
// mark fudge curves, and the grid mapper treats both of its types alike. The conversion and black
// generation mappers get only the variant, as they read no parameter block.
EngineError mapOperation(EntryWriter& out, const MapperInput& input, const Operation& operation,
                         ICSignature sequenceSpace, ProfileRecord* previous) {
    switch (operation.info.type) {
    case MOX_OPERATION_MATRIX: return mapMatrixOperation(out, input, operation, sequenceSpace);
    case MOX_OPERATION_CURVES:
    case MOX_OPERATION_FUDGE_CURVES: return mapCurveOperation(out, input, operation);
    case MOX_OPERATION_PI_GRID:
    case MOX_OPERATION_GRID: return mapGridOperation(out, input, operation);
    case MOX_OPERATION_CONVERSION: return mapSpaceOperation(out, input, previous, operation.info.variant);
    case MOX_OPERATION_COLOR_WARP: return mapWarpOperation(out, input, operation);
    case MOX_OPERATION_BLACK_GENERATION: return mapKGenerationOperation(out, operation.info.variant);
    case MOX_OPERATION_BG_UCR: return mapUcrOperation(out, input, operation);
    default: return MOX_ERR_NOT_SUPPORTED;
    }
}

// The tables of a curve or grid entry; a grid's centres may be null.
std::array<void*, 2> tablesOf(const XformListEntry& entry) {
    // The kind tells which member of the block is in use. Every other kind is read as curves,
    // which holds for fudge curves too, so this must not be called for entries of other
    // operations.
    if (entry.kind == MOX_ENTRY_GRID || entry.kind == MOX_ENTRY_GRID_PREC) {
        return {entry.block.grid.grid, entry.block.grid.centers};
    }
    return {entry.block.curves.table, nullptr};
}

// Adds the tables of the entry just appended to the caller's register, or takes the entry back.
EngineError registerLastEntry(const EngineContext* context, XformListEntry* entries, uint32_t* count,
                              SequenceTables* tables) {
    // Without a register the entry simply stays in the list.
    if (!tables) return MOX_OK;
    // Relies on the mapper having appended exactly one entry, so the count is at least 1 and the
    // last entry is the new one.
    XformListEntry& entry = entries[*count - 1];
    const std::array<void*, 2> made = tablesOf(entry);
    // A curve entry needs one place, and a grid needs two when it has centres.
    const auto needed =
        static_cast<uint32_t>(std::ranges::count_if(made, [](void* t) { return t != nullptr; }));
    // Room for all the tables is checked before any is added, so the register never holds half a
    // grid: with one place left, a grid with centres is refused. Subtracting from the limit avoids
    // a sum that could overflow.
    if (tables->count > MOX_SEQUENCE_TABLES - needed) {
        // The tables must be released while the entry can still be reached; lowering the count
        // then restores the list to its length before the call.
        releaseTables(context, entry);
        --*count;
        return MOX_ERR_XFORM_FULL;
    }
    for (void* table : made) {
        // The register gets copies of the pointers that the entry keeps, so each table must still
        // be freed only once.
        if (table) tables->table[tables->count++] = table;
    }
    return MOX_OK;
}

}  // namespace

EngineError mapSequence(EntryWriter& out, const MapperInput& input, ProfileRecord* previous,
                        uint32_t sequenceId) {
    PrivateSequenceInfo sequence;
    TRY(MOX_GetPrivateSequenceInfo(input.context, input.profile, sequenceId, &sequence));
    // An empty sequence would otherwise succeed without adding a single entry.
    if (sequence.operationCount == 0) return MOX_ERR_INVALID_PROFILE;
    for (uint32_t index = 0; index < sequence.operationCount; ++index) {
        Operation operation = {sequenceId, index, {}};
        uint32_t offset = 0;
        // The call demands a place for the offset, but nothing here uses it.
        TRY(MOX_GetOperationInfo(input.context, input.profile, sequenceId, index, &operation.info, &offset));
        // The first failing operation ends the walk. The sequence's colour space is passed along
        // because it decides how a matrix may be rescaled.
        TRY(mapOperation(out, input, operation, sequence.colorSpace, previous));
    }
    return MOX_OK;
}

}  // namespace zoepcm

using namespace zoepcm;

EngineError mappingSequenceModel(EngineContext* context, XformListEntry* entries, uint32_t* count,
                                 ProfileRecord* profile, TagSelector selector, ProfileRecord* previous,
                                 uint32_t sequenceId) {
    if (!context) return MOX_ERR_NO_CONTEXT;
    return appendEntries(context, entries, count, [&](EntryWriter& out) {
        // The result is kept rather than returned at once, so that the count is written on failure
        // as well.
        const EngineError result = mapSequence(out, {context, profile, selector}, previous, sequenceId);
        *count = out.count();  // tells how far a failed sequence got
        return result;
    });
}

// The sequence's space comes from the caller, as the sequence's own information is not read here.
// The operation information is copied, so the pointer must not be null.
EngineError privCreateMtrx(EngineContext* context, XformListEntry* entries, uint32_t* count,
                           ProfileRecord* profile, TagSelector selector, uint32_t sequenceId,
                           ICSignature sequenceSpace, uint32_t index, const OperationInfo* info) {
    return runMapper(entries, count, mapMatrixOperation, {context, profile, selector},
                     Operation{sequenceId, index, *info}, sequenceSpace);
}

EngineError privCreate1DLUT(EngineContext* context, XformListEntry* entries, uint32_t* count,
                            ProfileRecord* profile, TagSelector selector, uint32_t sequenceId, uint32_t index,
                            const OperationInfo* info, SequenceTables* tables) {
    // A failure returns here, before the register step could mistake an older entry for the new
    // one.
    TRY(runMapper(entries, count, mapCurveOperation, {context, profile, selector},
                  Operation{sequenceId, index, *info}));
    return registerLastEntry(context, entries, count, tables);
}

EngineError privCreate3DLUT(EngineContext* context, XformListEntry* entries, uint32_t* count,
                            ProfileRecord* profile, TagSelector selector, uint32_t sequenceId, uint32_t index,
                            const OperationInfo* info, SequenceTables* tables) {
    // The same order as for curves, but one grid may take two places in the register.
    TRY(runMapper(entries, count, mapGridOperation, {context, profile, selector},
                  Operation{sequenceId, index, *info}));
    return registerLastEntry(context, entries, count, tables);
}

// The sequence id plays no part, since a conversion is fully described by its variant and the two
// profiles.
EngineError privCreateXform(EngineContext* context, XformListEntry* entries, uint32_t* count,
                            ProfileRecord* profile, TagSelector selector, ProfileRecord* previous,
                            uint32_t /*sequenceId*/, uint32_t variant) {
    return runMapper(entries, count, mapSpaceOperation, {context, profile, selector}, previous, variant);
}

// The selector must carry the profile's private version; one left at 0 is refused.
EngineError privCreateColorWarp(EngineContext* context, XformListEntry* entries, uint32_t* count,
                                ProfileRecord* profile, TagSelector selector, uint32_t sequenceId,
                                uint32_t index, const OperationInfo* info) {
    return runMapper(entries, count, mapWarpOperation, {context, profile, selector},
                     Operation{sequenceId, index, *info});
}

// No register is taken, so the four tables of the variant that has them are reachable only through
// the entry.
EngineError privCreateBgUcr(EngineContext* context, XformListEntry* entries, uint32_t* count,
                            ProfileRecord* profile, TagSelector selector, uint32_t sequenceId, uint32_t index,
                            const OperationInfo* info) {
    return runMapper(entries, count, mapUcrOperation, {context, profile, selector},
                     Operation{sequenceId, index, *info});
}

EngineError privCreateKGen(EngineContext* context, XformListEntry* entries, uint32_t* count,
                           ProfileRecord* /*profile*/, TagSelector /*selector*/, uint32_t /*sequenceId*/,
                           const OperationInfo* info) {
    // This calls appendEntries directly, because the mapper takes no input to carry the context,
    // and so checks the context itself.
    if (!context) return MOX_ERR_NO_CONTEXT;
    return appendEntries(context, entries, count,
                         [&](EntryWriter& out) { return mapKGenerationOperation(out, info->variant); });
}
