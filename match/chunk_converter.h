// The middle of every matching call: a buffer of one chunk, and the way from it through the operators.
#pragma once

#include <zoepcm/lowlevel/xform.h>

#include <array>

#include "engine/core/memory.h"
#include "match/coding.h"

namespace zoepcm::match {

enum class Purpose { Match, Check };

// MOX_ERR_CONFIGURATION when a side has more channels than the caller's records can hold.
EngineError checkChannels(const Xform& xform, size_t recordChannels);

// MOX_ERR_XFORM_KIND when the transform was made for the other purpose.
EngineError checkPurpose(const Xform& xform, Purpose purpose);

PackFlags packFlagsOf(const Xform& xform);

// The pixels of one pass. The sizes are fixed, because progress is reported after so many passes.
uint32_t chunkOf(const Xform& xform);

// Stops at the first operator that fails.
EngineError runOperators(EngineContext* context, const Xform& xform, void* pixels, uint32_t count);

// What stands between the buffer and the operators.
enum class Route { Straight, Floats, Cache, BlackSplit };

// `blackFlag` is the flag that turns black preservation on for this kind of call.
Route routeOf(const Xform& xform, XformFlags blackFlag, bool mayUseCache);

class ChunkConverter {
public:
    static constexpr uint32_t kLongestChunk = 1024;

    ChunkConverter(EngineContext* context, const Xform& xform, Route route)
        : context_(context), xform_(xform), route_(route) {}

    // Makes room for chunks of up to `chunk` pixels. The straight route allocates nothing.
    EngineError prepare(uint32_t chunk);

    void* pixels() { return pixels_.data(); }

    // Converts the first `count` pixels of the buffer in place.
    EngineError convert(uint32_t count);

private:
    EngineError convertAsFloats(uint16_t count);
    EngineError convertThinned(uint16_t count);
    EngineError convertSplit(uint16_t count);

    EngineContext* context_;
    const Xform& xform_;
    Route route_;

    // Every buffer that an operator sees has room for wide pixels: a chain between narrow ends may still
    // pass through a six-ink profile.
    Block<float> floats_;
    Block<uint16_t> stream_;  // the pixels that the cache keeps, or the coloured ones of a split
    Block<uint16_t> kStream_;
    Block<uint8_t> marks_;
    alignas(32) std::array<uint16_t, kLongestChunk * kWideSlots> pixels_;
};

}  // namespace zoepcm::match
