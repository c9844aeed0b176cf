// Reading whole items of the private tags, in host byte order, with the errors of the exported getters.
#pragma once

#include <zoepcm/private_tags.h>

#include "profile/tags.h"

namespace zoepcm {

// A PITable and its entries. The table may be shorter than its head says, or than a head.
Result<Block<uint8_t>> loadPITable(EngineContext* context, const ProfileRecord& profile, uint32_t id);

// What MOX_GetOperationParms copies.
Result<Block<uint8_t>> loadOperationParameters(EngineContext* context, const ProfileRecord& profile,
                                               uint32_t id, uint32_t index);

}  // namespace zoepcm
