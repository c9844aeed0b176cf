// What a draft asks of the ends of a transform.
#pragma once

#include <zoepcm/base.h>

namespace zoepcm {

// A draft interpolates each output along one input alone, which suits only spaces of the same three hues.
constexpr bool suitsDraft(ICSignature inSpace, ICSignature outSpace) {
    const auto additiveOrComplement = [](ICSignature space) {
        return space == IC_SPACE_RGB || space == IC_SPACE_CMY;
    };
    return additiveOrComplement(inSpace) && additiveOrComplement(outSpace);
}

}  // namespace zoepcm
