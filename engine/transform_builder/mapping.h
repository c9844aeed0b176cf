// Mappings as the engine's own code makes and uses them.
#pragma once

#include <zoepcm/lowlevel/mapping.h>

#include "engine/core/memory.h"
#include "engine/core/result.h"

namespace zoepcm {

// The words of a mapping that the mappers and tag readers take.
TagSelector selectorOf(const Mapping& mapping);

// MOX_GetMappingFromProfile with an owner.
Result<Owned<Mapping>> makeMapping(EngineContext* context, ProfileRecord* profile, uint32_t role,
                                   uint16_t intent);

}  // namespace zoepcm
