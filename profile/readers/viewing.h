// The white point and viewing conditions of one side of a profile.
#pragma once

#include <zoepcm/lowlevel/viewing.h>

#include "engine/core/result.h"
#include "profile/readers/numbers.h"

namespace zoepcm::profile {

struct Viewing {
    White white;  // Y is 100
    CAMInfo conditions;
};

Result<Viewing> readViewing(EngineContext* context, ProfileRecord* profile, bool tableBased,
                            ICSignature space, XformFlags flags);

// The 'chad' tag.
Result<Matrix> readAdaptation(EngineContext* context, ProfileRecord* profile);

}  // namespace zoepcm::profile
