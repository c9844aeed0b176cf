// The loops that apply a function of one narrow pixel to a whole chunk.
#pragma once

#include <functional>

#include "engine/core/operator.h"
#include "operators/codes.h"

namespace zoepcm::operators {

// Flattened, because a triple that crosses a call goes through memory and stalls the processor.
template <typename Slot, typename Convert>
[[gnu::flatten]] void forEachPixel(Slot* pixels, size_t count, Convert convert) {
    for (size_t i = 0; i < count; ++i) convert(pixels + i * kNarrowSlots);
}

template <typename Slot, typename Convert>
void forEachTriple(Slot* pixels, size_t count, Convert convert) {
    forEachPixel(pixels, count, [&](Slot* slots) {
        const Triple<Slot> result = convert(Triple<Slot>{slots[1], slots[2], slots[3]});
        slots[1] = result[0];
        slots[2] = result[1];
        slots[3] = result[2];
    });
}

// A Run that replaces each pixel's three channels by Convert(state, channels).
template <typename State, auto Convert, typename Slot = uint16_t>
EngineError runOnTriples(EngineContext* context, void* pixels, void* state, uint16_t count,
                         EngineError missingState = MOX_ERR_MISSING_ARGUMENT) {
    const auto convertAll = [](State& self, Slot* slots, size_t length) {
        forEachTriple(slots, length, [&](const Triple<Slot>& in) { return std::invoke(Convert, self, in); });
    };
    return runOperator<State, Slot>(context, pixels, state, count, convertAll, missingState);
}

// A Run that calls Convert(state, slots) for each pixel.
template <typename State, auto Convert>
EngineError runOnPixels(EngineContext* context, void* pixels, void* state, uint16_t count) {
    return runOperator<State>(context, pixels, state, count, [](State& self, uint16_t* all, size_t length) {
        forEachPixel(all, length, [&](uint16_t* slots) { std::invoke(Convert, self, slots); });
    });
}

// A Run that calls Convert(slots) for each pixel, and so can do without its state.
template <auto Convert>
EngineError runStateless(EngineContext* context, void* pixels, uint16_t count) {
    if (!context) return MOX_ERR_NO_CONTEXT;
    forEachPixel(static_cast<uint16_t*>(pixels), count, [](uint16_t* slots) { Convert(slots); });
    return MOX_OK;
}

}  // namespace zoepcm::operators
