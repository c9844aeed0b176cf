// The matrix of a profile: that of a lookup table, or its colorants fitted to its white.
#pragma once

#include <zoepcm/lowlevel/tag_readers.h>

#include "engine/core/result.h"
#include "profile/readers/numbers.h"

namespace zoepcm::profile {

inline constexpr std::array kColorantTags = {IC_TAG_RED_COLORANT, IC_TAG_GREEN_COLORANT,
                                             IC_TAG_BLUE_COLORANT};

// GetMatrix, with the matrix and its offsets in one.
Result<Affine> readMatrix(EngineContext* context, ProfileRecord* profile, const TagSelector& selector,
                          XformFlags flags);

}  // namespace zoepcm::profile
