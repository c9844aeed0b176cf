// The owner of a transform list, and what everyone who works on its entries needs.
#pragma once

#include <zoepcm/lowlevel/xform_list.h>

#include <memory>
#include <span>

#include "engine/core/memory.h"
#include "engine/core/result.h"

namespace zoepcm {

// Frees the tables that the entry still points to, and clears the pointers.
void releaseTables(const EngineContext* context, XformListEntry& entry);

class ReleaseList {
public:
    ReleaseList() = default;
    explicit ReleaseList(EngineContext* context) : context_(context) {}

    void operator()(XformList* list) const {
        disposeXformList(context_, list, 0);
        dispose(context_, list);
    }

private:
    EngineContext* context_ = nullptr;
};

// A list with the tables of its active entries. Whoever takes a table from an entry clears its pointer.
using OwnedList = std::unique_ptr<XformList, ReleaseList>;

// An empty list; null when memory runs out.
inline OwnedList createList(EngineContext* context) {
    return {allocate<XformList>(context, 1).release(), ReleaseList(context)};
}

// An entry of that kind with every other byte zero.
inline XformListEntry blankEntry(uint32_t kind) {
    XformListEntry entry;
    std::memset(&entry, 0, sizeof entry);
    entry.kind = kind;
    return entry;
}

// The lightness of each amount of black ink, from none to solid. Without a table, ink follows lightness.
struct BlackCurve {
    Block<uint16_t> table;
    uint16_t entries = 0;
    uint16_t bytesPerEntry = sizeof(uint16_t);
};

// buildXformList and buildXformListK with owners.
Result<OwnedList> buildList(EngineContext* context, std::span<Mapping* const> mappings, XformFlags flags);
Result<OwnedList> buildBlackList(EngineContext* context, std::span<Mapping* const> mappings, XformFlags flags,
                                 BlackCurve black);

// The words of a mapping that the mappers and tag readers take.
TagSelector selectorOf(const Mapping& mapping);

// MOX_GetMappingFromProfile with an owner.
Result<Owned<Mapping>> makeMapping(EngineContext* context, ProfileRecord* profile, uint32_t role,
                                   uint16_t intent);

}  // namespace zoepcm
