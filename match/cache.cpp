// The duplicate-pixel cache: its record, thinning a chunk, and spreading the results over it again.
#include <zoepcm/lowlevel/cache.h>
#include <zoepcm/lowlevel/xform.h>

#include <algorithm>

#include "engine/core/memory.h"
#include "engine/core/pixel.h"
#include "engine/core/result.h"

// Drops pixels that repeat their predecessor before a chunk is processed, then copies each result
// back to all the pixels it stands for. A lookup fills marks and kept and lowers the count; the
// matching update needs the same marks, the results and the count from before thinning. The cache
// record carries a bypass flag from lookup to update, so the two must alternate on one cache.
// Chunks with few repeats make later chunks skip the thinning.
static_assert(sizeof(CacheParams) == 8 && sizeof(Cache) == 12);

namespace zoepcm::match {
namespace {

constexpr uint8_t kRepeat = 0;
constexpr uint8_t kKept = 1;

// Of a gray pixel, only the second half is copied.
constexpr unsigned kGrayCopyFrom = 2;

// The fewer repeats a chunk had, the more chunks pass before thinning is tried again.
struct Rest {
    unsigned repeatsOneIn;  // no more than one pixel in so many was a repeat
    uint16_t shortRest;
    uint16_t longRest;
};
// Ordered from fewest repeats to most, because restAfter takes the first row that fits.
constexpr Rest kRests[] = {{16, 10, 20}, {8, 7, 14}, {2, 3, 6}};

uint16_t restAfter(uint32_t mode, unsigned pixels, unsigned repeats) {
    if (mode != MOX_CACHE_SHORT_REST && mode != MOX_CACHE_LONG_REST) return 0;
    for (const Rest& rest : kRests) {
        // The division rounds down. For 1000 pixels, up to 62 repeats rest 10 or 20 chunks, up to
        // 125 rest 7 or 14, up to 500 rest 3 or 6, and more rest none.
        if (repeats <= pixels / rest.repeatsOneIn)
            return mode == MOX_CACHE_SHORT_REST ? rest.shortRest : rest.longRest;
    }
    return 0;
}

// Pixels are compared from slot CompareFrom on. Those that are kept are copied from slot CopyFrom on, and
// with ClearFirst get 0 in slot 0.
template <unsigned Slots, unsigned CompareFrom, unsigned CopyFrom = 0, bool ClearFirst = false>
void* thin(Cache& cache, void* pixels, uint8_t* marks, void* kept, uint16_t& count) {
    // Set before the countdown, so a skipCount of 1 still bypasses this chunk. The flag stays for
    // spread to read.
    cache.bypassed = cache.skipCount > 0;
    if (cache.bypassed) {
        --cache.skipCount;
        // marks, kept and count are untouched here, so the caller must go on with the returned
        // pointer rather than with kept.
        return pixels;
    }

    const auto* pixel = static_cast<const uint16_t*>(pixels);
    auto* next = static_cast<uint16_t*>(kept);
    uint16_t repeats = 0;
    for (unsigned i = 0; i < count; ++i, pixel += Slots) {
        // Compares with the previous source pixel, so only adjacent repeats are found: A A B A
        // keeps A, B, A. The test on i prevents a read before the buffer.
        if (i > 0 && std::equal(pixel + CompareFrom, pixel + Slots, pixel - Slots + CompareFrom)) {
            marks[i] = kRepeat;
            ++repeats;
            continue;
        }
        marks[i] = kKept;
        std::memcpy(next + CopyFrom, pixel + CopyFrom, (Slots - CopyFrom) * sizeof *pixel);
        if (ClearFirst) next[0] = 0;
        next += Slots;
    }
    // Must precede the subtraction, as the share of repeats is measured against the full chunk.
    cache.skipCount = restAfter(cache.mode, count, repeats);
    count -= repeats;
    return kept;
}

template <unsigned Slots, unsigned CopyFrom = 0>
void spread(const Cache& cache, void* pixels, uint16_t count, const uint8_t* marks, const void* kept) {
    if (cache.bypassed) return;
    auto* pixel = static_cast<uint16_t*>(pixels);
    const auto* current = static_cast<const uint16_t*>(kept);
    for (unsigned i = 0; i < count; ++i, pixel += Slots) {
        // The first pixel already points at the first result. Marks kept, repeat, kept, kept read
        // results 0, 0, 1, 2.
        if (i > 0 && marks[i] != kRepeat) current += Slots;
        std::memcpy(pixel + CopyFrom, current + CopyFrom, (Slots - CopyFrom) * sizeof *pixel);
    }
}

}  // namespace
}  // namespace zoepcm::match

using namespace zoepcm;
using namespace zoepcm::match;

EngineError CreateCache(EngineContext* context, const CacheParams* params, Cache** cache) {
    if (!context) return MOX_ERR_NO_CONTEXT;
    if (!params || !cache) return MOX_ERR_MISSING_ARGUMENT;
    *cache =
        create<Cache>(context, Cache{params->mode, params->inChannels, params->outChannels, 0, 0}).release();
    return *cache ? MOX_OK : MOX_ERR_NO_MEMORY;
}

EngineError DisposeCache(EngineContext* context, Cache* cache) {
    if (!context) return MOX_ERR_NO_CONTEXT;
    dispose(context, cache);
    return MOX_OK;
}

void* DoCacheLookUps(EngineContext*, Cache* cache, void* pixels, uint8_t* marks, void* kept,
                     uint16_t* count) {
    switch (cache->inChannels) {
    case 1: return thin<kNarrowSlots, firstSlot(1), kGrayCopyFrom>(*cache, pixels, marks, kept, *count);
    case 3: return thin<kNarrowSlots, firstSlot(3)>(*cache, pixels, marks, kept, *count);
    default: return thin<kNarrowSlots, 0>(*cache, pixels, marks, kept, *count);
    }
}

// With an odd channel count, slot 0 is left out of the comparison and cleared in kept pixels, so
// stray values there can't hide a repeat.
void* DoCacheLookUps_ex(Cache* cache, void* pixels, uint8_t* marks, void* kept, uint16_t* count) {
    if (cache->inChannels % 2 == 1) return thin<kWideSlots, 1, 1, true>(*cache, pixels, marks, kept, *count);
    return thin<kWideSlots, 0>(*cache, pixels, marks, kept, *count);
}

void UpdateCache(EngineContext*, const Cache* cache, void* pixels, uint16_t count, const uint8_t* marks,
                 const void* kept) {
    // Decided by the output channels, since the kept pixels hold results by now.
    if (cache->outChannels == 1)
        return spread<kNarrowSlots, kGrayCopyFrom>(*cache, pixels, count, marks, kept);
    spread<kNarrowSlots>(*cache, pixels, count, marks, kept);
}

void UpdateCache_ex(const Cache* cache, void* pixels, uint16_t count, const uint8_t* marks,
                    const void* kept) {
    spread<kWideSlots>(*cache, pixels, count, marks, kept);
}

EngineError MOX_EnableCache(EngineContext* context, Xform* xform, uint32_t mode) {
    // Also does the checks on context and xform, and drops an earlier cache together with its
    // pending rest.
    TRY(MOX_DisableCache(context, xform));
    // Such a transform ends up without a cache, yet the call succeeds.
    if (xform->flags & (XFORM_DRAFT | XFORM_COMPOSE)) return MOX_OK;
    const CacheParams params{mode, xform->inChannels, xform->outChannels};
    TRY(CreateCache(context, &params, &xform->cache));
    // Reached only when the cache exists; after a failed allocation xform->cache is null and the
    // mode keeps its old value.
    xform->cacheMode = mode;
    return MOX_OK;
}

EngineError MOX_DisableCache(EngineContext* context, Xform* xform) {
    if (!context) return MOX_ERR_NO_CONTEXT;
    if (!xform) return MOX_ERR_NO_XFORM;
    // The pointer is cleared before the cache is freed, so the transform never holds a stale one
    // and a second call passes null on.
    return DisposeCache(context, std::exchange(xform->cache, nullptr));
}

EngineError MOXEnableCache(Xform* xform, uint32_t mode) {
    return MOX_EnableCache(mox_GlobalContext, xform, mode);
}

EngineError MOXDisableCache(Xform* xform) {
    return MOX_DisableCache(mox_GlobalContext, xform);
}
