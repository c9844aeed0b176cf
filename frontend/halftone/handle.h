// A halftoning job: a context for each object class, the info module, and the module's sub-objects.
#pragma once

#include "frontend/common/sub_objects.h"
#include "frontend/halftone/context.h"

namespace zoepcm::halftone {

// HtSubObjEntry, in the form that the sub-object table takes. The table owns the context.
struct SubObject : SubObjEntry {
    HtContext* context;
    HtLinePair pair;
};

struct SubObjects : SubObjectList<SubObject> {
    ~SubObjects() {
        for (SubObject& entry : entriesOf(this)) heapDispose(entry.context);
    }
};

// HT_1RasterEx for a source that points at the line's first pixel, whichever plane is wanted.
void halftoneInterleaved(HtHandle* handle, const void* source, uint8_t* destination, uint32_t plane,
                         int32_t line, uint32_t object);

}  // namespace zoepcm::halftone

struct HtHandle {
    uint32_t callerWord;
    std::array<zoepcm::HeapOwned<HtContext>, zoepcm::kObjectClassCount> contexts;
    WclHandle* module;
    InfoInstance instance;
    std::array<HtLinePair, zoepcm::kObjectClassCount> pairs;
    zoepcm::HeapOwned<zoepcm::halftone::SubObjects> subObjects;
};
