// Releasing the tables of a transform list.
#include "engine/transform_builder/list.h"

#include <algorithm>

#include "base/abi.h"

// Frees the tables of list entries: disposeXformList walks the active entries from a given index,
// and releaseTables picks by kind which pointers an entry holds. The assertion pins the entry's
// size for each target.
static_assert(sizeof(XformListEntry) == zoepcm::perTarget(312, 320));

namespace zoepcm {

void releaseTables(const EngineContext* context, XformListEntry& entry) {
    // Mappers may switch an entry to its high-precision kind after attaching tables, so both kinds
    // of a pair must free the same pointers.
    switch (entry.kind) {
    case MOX_ENTRY_MATRIX:
    case MOX_ENTRY_MATRIX_GAMUT: dispose(context, entry.block.matrix.curveTable); break;
    case MOX_ENTRY_GRID:
    case MOX_ENTRY_GRID_PREC:
        dispose(context, entry.block.grid.grid);
        dispose(context, entry.block.grid.centers);
        break;
    case MOX_ENTRY_CURVES:
    case MOX_ENTRY_CURVES_PREC:
    case MOX_ENTRY_FUDGE: dispose(context, entry.block.curves.table); break;
    case MOX_ENTRY_UCR_TABLES:
    case MOX_ENTRY_UCR_BLACK:
    case MOX_ENTRY_UCR_MINIMUM:
        for (uint8_t*& table : entry.block.ucr.tables) dispose(context, table);
        break;
    default: break;
    }
}

}  // namespace zoepcm

using namespace zoepcm;

void disposeXformList(EngineContext* context, XformList* list, uint32_t first) {
    if (!context || !list) return;
    // Entries before first keep their tables, and the limit keeps a larger count from running past
    // the array.
    for (uint32_t i = first; i < std::min<uint32_t>(list->count, MOX_MAX_ENTRIES); ++i) {
        if (list->active[i] != 0) releaseTables(context, list->entries[i]);
    }
}
