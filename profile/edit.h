// Writing whole tags from inside the library.
#pragma once

#include "base/bytes.h"
#include "profile/record.h"

namespace zoepcm {

// MOX_SetProfileTag.
EngineError storeTag(EngineContext* context, ProfileRecord& profile, ICSignature tag, ByteView bytes);

}  // namespace zoepcm
