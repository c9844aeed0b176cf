// The exported packers of one chunk of a pixel map.
#include <zoepcm/lowlevel/packed_pixels.h>

#include "match/pixmap_packer.h"

namespace zoepcm::match {
namespace {

// Which maps a packer takes, and the size of the samples by way of which it moves packed ones.
enum class Takes { AnyMap, PackedAsBytes, PackedAsWords };

// Checks run in a fixed order: context, map, layout, then whatever PixmapPacker::open refuses.
// Both kinds of map go through `extended`, so one body serves them all.
template <unsigned Slots, typename Map>
Result<PixmapPacker> open(const EngineContext* context, const Map* map, Takes takes, Side side,
                          uint32_t reverse, PackFlags flags) {
    if (!context) return MOX_ERR_NO_CONTEXT;
    if (!map) return MOX_ERR_MISSING_ARGUMENT;
    if (takes != Takes::AnyMap && !map->isPacked) return MOX_ERR_LAYOUT;
    // Drops PACK_HQ, the XYZ flags and PACK_DIRECT. PACK_COMPACT | PACK_HQ would mean High codes
    // to codingOf, but after this mask it means Compact.
    if (takes == Takes::PackedAsBytes) flags &= PACK_COMPACT;
    // Any XYZ flag selects 16-bit samples and slots; the other side's does so without changing our coding.
    if (takes == Takes::PackedAsWords) flags |= side == Side::Source ? PACK_XYZ_OUT : PACK_XYZ_IN;
    // Any nonzero `reverse` turns the reversal on.
    return PixmapPacker::open(extended(*map), side, Slots, flags, reverse != 0);
}

// Reads up to one chunk into the operators' buffer. `start` comes by value and is not moved on, so
// a caller in a loop adds the returned count itself.
template <unsigned Slots, Takes What, typename Map>
EngineError fill(const EngineContext* context, const Map* source, void* pixels, uint32_t start,
                 uint32_t reverse, uint32_t* count, uint32_t chunk, PackFlags flags) {
    TRY_ASSIGN(const PixmapPacker packer, open<Slots>(context, source, What, Side::Source, reverse, flags));
    // Tested after the map, so a bad layout is reported before a null buffer. On either error
    // `*count` keeps its old value.
    if (!pixels || !count) return MOX_ERR_MISSING_ARGUMENT;
    *count = packer.read(start, chunk, pixels);
    return MOX_OK;
}

// Writes one chunk out of the operators' buffer. Unlike fill, it moves the caller's position on,
// so the next call can pass the same `start` again.
template <unsigned Slots, Takes What, typename Map>
EngineError drain(const EngineContext* context, const void* pixels, const Map* destination, uint32_t* start,
                  uint32_t reverse, uint32_t count, PackFlags flags) {
    TRY_ASSIGN(const PixmapPacker packer,
               open<Slots>(context, destination, What, Side::Destination, reverse, flags));
    // `*start` is both read and advanced below, so it must be set before the first call; an error
    // leaves it where it was.
    if (!pixels || !start) return MOX_ERR_MISSING_ARGUMENT;
    *start += packer.write(pixels, *start, count);
    return MOX_OK;
}

}  // namespace
}  // namespace zoepcm::match

using namespace zoepcm;
using namespace zoepcm::match;
using enum Takes;

// AnyMap skips the layout test and hands the caller's flags on unchanged.
EngineError cpbuffer2internal(EngineContext* context, const Pixmap* source, void* pixels, uint32_t start,
                              uint32_t reverse, uint32_t* count, uint32_t chunk, PackFlags flags) {
    return fill<kNarrowSlots, AnyMap>(context, source, pixels, start, reverse, count, chunk, flags);
}
// Takes the extended map but still fills four slots a pixel; only the _ex form fills ten.
EngineError cpbuffer2internal_nor(EngineContext* context, const PixmapExt* source, void* pixels,
                                  uint32_t start, uint32_t reverse, uint32_t* count, uint32_t chunk,
                                  PackFlags flags) {
    return fill<kNarrowSlots, AnyMap>(context, source, pixels, start, reverse, count, chunk, flags);
}
// Ten slots a pixel: 408 pixels fill 4080 slots, so the buffer must be sized for wide pixels even
// if the map has few channels.
EngineError cpbuffer2internal_ex(EngineContext* context, const PixmapExt* source, void* pixels,
                                 uint32_t start, uint32_t reverse, uint32_t* count, uint32_t chunk,
                                 PackFlags flags) {
    return fill<kWideSlots, AnyMap>(context, source, pixels, start, reverse, count, chunk, flags);
}

// A map that is not packed gets MOX_ERR_LAYOUT. Of the flags only PACK_COMPACT counts, so the
// slots receive Plain or Compact codes.
EngineError cpNotAlignedBuffer2internal(EngineContext* context, const Pixmap* source, void* pixels,
                                        uint32_t start, uint32_t reverse, uint32_t* count, uint32_t chunk,
                                        PackFlags flags) {
    return fill<kNarrowSlots, PackedAsBytes>(context, source, pixels, start, reverse, count, chunk, flags);
}
// The extended map changes neither the layout test nor the mask on the flags.
EngineError cpNotAlignedBuffer2internal_nor(EngineContext* context, const PixmapExt* source, void* pixels,
                                            uint32_t start, uint32_t reverse, uint32_t* count, uint32_t chunk,
                                            PackFlags flags) {
    return fill<kNarrowSlots, PackedAsBytes>(context, source, pixels, start, reverse, count, chunk, flags);
}
// PACK_COMPACT still counts here and makes the ten slots of a pixel ten bytes instead of twenty.
EngineError cpNotAlignedBuffer2internal_ex(EngineContext* context, const PixmapExt* source, void* pixels,
                                           uint32_t start, uint32_t reverse, uint32_t* count, uint32_t chunk,
                                           PackFlags flags) {
    return fill<kWideSlots, PackedAsBytes>(context, source, pixels, start, reverse, count, chunk, flags);
}

// Adds PACK_XYZ_OUT, which keeps slots at 16 bits. PACK_COMPACT alone would give byte slots; with
// the added flag isCompact is false and codingOf answers Plain for the source.
EngineError cpNotAlignedBuffer2internalHQ(EngineContext* context, const Pixmap* source, void* pixels,
                                          uint32_t start, uint32_t reverse, uint32_t* count, uint32_t chunk,
                                          PackFlags flags) {
    return fill<kNarrowSlots, PackedAsWords>(context, source, pixels, start, reverse, count, chunk, flags);
}
// The added flag does not bring High codes by itself. For those the caller's flags must hold
// PACK_HQ or PACK_XYZ_IN.
EngineError cpNotAlignedBuffer2internalHQ_nor(EngineContext* context, const PixmapExt* source, void* pixels,
                                              uint32_t start, uint32_t reverse, uint32_t* count,
                                              uint32_t chunk, PackFlags flags) {
    return fill<kNarrowSlots, PackedAsWords>(context, source, pixels, start, reverse, count, chunk, flags);
}
// With 16-bit samples forced, each pixel takes ten slots of two bytes, whatever PACK_COMPACT says.
EngineError cpNotAlignedBuffer2internalHQ_ex(EngineContext* context, const PixmapExt* source, void* pixels,
                                             uint32_t start, uint32_t reverse, uint32_t* count,
                                             uint32_t chunk, PackFlags flags) {
    return fill<kWideSlots, PackedAsWords>(context, source, pixels, start, reverse, count, chunk, flags);
}

// The flags must describe the codes that the operators left in the buffer, as nothing here can
// tell Plain from High by looking at the slots.
EngineError cpinternal2buffer(EngineContext* context, const void* pixels, const Pixmap* destination,
                              uint32_t* start, uint32_t reverse, uint32_t count, PackFlags flags) {
    return drain<kNarrowSlots, AnyMap>(context, pixels, destination, start, reverse, count, flags);
}
// Reads four slots a pixel, so it fits a buffer that was filled or converted at narrow width.
EngineError cpinternal2buffer_nor(EngineContext* context, const void* pixels, const PixmapExt* destination,
                                  uint32_t* start, uint32_t reverse, uint32_t count, PackFlags flags) {
    return drain<kNarrowSlots, AnyMap>(context, pixels, destination, start, reverse, count, flags);
}
// Steps ten slots from pixel to pixel. The width must match that of the transform's output, not
// that of its input.
EngineError cpinternal2buffer_ex(EngineContext* context, const void* pixels, const PixmapExt* destination,
                                 uint32_t* start, uint32_t reverse, uint32_t count, PackFlags flags) {
    return drain<kWideSlots, AnyMap>(context, pixels, destination, start, reverse, count, flags);
}

// The buffer must hold Plain or Compact codes: PACK_HQ and PACK_XYZ_OUT are dropped before the
// coding is chosen.
EngineError cpInternal2notAlignedBuffer(EngineContext* context, const void* pixels, const Pixmap* destination,
                                        uint32_t* start, uint32_t reverse, uint32_t count, PackFlags flags) {
    return drain<kNarrowSlots, PackedAsBytes>(context, pixels, destination, start, reverse, count, flags);
}
// As with the other byte packers, a map that is not packed is refused before `pixels` and `start`
// are looked at.
EngineError cpInternal2notAlignedBuffer_nor(EngineContext* context, const void* pixels,
                                            const PixmapExt* destination, uint32_t* start, uint32_t reverse,
                                            uint32_t count, PackFlags flags) {
    return drain<kNarrowSlots, PackedAsBytes>(context, pixels, destination, start, reverse, count, flags);
}
// The same mask applies at ten slots a pixel, so PACK_COMPACT alone decides between byte and
// 16-bit slots.
EngineError cpInternal2notAlignedBuffer_ex(EngineContext* context, const void* pixels,
                                           const PixmapExt* destination, uint32_t* start, uint32_t reverse,
                                           uint32_t count, PackFlags flags) {
    return drain<kWideSlots, PackedAsBytes>(context, pixels, destination, start, reverse, count, flags);
}

// On this side the added flag is PACK_XYZ_IN, the one that codingOf ignores for a destination.
// PACK_XYZ_OUT would turn Plain codes into High ones.
EngineError cpInternal2notAlignedBufferHQ(EngineContext* context, const void* pixels,
                                          const Pixmap* destination, uint32_t* start, uint32_t reverse,
                                          uint32_t count, PackFlags flags) {
    return drain<kNarrowSlots, PackedAsWords>(context, pixels, destination, start, reverse, count, flags);
}
// High codes in the buffer need PACK_HQ or PACK_XYZ_OUT from the caller; without them the slots
// are taken as Plain.
EngineError cpInternal2notAlignedBufferHQ_nor(EngineContext* context, const void* pixels,
                                              const PixmapExt* destination, uint32_t* start, uint32_t reverse,
                                              uint32_t count, PackFlags flags) {
    return drain<kNarrowSlots, PackedAsWords>(context, pixels, destination, start, reverse, count, flags);
}
// Reads ten 16-bit slots a pixel. Byte slots cannot be read this way, since the added flag
// overrules PACK_COMPACT.
EngineError cpInternal2notAlignedBufferHQ_ex(EngineContext* context, const void* pixels,
                                             const PixmapExt* destination, uint32_t* start, uint32_t reverse,
                                             uint32_t count, PackFlags flags) {
    return drain<kWideSlots, PackedAsWords>(context, pixels, destination, start, reverse, count, flags);
}
