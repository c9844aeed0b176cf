// Which transforms are folded into one grid, and into a grid of which kind.
#pragma once

#include <zoepcm/lowlevel/xform.h>

#include "engine/core/pixel.h"

namespace zoepcm {

// Either of these asks for a fold; in a finished transform it says that there was one.
inline constexpr XformFlags kFoldFlags = XFORM_DRAFT | XFORM_COMPOSE;

// A chain that costs no more, such as one matrix, runs as fast as the grid that would replace it.
inline constexpr uint32_t kCostOfShortChain = 2;

// Whether the codes at either end are too large for a byte.
inline bool hasWordEnd(const Xform& xform) {
    return codeBits(xform.inSpace, xform.flags) > kNormalBits ||
           codeBits(xform.outSpace, xform.flags) > kNormalBits;
}

// A draft interpolates each output along one input alone, which suits only spaces of the same three hues.
constexpr bool suitsDraft(ICSignature inSpace, ICSignature outSpace) {
    const auto additiveOrComplement = [](ICSignature space) {
        return space == IC_SPACE_RGB || space == IC_SPACE_CMY;
    };
    return additiveOrComplement(inSpace) && additiveOrComplement(outSpace);
}

}  // namespace zoepcm
