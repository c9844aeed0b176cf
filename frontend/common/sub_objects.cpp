// Asking an info module for one sub-object.
#include "frontend/common/sub_objects.h"

static_assert(sizeof(SubObjEntry) == 28 && sizeof(SubObjTable) == 4);

namespace zoepcm {

std::optional<SubObjEntry> askSubObject(const InfoClient& client, InfoGetSubObject slot, uint32_t number) {
    SubObjEntry entry{};
    // These names are references into the entry, in the order of ThresholdColumn, so the answers
    // land where thresholdOf looks for them.
    auto& [at300, at600, at1200, atOther] = entry.thresholds;
    const bool answered = client.ask(slot, number, &entry.id, &entry.enabled, &entry.baseClass, &at300,
                                     &at600, &at1200, &atOther);
    // On failure, fields already filled in are dropped with the entry.
    return answered ? std::optional(entry) : std::nullopt;
}

}  // namespace zoepcm
