// Which of a profile's tags or private sequences serves a role, and between which colour spaces.
#pragma once

#include <zoepcm/lowlevel/tag_readers.h>

#include "engine/core/result.h"

namespace zoepcm::profile {

struct Spaces {
    ICSignature input;
    ICSignature output;
};

// The two roles that lead from the connection space towards the device.
constexpr bool isOutputRole(uint32_t role) {
    return role == MOX_ROLE_OUTPUT || role == MOX_ROLE_GAMUT_CHECK;
}

// One of the MOX_SUBCLASS_ codes.
Result<uint32_t> subclassOf(const ProfileHeader& header);
Result<Spaces> spacesFor(const ProfileHeader& header, uint32_t role);

// Replaces MOX_ROLE_OWN by the direction that it means for a device or colour-space profile.
uint32_t resolveRole(uint32_t role, uint32_t subclass);

// The role's lookup-table tag for the perceptual intent.
ICSignature baseTag(uint32_t role);

// 'A2B0', 'A2B1' or their like.
bool isToConnectionTag(ICSignature tag);

// The role's tag for an intent index or, where the profile lacks that one, its base tag.
Result<ICSignature> findTableTag(EngineContext* context, ProfileRecord* profile, uint32_t role,
                                 uint32_t intentIndex);

}  // namespace zoepcm::profile
