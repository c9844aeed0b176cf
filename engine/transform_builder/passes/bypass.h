// Deciding on the bypass. Unlike their exported twins, these tell a failed read from a profile without one.
#pragma once

#include <zoepcm/lowlevel/mapping.h>

#include "engine/core/result.h"

namespace zoepcm {

// As bypassAdjustment.
Result<bool> bypassNamedSource(EngineContext* context, Mapping** mappings, uint32_t& count);

// As bypassAdjustmentForNULLSrc.
Result<bool> bypassAnySource(EngineContext* context, Mapping& destination);

}  // namespace zoepcm
