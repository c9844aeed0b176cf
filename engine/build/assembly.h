// The owner of a transform, and the way from a prepared list to one.
#pragma once

#include <zoepcm/lowlevel/xform.h>

#include "engine/build/list.h"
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

class DisposeXform {
public:
    DisposeXform() = default;
    explicit DisposeXform(EngineContext* context) : context_(context) {}

    void operator()(Xform* xform) const { MOX_DisposeXform(context_, xform); }

private:
    EngineContext* context_ = nullptr;
};

using OwnedXform = std::unique_ptr<Xform, DisposeXform>;

// createXformList or createXformListHQ, whichever the flags ask for, with an owner.
Result<OwnedXform> assembleXform(EngineContext* context, XformList& list, XformFlags flags);

}  // namespace zoepcm
