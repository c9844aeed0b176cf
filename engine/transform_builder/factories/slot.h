// The place in a transform that a factory fills, and the one way in which an operator gets there.
#pragma once

#include <zoepcm/lowlevel/factories.h>

#include <span>

#include "engine/core/result.h"

namespace zoepcm {

template <typename Params>
struct Operator {
    XformOperId id;
    EngineError (*init)(EngineContext* context, const Params* params, void** state);
    XformOperRun run;
    XformOperKill kill;
};

// The arguments of a factory, other than its block.
struct Slot {
    EngineContext* context;
    uint32_t* index;
    Xform* xform;
    XformFlags flags = 0;

    bool wantsFloats() const { return flags & XFORM_FLOAT; }

    EngineError checkFree() const {
        if (!context) return MOX_ERR_NO_CONTEXT;
        if (!index) return MOX_ERR_MISSING_ARGUMENT;
        return *index < MOX_MAX_OPERATORS ? MOX_OK : MOX_ERR_XFORM_FULL;
    }

    // The same, for an operator that has no floating-point form.
    EngineError checkFreeForCodes() const {
        TRY(checkFree());
        return wantsFloats() ? MOX_ERR_NOT_SUPPORTED : MOX_OK;
    }

    // The operator takes over what `tables` point to, and on success those pointers are cleared.
    template <typename Params, typename... Tables>
    EngineError fill(const Operator<Params>& oper, const std::type_identity_t<Params>* params,
                     Tables*&... tables) const {
        TRY(checkFree());
        if (!xform) return MOX_ERR_MISSING_ARGUMENT;
        void* state = nullptr;
        TRY(oper.init(context, params, &state));
        ((tables = nullptr), ...);
        xform->operId[*index] = oper.id;
        xform->run[*index] = oper.run;
        xform->kill[*index] = oper.kill;
        xform->state[*index] = state;
        xform->operCount = static_cast<uint16_t>(++*index);
        return MOX_OK;
    }

    template <typename Params, typename... Tables>
    EngineError fillForCodes(const Operator<Params>& oper, const std::type_identity_t<Params>* params,
                             Tables*&... tables) const {
        TRY(checkFreeForCodes());
        return fill(oper, params, tables...);
    }
};

// A family has one member for each of 1 and 3 to 10 channels, in that order.
inline constexpr size_t kFamilySize = MOX_MAX_CHANNELS - 1;

constexpr bool hasMember(unsigned channels) {
    return channels == 1 || (channels >= 3 && channels <= MOX_MAX_CHANNELS);
}

constexpr size_t memberFor(unsigned channels) {
    return channels == 1 ? 0 : channels - 2;
}

}  // namespace zoepcm
