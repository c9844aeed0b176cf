// Reading a profile's private information block.
#pragma once

#include <zoepcm/private_tags.h>

#include "profile/record.h"

namespace zoepcm {

struct StoredPrivateInfo : PrivateInfo {
    uint32_t length;  // how many bytes the profile holds; the fields beyond them are zero
};

// MOX_ERR_TAG_NOT_FOUND for a profile without the block, which most are.
Result<StoredPrivateInfo> loadPrivateInfo(EngineContext* context, const ProfileRecord& profile);

// The same, but such a profile has an empty block.
Result<StoredPrivateInfo> loadPrivateInfoOrZeros(EngineContext* context, const ProfileRecord& profile);

// The block's format version, or 0 for a profile without the block.
Result<uint32_t> loadFormatVersion(EngineContext* context, const ProfileRecord& profile);

}  // namespace zoepcm
