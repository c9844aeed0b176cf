// Writing whole tags from inside the library.
#pragma once

#include "base/bytes.h"
#include "profile/record.h"

namespace zoepcm {

// Creates or overwrites a tag, as MOX_SetProfileTag does.
EngineError storeTag(EngineContext* context, ProfileRecord& profile, ICSignature tag, ByteView bytes);

}  // namespace zoepcm
