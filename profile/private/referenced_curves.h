// The curves that a private operation takes from an ICC tag instead of carrying them.
#pragma once

#include <zoepcm/private_tags.h>

#include "profile/tags.h"

namespace zoepcm {

// In the form of inline curves: channels, log2 of the entries and entry bits as a byte each, then the
// entries.
Result<Block<uint8_t>> loadReferencedCurves(EngineContext* context, const ProfileRecord& profile,
                                            const OperationInfo& operation);

}  // namespace zoepcm
