// What a transform asks of a matching call, and the four routes that a chunk can take.
#include "match/chunk_converter.h"

#include <zoepcm/lowlevel/black_split.h>
#include <zoepcm/lowlevel/cache.h>

#include <algorithm>

#include "engine/core/result.h"
#include "match/float_pixels.h"

namespace zoepcm::match {
namespace {

// In pixels. A chunk of wide pixels takes about as many bytes as one of narrow pixels.
constexpr uint32_t kWideChunk = 408;
// At this length the float route needs 256 * 10 = 2560 floats beside the pixel buffer.
constexpr uint32_t kFloatChunk = 256;

// packFlagsOf copies these bits straight out of a transform's flags, which works only while both
// sets of names stand for the same bits.
static_assert(PACK_COMPACT == (XFORM_DRAFT | XFORM_COMPOSE) && PACK_HQ == XFORM_HQ);

bool isWide(unsigned channels) {
    return slotsFor(channels) == kWideSlots;
}

using Splitter = decltype(&DoCMYKLookUps);

// Null when neutrals of this space cannot be told from colours.
Splitter splitterFor(ICSignature space) {
    // A null answer closes the split route as well, since canPreserveBlack tests it; convertSplit
    // can then call what it gets without a test.
    switch (space) {
    case IC_SPACE_CMYK: return DoCMYKLookUps;
    case IC_SPACE_RGB: return DoRGBLookUps;
    case IC_SPACE_GRAY: return DoGRAYLookUps;
    default: return nullptr;
    }
}

// A split needs all of these at once: a matching transform, a second transform for black, a source
// space with a splitter, and CMYK results, which UpdateCMYKK puts together.
bool canPreserveBlack(const Xform& xform) {
    return xform.isMatch && xform.kXform && splitterFor(xform.inSpace) && xform.outSpace == IC_SPACE_CMYK;
}

}  // namespace

// The wider side decides: six inks to RGB needs records of six values, so four-value records are
// refused and ten-value ones pass.
EngineError checkChannels(const Xform& xform, size_t recordChannels) {
    return std::max(xform.inChannels, xform.outChannels) <= recordChannels ? MOX_OK : MOX_ERR_CONFIGURATION;
}

EngineError checkPurpose(const Xform& xform, Purpose purpose) {
    return (xform.isMatch != 0) == (purpose == Purpose::Match) ? MOX_OK : MOX_ERR_XFORM_KIND;
}

// XYZ is flagged for each side apart, because codingOf gives High codes to that side alone; either
// flag still rules out byte slots for both.
PackFlags packFlagsOf(const Xform& xform) {
    PackFlags flags = xform.flags & (PACK_COMPACT | PACK_HQ);
    if (xform.inSpace == IC_SPACE_XYZ) flags |= PACK_XYZ_IN;
    if (xform.outSpace == IC_SPACE_XYZ) flags |= PACK_XYZ_OUT;
    if (xform.composing) flags |= PACK_DIRECT;
    return flags;
}

// The float flag is tested first, so a float transform of wide pixels gets 256, not 408.
uint32_t chunkOf(const Xform& xform) {
    if (xform.flags & XFORM_FLOAT) return kFloatChunk;
    return isWide(xform.inChannels) || isWide(xform.outChannels) ? kWideChunk : ChunkConverter::kLongestChunk;
}

EngineError runOperators(EngineContext* context, const Xform& xform, void* pixels, uint32_t count) {
    // A thinned or split chunk can leave nothing for a chain, and then no operator is called.
    if (count == 0) return MOX_OK;
    for (unsigned slot = 0; slot < xform.operCount; ++slot) {
        // Each operator rewrites the pixels for the next. The cast loses nothing as long as a pass
        // keeps to kLongestChunk, 1024 pixels.
        TRY(xform.run[slot](context, pixels, xform.state[slot], static_cast<uint16_t>(count)));
    }
    return MOX_OK;
}

Route routeOf(const Xform& xform, XformFlags blackFlag, bool mayUseCache) {
    if (xform.flags & XFORM_FLOAT) return Route::Floats;
    // A second transform rules the cache out even in the kind of call that does not split.
    if (canPreserveBlack(xform)) return xform.flags & blackFlag ? Route::BlackSplit : Route::Straight;
    // This route needs a cache that is not null, because prepare and convertThinned use it without
    // asking.
    return mayUseCache && xform.cache ? Route::Cache : Route::Straight;
}

EngineError ChunkConverter::prepare(uint32_t chunk) {
    // Ten slots a pixel whatever the width: 1024 pixels make 10240 slots, cleared as 10240 bytes
    // when compact and as 20480 otherwise.
    const size_t slots = chunk * kWideSlots;
    // Operators may copy and compare the slots that hold no channel.
    std::memset(pixels_.data(), 0, slots * (isCompact(packFlagsOf(xform_)) ? 1 : sizeof(uint16_t)));

    const auto reserve = [this]<typename T>(Block<T>& block, size_t count) {
        block = allocate<T>(context_, count);
        return block ? MOX_OK : MOX_ERR_NO_MEMORY;
    };
    if (route_ == Route::Straight) return MOX_OK;
    if (route_ == Route::Floats) return reserve(floats_, slots);
    TRY(reserve(stream_, slots));
    TRY(reserve(marks_, chunk));
    if (route_ == Route::BlackSplit) return reserve(kStream_, slots);
    // Only the cache route gets this far. The counters restart once per prepare, not once per
    // chunk.
    xform_.cache->skipCount = 0;
    xform_.cache->bypassed = 0;
    return MOX_OK;
}

// Needs a successful prepare for at least `count` pixels; the count then also fits the 16 bits
// that the helpers take.
EngineError ChunkConverter::convert(uint32_t count) {
    switch (route_) {
    case Route::Floats: return convertAsFloats(count);
    case Route::Cache: return convertThinned(count);
    case Route::BlackSplit: return convertSplit(count);
    default: return runOperators(context_, xform_, pixels(), count);
    }
}

// Codes become floats of the same value, unscaled. Three channels to six reads 4 slots a pixel and
// leaves 10, for which the block has room.
EngineError ChunkConverter::convertAsFloats(uint16_t count) {
    std::copy_n(pixels_.data(), count * slotsFor(xform_.inChannels), floats_.data());
    TRY(runOperators(context_, xform_, floats_.data(), count));
    // Only the destination's coding sets the ceiling: from XYZ to RGB the source has High codes,
    // but the results are clamped to the normal range.
    const bool highCodes = codingOf(packFlagsOf(xform_), Side::Destination) == Coding::High;
    clampedCodesOf(floats_.span().first(count * slotsFor(xform_.outChannels)),
                   maxCode(highCodes ? kHighBits : kNormalBits), pixels_.data());
    return MOX_OK;
}

// `keptCount` goes in as the size of the chunk and comes back as the number of pixels to convert.
// Later steps follow the returned pointer, not stream_.
EngineError ChunkConverter::convertThinned(uint16_t count) {
    Cache* cache = xform_.cache;
    uint16_t keptCount = count;
    void* kept = isWide(xform_.inChannels)
                     ? DoCacheLookUps_ex(cache, pixels(), marks_.data(), stream_.data(), &keptCount)
                     : DoCacheLookUps(context_, cache, pixels(), marks_.data(), stream_.data(), &keptCount);
    TRY(runOperators(context_, xform_, kept, keptCount));
    // The lookup went by the input width, this goes by the output width, and the two may differ.
    // It takes the full `count`, since the whole chunk must be filled again.
    if (isWide(xform_.outChannels)) {
        UpdateCache_ex(cache, pixels(), count, marks_.data(), kept);
    } else {
        UpdateCache(context_, cache, pixels(), count, marks_.data(), kept);
    }
    return MOX_OK;
}

EngineError ChunkConverter::convertSplit(uint16_t count) {
    uint16_t kCount = 0;
    const auto split = splitterFor(xform_.inSpace);
    // `count` is overwritten here: from now on it is the number of pixels in stream_, and `kCount`
    // that of kStream_.
    split(pixels(), marks_.data(), stream_.data(), kStream_.data(), &count, &kCount, xform_.flags);
    TRY(runOperators(context_, xform_, stream_.data(), count));
    // Either stream may be empty. If one chain fails, the merge below is not reached.
    TRY(runOperators(context_, *xform_.kXform, kStream_.data(), kCount));
    UpdateCMYKK(pixels(), marks_.data(), stream_.data(), kStream_.data(), count, kCount, xform_.flags);
    return MOX_OK;
}

}  // namespace zoepcm::match
