// The life of a transform list: making it and its entries, and releasing their tables.
#pragma once

#include <zoepcm/lowlevel/xform_list.h>

#include <memory>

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

}  // namespace zoepcm
