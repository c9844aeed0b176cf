// The way from mappings to a transform, in the stages that the creation calls share.
#pragma once

#include <zoepcm/lowlevel/mapping.h>

#include "engine/transform_builder/assembly.h"

namespace zoepcm {

using Mappings = std::span<Mapping* const>;

inline constexpr XformFlags kBlackFlags = XFORM_K_COLORS | XFORM_K_PIXMAP;

struct Progress {
    ProgressCallback callback = nullptr;
    UserWord user = 0;
};

// MOX_CreateXform with an owner, which is null if the caller cancelled.
Result<OwnedXform> createXform(EngineContext* context, Mappings mappings, XformFlags flags,
                               Progress progress);

// Runs the four passes and checks the result. It may take XFORM_HQ from the flags.
EngineError prepareList(EngineContext* context, XformList& list, Mappings mappings, XformFlags& flags);

// The prepared list of the second transform, which prints with black ink alone. It may take XFORM_HQ too.
Result<OwnedList> prepareNeutralList(EngineContext* context, Mappings mappings, XformFlags& flags);

// What every creation call does first.
inline EngineError beginCreation(const EngineContext* context, Xform** xform) {
    if (xform) *xform = nullptr;
    if (!context) return MOX_ERR_NO_CONTEXT;
    return xform ? MOX_OK : MOX_ERR_PARAMETER;
}

// What every creation call does last.
inline EngineError handOver(Result<OwnedXform> created, Xform** xform) {
    if (created) *xform = created->release();
    return created.error();
}

}  // namespace zoepcm
