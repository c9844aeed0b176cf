// What the library keeps behind the public fields of a context, and the steps that making one shares with
// reading a module.
#pragma once

#include <zoepcm/lowlevel/ct_context.h>

#include <algorithm>
#include <array>

#include "frontend/common/heap.h"
#include "frontend/common/object_class.h"

namespace zoepcm::ct {

// A module may replace the pointers that the context has to these blocks, so they are owned apart from them.
struct OwningContext : CtContext {
    std::array<HeapOwned<CtHqCacheEntry[]>, kObjectClassCount * CT_SET_COUNT> hqCacheBlocks;
    std::array<HeapOwned<uint16_t[]>, kObjectClassCount * CT_INK_COUNT> wideCurveBlocks;
    std::array<HeapOwned<uint16_t[]>, kObjectClassCount * CT_BOOSTED_INK_COUNT> boostBlocks;
};

inline OwningContext& owning(CtContext& context) {
    return static_cast<OwningContext&>(context);
}

inline bool hasColor(const CtContext& context) {
    return context.params.flags & CT_FLAG_COLOR;
}

inline bool hasHighPrecision(const CtContext& context) {
    return context.params.flags & CT_FLAG_HIGH_PRECISION;
}

template <typename T, size_t kCount>
bool noneIsNull(T* const (&pointers)[kCount]) {
    return std::ranges::count(pointers, nullptr) == 0;
}

// Makes density masking remember white, which has no ink. Zeros would say that black has none.
void presetMaskingCaches(CtContext& context);

// Each gives every class its tables or, when memory runs out, none. Monochrome output has only a curve of K.
bool addWideCurves(OwningContext& context);
void addBoosts(OwningContext& context);

}  // namespace zoepcm::ct
