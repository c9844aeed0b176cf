// Converting and checking colour lists.
#include <zoepcm/match.h>

#include <functional>

#include "match/chunk_converter.h"
#include "match/color_packers.h"

namespace zoepcm::match {
namespace {

// Whether the results begin inside the source list, after its start: front to back, each pass would then
// write over colours that the next one reads, so the list is converted from its end, as a memory move is.
template <typename Record, typename Output>
bool overtakesSource(const Record* source, const Output* results, uint32_t count) {
    if constexpr (std::is_same_v<Record, Output>) {
        return std::less<>()(source, results) && std::less<>()(results, source + count);
    } else {
        return false;
    }
}

// The results are colours of the source's kind, or one gamut byte each.
template <typename Record, typename Output>
EngineError processColors(EngineContext* context, const Xform* xform, const Record* source, Output* results,
                          uint32_t count) {
    constexpr Purpose kPurpose = std::is_same_v<Output, Record> ? Purpose::Match : Purpose::Check;
    if (!context) return MOX_ERR_NO_CONTEXT;
    if (!xform) return MOX_ERR_NO_XFORM;
    // Only the extended calls take an empty list with a transform of either kind.
    if (std::is_same_v<Record, ExColor> && count == 0) return MOX_OK;
    TRY(checkChannels(*xform, std::extent_v<decltype(Record::value)>));
    TRY(checkPurpose(*xform, kPurpose));
    if (count == 0) return MOX_OK;
    if (!source || !results) return MOX_ERR_MISSING_ARGUMENT;

    const PackFlags flags = packFlagsOf(*xform);
    const BufferFormat in{codingOf(flags, Side::Source), slotsFor(xform->inChannels)};
    const BufferFormat out{codingOf(flags, Side::Destination), slotsFor(xform->outChannels)};
    // A plain list keeps the whole buffer on the float path too; only the extended one gives it up there.
    const uint32_t longest = std::is_same_v<Record, Color> ? ChunkConverter::kLongestChunk : chunkOf(*xform);
    const uint32_t chunk = std::min(longest, count);
    ChunkConverter converter(context, *xform, routeOf(*xform, XFORM_K_COLORS, /*mayUseCache=*/true));
    TRY(converter.prepare(chunk));

    const bool backwards = overtakesSource(source, results, count);
    for (uint32_t done = 0; done < count;) {
        const uint32_t length = std::min(chunk, count - done);
        const uint32_t start = backwards ? count - done - length : done;
        TRY(readColors(source + start, converter.pixels(), length, xform->inSpace, in));
        TRY(converter.convert(length));
        if constexpr (kPurpose == Purpose::Match) {
            TRY(writeColors(converter.pixels(), results + start, length, xform->outSpace, out));
        } else {
            TRY(writeGamut(converter.pixels(), results + start, length, out));
        }
        done += length;
    }
    return MOX_OK;
}

// Some calls look at the transform before the context.
EngineError checkNarrow(const Xform* xform) {
    return xform ? checkChannels(*xform, kNarrowSlots) : MOX_ERR_NO_XFORM;
}

}  // namespace
}  // namespace zoepcm::match

using namespace zoepcm::match;

EngineError MOX_MatchColors(EngineContext* context, Xform* xform, const Color* source, Color* destination,
                            uint32_t count) {
    return processColors(context, xform, source, destination, count);
}

EngineError MOX_MatchColorsExt(EngineContext* context, Xform* xform, const ExColor* source,
                               ExColor* destination, uint32_t count) {
    return processColors(context, xform, source, destination, count);
}

EngineError MOX_CheckColors(EngineContext* context, Xform* xform, const Color* source, uint8_t* results,
                            uint32_t count) {
    TRY(checkNarrow(xform));
    return processColors(context, xform, source, results, count);
}

EngineError MOX_CheckColorsExt(EngineContext* context, Xform* xform, const ExColor* source, uint8_t* results,
                               uint32_t count) {
    return processColors(context, xform, source, results, count);
}

EngineError MOXMatchColors(Xform* xform, const Color* source, Color* destination, uint32_t count) {
    TRY(checkNarrow(xform));
    return MOX_MatchColors(mox_GlobalContext, xform, source, destination, count);
}

EngineError MOXMatchColorsExt(Xform* xform, const ExColor* source, ExColor* destination, uint32_t count) {
    return MOX_MatchColorsExt(mox_GlobalContext, xform, source, destination, count);
}

EngineError MOXCheckColors(Xform* xform, const Color* source, uint8_t* results, uint32_t count) {
    return MOX_CheckColors(mox_GlobalContext, xform, source, results, count);
}

EngineError MOXCheckColorsExt(Xform* xform, const ExColor* source, uint8_t* results, uint32_t count) {
    return MOX_CheckColorsExt(mox_GlobalContext, xform, source, results, count);
}
