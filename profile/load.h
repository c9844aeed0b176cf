// Filling a new record from its file or block. This is the door: a profile that passes holds all its tags.
#pragma once

#include "profile/record.h"

namespace zoepcm {

// Reads and checks the header and directory of a source of `length` bytes.
EngineError loadHead(EngineContext* context, ProfileRecord& profile, uint32_t length);

// Then loads every tag in host order, and makes the directory refer to the loaded copies.
EngineError loadTagData(EngineContext* context, ProfileRecord& profile, uint32_t length);

}  // namespace zoepcm
