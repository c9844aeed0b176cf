// The factory of black generation and under-colour removal for a list, which knows each entry's kind.
#pragma once

#include <zoepcm/lowlevel/factories.h>

namespace zoepcm {

// `block` is the ucr block of an entry of `kind`: MOX_ENTRY_UCR_TABLES, _BLACK or _MINIMUM.
EngineError createRemovalModel(uint32_t kind, EngineContext* context, void* block, uint32_t* slot,
                               Xform* xform, XformFlags flags);

}  // namespace zoepcm
