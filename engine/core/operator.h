// What every operator does around its own work: the checks at the door of Init, Run and Kill, and the
// passage of a typed state through the C boundary. A state owns its tables as Blocks, so it needs no Kill of
// its own.
#pragma once

#include <zoepcm/lowlevel/xform.h>

#include "engine/core/memory.h"
#include "engine/core/result.h"

namespace zoepcm {

// The same as create, for use with TRY_ASSIGN.
template <typename State, typename... Arguments>
Result<Owned<State>> createState(const EngineContext* context, Arguments&&... arguments) {
    Owned<State> state = create<State>(context, std::forward<Arguments>(arguments)...);
    if (!state) return MOX_ERR_NO_MEMORY;
    return state;
}

// `build(context, params)` answers a Result<Owned<State>>. It takes over the record's tables as its last
// step, so that they stay the caller's when it fails. *state is written only on success.
template <typename Params, typename Build>
EngineError initOperatorOrKeep(EngineContext* context, const Params* params, void** state, Build build) {
    if (!context) return MOX_ERR_NO_CONTEXT;
    if (!params || !state) return MOX_ERR_MISSING_ARGUMENT;
    TRY_ASSIGN(auto built, build(context, *params));
    *state = built.release();
    return MOX_OK;
}

// The same, but a failure leaves *state null.
template <typename Params, typename Build>
EngineError initOperator(EngineContext* context, const Params* params, void** state, Build build) {
    if (state) *state = nullptr;
    return initOperatorOrKeep(context, params, state, build);
}

// Calls `convert(state, slots, count)`, which may answer an EngineError or nothing. Families differ in the
// error that they give for a missing state.
template <typename State, typename Slot = uint16_t, typename Convert>
EngineError runOperator(EngineContext* context, void* pixels, void* state, uint16_t count, Convert convert,
                        EngineError missingState = MOX_ERR_MISSING_ARGUMENT) {
    if (!context) return MOX_ERR_NO_CONTEXT;
    if (!state) return missingState;
    const auto call = [&] {
        return convert(*static_cast<State*>(state), static_cast<Slot*>(pixels), size_t{count});
    };
    if constexpr (std::is_void_v<decltype(call())>) {
        call();
        return MOX_OK;
    } else {
        return call();
    }
}

template <typename State>
EngineError killOperator(EngineContext* context, void* state, EngineError missingState = MOX_OK) {
    if (!context) return MOX_ERR_NO_CONTEXT;
    if (!state) return missingState;
    own(context, static_cast<State*>(state));
    return MOX_OK;
}

}  // namespace zoepcm
