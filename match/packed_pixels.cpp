// The bit-depth tables, and the exported converters between packed words and interleaved samples.
#include "match/packed_pixels.h"

#include <zoepcm/lowlevel/packed_pixels.h>

namespace zoepcm::match {
namespace {

template <typename Sample>
EngineError unpackAll(std::optional<PackedLayout> layout, const void* words, void* samples, uint32_t count) {
    if (!layout) return MOX_ERR_PIXMAP;
    const auto* from = static_cast<const uint8_t*>(words);
    auto* to = static_cast<uint8_t*>(samples);
    for (size_t i = 0; i < count; ++i) {
        storeUnaligned(to + i * sizeof(Rgb<Sample>), unpack<Sample>(*layout, from + i * wordBytes(*layout)));
    }
    return MOX_OK;
}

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

template <typename Map>
std::optional<PackedLayout> byGreenBits(const Map* map) {
    if (map && map->bits[1] == 5) return PackedLayout::Rgb555;
    if (map && map->bits[1] == 6) return PackedLayout::Rgb565;
    return std::nullopt;
}

}  // namespace

std::optional<PackedLayout> packedLayoutOf(const PixmapExt& map) {
    if (map.channelCount != kPackedChannels) return std::nullopt;
    for (PackedLayout layout : {PackedLayout::Rgb555, PackedLayout::Rgb565, PackedLayout::Rgb101010}) {
        const auto& fields = fieldsOf(layout);
        const bool bitsFit = std::equal(fields.begin(), fields.end(), map.bits,
                                        [](Field field, uint16_t bits) { return field.bits == bits; });
        if (bitsFit && map.pixelStride == wordBytes(layout)) return layout;
    }
    return std::nullopt;
}

}  // namespace zoepcm::match

using namespace zoepcm::match;

// A C array cannot be initialised from a function, so the preprocessor counts the entries off.
#define ENTRIES_4(from, to, i) \
    ENTRY(from, to, i), ENTRY(from, to, (i) + 1), ENTRY(from, to, (i) + 2), ENTRY(from, to, (i) + 3)
#define ENTRIES_16(from, to, i)                                                         \
    ENTRIES_4(from, to, i), ENTRIES_4(from, to, (i) + 4), ENTRIES_4(from, to, (i) + 8), \
        ENTRIES_4(from, to, (i) + 12)
#define ENTRIES_32(from, to, i) ENTRIES_16(from, to, i), ENTRIES_16(from, to, (i) + 16)
#define ENTRIES_64(from, to, i) ENTRIES_32(from, to, i), ENTRIES_32(from, to, (i) + 32)
#define ENTRIES_256(from, to) \
    ENTRIES_64(from, to, 0), ENTRIES_64(from, to, 64), ENTRIES_64(from, to, 128), ENTRIES_64(from, to, 192)
#define ENTRY(from, to, i) scaleRounded(i, from, to)

constinit const uint8_t g5bitsLUT[32] = {ENTRIES_32(5, 8, 0)};
constinit const uint8_t g6bitsLUT[64] = {ENTRIES_64(6, 8, 0)};
constinit const uint8_t gRev5bitsLUT[256] = {ENTRIES_256(8, 5)};
constinit const uint8_t gRev6bitsLUT[256] = {ENTRIES_256(8, 6)};

EngineError cp1BNotAlignBuffer2Intermediate1B(const Pixmap* map, const void* words, void* samples,
                                              uint32_t count) {
    return unpackAll<uint8_t>(byGreenBits(map), words, samples, count);
}
EngineError cp1BNotAlignBuffer2Intermediate1B_ex(const PixmapExt* map, const void* words, void* samples,
                                                 uint32_t count) {
    return unpackAll<uint8_t>(byGreenBits(map), words, samples, count);
}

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

EngineError cp2BIntermediate2NotAlignedBuffer(const Pixmap* map, const void* samples, void* words,
                                              uint32_t count) {
    return packAll<uint16_t>(byGreenBits(map), samples, words, count);
}
EngineError cp2BIntermediate2NotAlignedBuffer_ex(const PixmapExt* map, const void* samples, void* words,
                                                 uint32_t count) {
    return packAll<uint16_t>(byGreenBits(map), samples, words, count);
}

EngineError cp2B10x10x10Buffer2Intermediate1B(const Pixmap*, const void* words, void* samples,
                                              uint32_t count) {
    return unpackAll<uint8_t>(PackedLayout::Rgb101010, words, samples, count);
}
EngineError cp2B10x10x10Buffer2Intermediate1B_ex(const PixmapExt*, const void* words, void* samples,
                                                 uint32_t count) {
    return unpackAll<uint8_t>(PackedLayout::Rgb101010, words, samples, count);
}

EngineError cp2B10x10x10Buffer2Intermediate2B(const Pixmap*, const void* words, void* samples,
                                              uint32_t count) {
    return unpackAll<uint16_t>(PackedLayout::Rgb101010, words, samples, count);
}
EngineError cp2B10x10x10Buffer2Intermediate2B_ex(const PixmapExt*, const void* words, void* samples,
                                                 uint32_t count) {
    return unpackAll<uint16_t>(PackedLayout::Rgb101010, words, samples, count);
}

EngineError cp1BIntermediate2Buffer10x10x10(const Pixmap*, const void* samples, void* words, uint32_t count) {
    return packAll<uint8_t>(PackedLayout::Rgb101010, samples, words, count);
}
EngineError cp1BIntermediate2Buffer10x10x10_ex(const PixmapExt*, const void* samples, void* words,
                                               uint32_t count) {
    return packAll<uint8_t>(PackedLayout::Rgb101010, samples, words, count);
}

EngineError cp2BIntermediate2Buffer10x10x10(const Pixmap*, const void* samples, void* words, uint32_t count) {
    return packAll<uint16_t>(PackedLayout::Rgb101010, samples, words, count);
}
EngineError cp2BIntermediate2Buffer10x10x10_ex(const PixmapExt*, const void* samples, void* words,
                                               uint32_t count) {
    return packAll<uint16_t>(PackedLayout::Rgb101010, samples, words, count);
}
