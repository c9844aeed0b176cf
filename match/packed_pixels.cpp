// The bit-depth tables, and the exported converters between packed words and interleaved samples.
#include "match/packed_pixels.h"

#include <zoepcm/lowlevel/packed_pixels.h>

#include "base/exported_table.h"

namespace zoepcm::match {
namespace {

// Has an entry for each code of FromBits bits, rounded to nearest. From 5 bits to 8, code 16 gives
// (2 * 16 * 255 + 31) / 62 = 132.
template <unsigned FromBits, unsigned ToBits>
constexpr auto bitDepthTable() {
    return tabulate<uint8_t, 1u << FromBits>([](int value) { return scaleRounded(value, FromBits, ToBits); });
}

// Both sides are addressed in bytes and may be unaligned. Words follow one another at the layout's
// own size and samples three by three without gaps, whatever stride the map states.
template <typename Sample>
EngineError unpackAll(std::optional<PackedLayout> layout, const void* words, void* samples, uint32_t count) {
    // Leaves before either buffer is touched, so a refused map changes no samples.
    if (!layout) return MOX_ERR_PIXMAP;
    const auto* from = static_cast<const uint8_t*>(words);
    auto* to = static_cast<uint8_t*>(samples);
    for (size_t i = 0; i < count; ++i) {
        storeUnaligned(to + i * sizeof(Rgb<Sample>), unpack<Sample>(*layout, from + i * wordBytes(*layout)));
    }
    return MOX_OK;
}

// The mirror of unpackAll. Bits that no field covers come out as 0: white in Rgb555 is 0xFFFE, and
// in Rgb101010 it is the bytes FF FF FF FC.
template <typename Sample>
EngineError packAll(std::optional<PackedLayout> layout, const void* samples, void* words, uint32_t count) {
    if (!layout) return MOX_ERR_PIXMAP;
    const auto* from = static_cast<const uint8_t*>(samples);
    auto* to = static_cast<uint8_t*>(words);
    for (size_t i = 0; i < count; ++i) {
        pack(*layout, loadUnaligned<Rgb<Sample>>(from + i * sizeof(Rgb<Sample>)),
             to + i * wordBytes(*layout));
    }
    return MOX_OK;
}

// Looks at the green depth alone, which is enough to tell 555 from 565. The other depths, the
// channel count and the stride are not checked here, unlike in packedLayoutOf. A null map gives
// nothing, which the converters answer with MOX_ERR_PIXMAP.
template <typename Map>
std::optional<PackedLayout> byGreenBits(const Map* map) {
    if (map && map->bits[1] == 5) return PackedLayout::Rgb555;
    if (map && map->bits[1] == 6) return PackedLayout::Rgb565;
    return std::nullopt;
}

}  // namespace

std::optional<PackedLayout> packedLayoutOf(const PixmapExt& map) {
    // Must come first, as the comparison below reads exactly three depths.
    if (map.channelCount != kPackedChannels) return std::nullopt;
    for (PackedLayout layout : {PackedLayout::Rgb555, PackedLayout::Rgb565, PackedLayout::Rgb101010}) {
        const auto& fields = fieldsOf(layout);
        const bool bitsFit = std::equal(fields.begin(), fields.end(), map.bits,
                                        [](Field field, uint16_t bits) { return field.bits == bits; });
        // The stride has to equal the word's size, so depths of 5, 5, 5 with a stride of 4 match
        // nothing. No two layouts have the same depths, so the order of the search does not
        // matter.
        if (bitsFit && map.pixelStride == wordBytes(layout)) return layout;
    }
    return std::nullopt;
}

}  // namespace zoepcm::match

using namespace zoepcm::match;

// Widening to a byte loses nothing: 16 becomes 132 here, and gRev5bitsLUT turns 132 back into 16.
ZOEPCM_DEFINE_TABLE(g5bitsLUT, bitDepthTable<5, 8>());
ZOEPCM_DEFINE_TABLE(g6bitsLUT, bitDepthTable<6, 8>());
// The narrowing tables take any byte, so they have 256 entries and many bytes share a code: 0 to 4
// all give 0, and 5 is the first to give 1.
ZOEPCM_DEFINE_TABLE(gRev5bitsLUT, bitDepthTable<8, 5>());
ZOEPCM_DEFINE_TABLE(gRev6bitsLUT, bitDepthTable<8, 6>());

EngineError cp1BNotAlignBuffer2Intermediate1B(const Pixmap* map, const void* words, void* samples,
                                              uint32_t count) {
    return unpackAll<uint8_t>(byGreenBits(map), words, samples, count);
}
EngineError cp1BNotAlignBuffer2Intermediate1B_ex(const PixmapExt* map, const void* words, void* samples,
                                                 uint32_t count) {
    return unpackAll<uint8_t>(byGreenBits(map), words, samples, count);
}

// A short field becomes a rounded byte before it is widened, so these samples hold no finer steps
// than the 8-bit ones.
EngineError cp1BNotAlignBuffer2Intermediate2B(const Pixmap* map, const void* words, void* samples,
                                              uint32_t count) {
    return unpackAll<uint16_t>(byGreenBits(map), words, samples, count);
}
EngineError cp1BNotAlignBuffer2Intermediate2B_ex(const PixmapExt* map, const void* words, void* samples,
                                                 uint32_t count) {
    return unpackAll<uint16_t>(byGreenBits(map), words, samples, count);
}

EngineError cp1BIntermediate2NotAlignedBuffer(const Pixmap* map, const void* samples, void* words,
                                              uint32_t count) {
    return packAll<uint8_t>(byGreenBits(map), samples, words, count);
}
EngineError cp1BIntermediate2NotAlignedBuffer_ex(const PixmapExt* map, const void* samples, void* words,
                                                 uint32_t count) {
    return packAll<uint8_t>(byGreenBits(map), samples, words, count);
}

// Rounds in two steps, from 16 bits to a byte and from there to the field, so a sample gives the
// same field as its byte would.
EngineError cp2BIntermediate2NotAlignedBuffer(const Pixmap* map, const void* samples, void* words,
                                              uint32_t count) {
    return packAll<uint16_t>(byGreenBits(map), samples, words, count);
}
EngineError cp2BIntermediate2NotAlignedBuffer_ex(const PixmapExt* map, const void* samples, void* words,
                                                 uint32_t count) {
    return packAll<uint16_t>(byGreenBits(map), samples, words, count);
}

// The layout is fixed, so the map is ignored and may be null, and the call answers MOX_OK. Here
// field 512 becomes (2 * 512 * 255 + 1023) / 2046 = 128.
EngineError cp2B10x10x10Buffer2Intermediate1B(const Pixmap*, const void* words, void* samples,
                                              uint32_t count) {
    return unpackAll<uint8_t>(PackedLayout::Rgb101010, words, samples, count);
}
EngineError cp2B10x10x10Buffer2Intermediate1B_ex(const PixmapExt*, const void* words, void* samples,
                                                 uint32_t count) {
    return unpackAll<uint8_t>(PackedLayout::Rgb101010, words, samples, count);
}

// Goes from 10 bits to 16 directly. By way of a byte, fields 512 and 513 would both have become
// 128.
EngineError cp2B10x10x10Buffer2Intermediate2B(const Pixmap*, const void* words, void* samples,
                                              uint32_t count) {
    return unpackAll<uint16_t>(PackedLayout::Rgb101010, words, samples, count);
}
EngineError cp2B10x10x10Buffer2Intermediate2B_ex(const PixmapExt*, const void* words, void* samples,
                                                 uint32_t count) {
    return unpackAll<uint16_t>(PackedLayout::Rgb101010, words, samples, count);
}

// Bytes reach at most 256 of the 1024 codes of a field.
EngineError cp1BIntermediate2Buffer10x10x10(const Pixmap*, const void* samples, void* words, uint32_t count) {
    return packAll<uint8_t>(PackedLayout::Rgb101010, samples, words, count);
}
EngineError cp1BIntermediate2Buffer10x10x10_ex(const PixmapExt*, const void* samples, void* words,
                                               uint32_t count) {
    return packAll<uint8_t>(PackedLayout::Rgb101010, samples, words, count);
}

// Converts directly as well, so a field keeps the full 10 bits of its sample rather than the 8 of
// a byte.
EngineError cp2BIntermediate2Buffer10x10x10(const Pixmap*, const void* samples, void* words, uint32_t count) {
    return packAll<uint16_t>(PackedLayout::Rgb101010, samples, words, count);
}
EngineError cp2BIntermediate2Buffer10x10x10_ex(const PixmapExt*, const void* samples, void* words,
                                               uint32_t count) {
    return packAll<uint16_t>(PackedLayout::Rgb101010, samples, words, count);
}
