// Building the list of a transform, or of its black-preserving companion, from a sequence of mappings.
#pragma once

#include <span>

#include "engine/transform_builder/list.h"

namespace zoepcm {

// The lightness of each amount of black ink, from none to solid. Without a table, ink follows lightness.
struct BlackCurve {
    Block<uint16_t> table;
    uint16_t entries = 0;
    uint16_t bytesPerEntry = sizeof(uint16_t);
};

// buildXformList and buildXformListK with owners.
Result<OwnedList> buildList(EngineContext* context, std::span<Mapping* const> mappings, XformFlags flags);
Result<OwnedList> buildBlackList(EngineContext* context, std::span<Mapping* const> mappings, XformFlags flags,
                                 BlackCurve black);

}  // namespace zoepcm
