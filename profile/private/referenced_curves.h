// The curves that a private operation takes from an ICC tag instead of carrying them.
#pragma once

#include <zoepcm/private_tags.h>

#include "profile/tags.h"

namespace zoepcm {

// Laid out like inline curves: a byte each for channels, log2 of the length and bits, then the entries.
Result<Block<uint8_t>> loadReferencedCurves(EngineContext* context, const ProfileRecord& profile,
                                            const OperationInfo& operation);

}  // namespace zoepcm
