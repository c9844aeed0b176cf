// Whole colour-space arrays and rendering dictionaries from a profile's tables.
#pragma once

#include "postscript/binary_flag.h"
#include "postscript/text.h"

namespace zoepcm::postscript {

Result<Fragment> generateColorSpace(EngineContext* context, ProfileRecord* profile, BinaryFlag binary);
Result<Fragment> generateRendering(EngineContext* context, ProfileRecord* profile, uint16_t intent,
                                   BinaryFlag binary);

}  // namespace zoepcm::postscript
