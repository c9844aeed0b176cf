// Makes a transform from a sequence of mappings, once the profiles have had their say on the flags.
#include <zoepcm/lowlevel/list_passes.h>
#include <zoepcm/lowlevel/system.h>
#include <zoepcm/private_tags.h>

#include <algorithm>

#include "engine/transform_builder/creation/creation.h"
#include "engine/transform_builder/list_builder.h"
#include "engine/transform_builder/passes/checks.h"
#include "engine/transform_builder/sampling/folding.h"
#include "profile/readers/source.h"

namespace zoepcm {
namespace {

constexpr uint32_t kFirstOptionsVersion = 0x01050000;
constexpr uint32_t kFirstBlackVersion = 0x02000000;

// The share of the work, in percent, that remains when the caller is asked.
constexpr uint32_t kBeforeLists = 95;
constexpr uint32_t kBeforeOperators = 50;

// Collects what the private information of one profile after another asks for.
class ProfileWishes {
public:
    explicit ProfileWishes(XformFlags flags) : flags_(flags) {}

    XformFlags flags() const { return flags_; }

    // A damaged block asks for nothing, and is reported only to a caller who cancels.
    EngineError lastReadError() const { return readError_; }

    EngineError hear(EngineContext* context, const Mapping& mapping) {
        PrivateInfo info = {};
        uint32_t size = sizeof info;
        const EngineError error = MOX_GetPrivateInfo(context, mapping.profile, &info, &size);
        // A read that memory or the disk let down ends the call: going on without the block would give
        // colours that depend on whether memory ran out, and report that as success.
        if (profile::isSystemFailure(error)) return error;
        readError_ = error == MOX_ERR_TAG_NOT_FOUND ? MOX_OK : error;
        if (error == MOX_OK && info.formatVersion >= kFirstOptionsVersion) {
            TRY(hearOptions(info.options, mapping));
        }
        if (error == MOX_OK && info.formatVersion >= kFirstBlackVersion) {
            if (info.blackPreservation & MOX_PRESERVE_BLACK_COLORS) flags_ |= XFORM_K_COLORS;
            if (info.blackPreservation & MOX_PRESERVE_BLACK_PIXMAP) flags_ |= XFORM_K_PIXMAP;
        }
        const bool xyzEnd = mapping.inputSpace == IC_SPACE_XYZ || mapping.outputSpace == IC_SPACE_XYZ;
        if (mapping.subclass == MOX_SUBCLASS_LINK && xyzEnd) {
            flags_ = (flags_ | XFORM_HQ) & ~(XFORM_DRAFT | XFORM_FLOAT);
        }
        return MOX_OK;
    }

private:
    EngineError hearOptions(const PrivateTableWords& options, const Mapping& mapping) {
        const uint32_t intent = mapping.intent - MOX_INTENT_PERCEPTUAL;
        if (intent >= std::size(options.toDevice)) return MOX_ERR_PARAMETER;
        switch (mapping.role) {
        case MOX_ROLE_INPUT: option_ = options.toConnection[intent]; break;
        case MOX_ROLE_OUTPUT: option_ = options.toDevice[intent]; break;
        case MOX_ROLE_PREVIEW: option_ = options.preview[intent]; break;
        case MOX_ROLE_GAMUT_CHECK: option_ = options.gamut; break;
        default: break;
        }
        if (option_ & MOX_OPTION_NO_COMPOSE) flags_ &= ~XFORM_COMPOSE;
        if (option_ & MOX_OPTION_HQ) flags_ |= XFORM_HQ;
        if (option_ & MOX_OPTION_FINE_GRID) flags_ |= XFORM_FINE_GRID;
        return MOX_OK;
    }

    XformFlags flags_;
    uint32_t option_ = 0;
    EngineError readError_ = MOX_OK;
};

bool canPreserveBlack(Mappings mappings) {
    const ICSignature from = mappings.front()->inputSpace;
    return (from == IC_SPACE_CMYK || from == IC_SPACE_RGB || from == IC_SPACE_GRAY) &&
           mappings.back()->outputSpace == IC_SPACE_CMYK && mappings.size() > 1;
}

// Drops the flags that the chain cannot serve, or that other flags cancel.
Result<XformFlags> reconcileFlags(Mappings mappings, XformFlags flags) {
    constexpr XformFlags kQualityFlags = XFORM_COMPOSE | XFORM_HQ | XFORM_FINE_GRID;
    const Mapping& first = *mappings.front();
    const Mapping& last = *mappings.back();
    if (last.role == MOX_ROLE_GAMUT_CHECK) flags &= ~(XFORM_COMPOSE | kBlackFlags);
    if (!canPreserveBlack(mappings)) flags &= ~kBlackFlags;
    if ((flags & XFORM_DRAFT) && !suitsDraft(first.inputSpace, last.outputSpace)) {
        return MOX_ERR_NOT_SUPPORTED;
    }
    if (flags & XFORM_FLOAT) flags &= ~(XFORM_DRAFT | kQualityFlags);
    if (flags & XFORM_DRAFT) flags &= ~kQualityFlags;
    // Only the normal path can replace the steps that expect XYZ.
    if (mappings.size() == 1 && first.bypassSwitch) flags &= ~XFORM_HQ;
    return flags;
}

bool cancels(const Progress& progress, uint32_t remaining) {
    return progress.callback && execCallback(progress.callback, remaining, progress.user) != 0;
}

EngineError attachNeutralXform(EngineContext* context, Xform& xform, XformList& list, XformFlags flags) {
    // Both transforms work in one buffer, so the second is folded only if the first was. It has no
    // floating-point form, and needs none: matching with floats never splits the pixels.
    const XformFlags neutralFlags = (flags & ~(kFoldFlags | XFORM_FLOAT)) | (xform.flags & kFoldFlags);
    TRY_ASSIGN(OwnedXform neutral, assembleXform(context, list, neutralFlags));
    xform.kXform = neutral.release();
    return MOX_OK;
}

}  // namespace

EngineError prepareList(EngineContext* context, XformList& list, Mappings mappings, XformFlags& flags) {
    TRY(adjustHQXformList(context, &list, &flags));
    TRY(bypassElimination(context, &list, mappings.data(), mappings.size(), flags));
    TRY(optimizeXformList(context, &list, flags));
    TRY(adjustPrecXformList(context, &list));
    return checkNeighborsFit(list, flags);
}

Result<OwnedXform> createXform(EngineContext* context, Mappings mappings, XformFlags flags,
                               Progress progress) {
    if (mappings.empty() || std::ranges::count(mappings, nullptr) != 0) return MOX_ERR_NO_MAPPING;
    ProfileWishes wishes(flags);
    for (const Mapping* mapping : mappings) TRY(wishes.hear(context, *mapping));
    TRY_ASSIGN(flags, reconcileFlags(mappings, wishes.flags()));
    if (cancels(progress, kBeforeLists)) {
        TRY(wishes.lastReadError());
        return OwnedXform();
    }

    // Both lists must be on one path, so each has its say before the first is given precisions.
    TRY_ASSIGN(const OwnedList list, buildList(context, mappings, flags));
    if (!hasHighPrecisionForm(*list)) flags &= ~XFORM_HQ;
    OwnedList neutralList;
    if (flags & kBlackFlags) {
        TRY_ASSIGN(neutralList, prepareNeutralList(context, mappings, flags));
    }
    TRY(prepareList(context, *list, mappings, flags));
    if (cancels(progress, kBeforeOperators)) return OwnedXform();

    TRY_ASSIGN(OwnedXform xform, assembleXform(context, *list, flags));
    if (neutralList) TRY(attachNeutralXform(context, *xform, *neutralList, flags));
    return xform;
}

}  // namespace zoepcm

using namespace zoepcm;

EngineError MOX_CreateXform(EngineContext* context, Mapping* const* mappings, uint16_t count, Xform** xform,
                            ProgressCallback progress, UserWord user, XformFlags flags) {
    TRY(beginCreation(context, xform));
    if (!mappings) return MOX_ERR_NO_MAPPING;
    return handOver(createXform(context, {mappings, count}, flags, {progress, user}), xform);
}

EngineError MOX_XformToProfile(EngineContext* /*context*/, const Xform* /*xform*/, void* /*destination*/) {
    return MOX_ERR_NOT_SUPPORTED;
}

EngineError MOXCreateXform(Mapping* const* mappings, uint16_t count, Xform** xform, ProgressCallback progress,
                           UserWord user, XformFlags flags) {
    return MOX_CreateXform(mox_GlobalContext, mappings, count, xform, progress, user, flags);
}

EngineError MOXXformToProfile(const Xform* xform, void* destination) {
    return MOX_XformToProfile(mox_GlobalContext, xform, destination);
}
