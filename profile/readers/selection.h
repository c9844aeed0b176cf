// Which of a profile's tags or private sequences serves a role, and between which colour spaces.
#pragma once

#include <zoepcm/lowlevel/tag_readers.h>

#include "engine/core/result.h"

namespace zoepcm::profile {

struct Spaces {
    ICSignature input;
    ICSignature output;
};

Result<uint32_t> subclassOf(const ProfileHeader& header);
Result<Spaces> spacesFor(const ProfileHeader& header, uint32_t role);

// Replaces MOX_ROLE_OWN by the direction that it means for a device or colour-space profile.
uint32_t resolveRole(uint32_t role, uint32_t subclass);

// The role's lookup-table tag for the perceptual intent.
ICSignature baseTag(uint32_t role);

// The role's tag for an intent index or, where the profile lacks that one, its base tag.
Result<ICSignature> findTableTag(EngineContext* context, ProfileRecord* profile, uint32_t role,
                                 uint32_t intentIndex);

}  // namespace zoepcm::profile
