// The white point and viewing conditions of one side of a profile.
#pragma once

#include <zoepcm/lowlevel/viewing.h>

#include "engine/core/result.h"
#include "profile/readers/numbers.h"

namespace zoepcm::profile {

// The relative luminance of the background, where a profile names none.
inline constexpr float kGrayBackground = 20;

struct Viewing {
    White white;  // Y is 100
    CAMInfo conditions;
};

// GetCAMInfo, with both answers in one.
Result<Viewing> readViewing(EngineContext* context, ProfileRecord* profile, bool tableBased,
                            ICSignature space, XformFlags flags);

// The 'chad' tag.
Result<Matrix> readAdaptation(EngineContext* context, ProfileRecord* profile);

}  // namespace zoepcm::profile
