// The owner of a transform, and the way from a prepared list to one.
#pragma once

#include <zoepcm/lowlevel/xform.h>

#include "engine/transform_builder/list.h"
#include "engine/transform_builder/sampling/folding.h"

namespace zoepcm {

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
