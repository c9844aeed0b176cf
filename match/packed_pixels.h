// Pixels whose red, green and blue share one word.
#pragma once

#include <array>
#include <optional>

#include "base/bytes.h"
#include "match/coding.h"

namespace zoepcm::match {

enum class PackedLayout { Rgb555, Rgb565, Rgb101010 };

inline constexpr unsigned kPackedChannels = 3;
inline constexpr unsigned kLongFieldBits = 10;

template <typename T>
using Rgb = std::array<T, kPackedChannels>;

struct Field {
    unsigned bits;
    unsigned shift;
};

constexpr Rgb<Field> fieldsOf(PackedLayout layout) {
    switch (layout) {
    case PackedLayout::Rgb555: return {{{5, 11}, {5, 6}, {5, 1}}};
    case PackedLayout::Rgb565: return {{{5, 11}, {6, 5}, {5, 0}}};
    default: return {{{10, 22}, {10, 12}, {10, 2}}};
    }
}

constexpr unsigned wordBytes(PackedLayout layout) {
    return layout == PackedLayout::Rgb101010 ? 4 : 2;
}

// Nothing unless the map's channel count, bits and stride are those of a layout.
std::optional<PackedLayout> packedLayoutOf(const PixmapExt& map);

constexpr uint32_t scaleRounded(uint32_t value, unsigned fromBits, unsigned toBits) {
    return (2 * value * maxCode(toBits) + maxCode(fromBits)) / (2 * maxCode(fromBits));
}

// Fields are scaled to a rounded byte first. Only a 10-bit field and a 16-bit sample convert directly.
template <typename Sample>
constexpr Sample sampleOfField(uint32_t field, unsigned bits) {
    if (sizeof(Sample) > 1 && bits == kLongFieldBits) return rescale<kLongFieldBits, kBitsOf<Sample>>(field);
    return rescale<kNormalBits, kBitsOf<Sample>>(scaleRounded(field, bits, kNormalBits));
}

template <typename Sample>
constexpr uint32_t fieldOfSample(Sample sample, unsigned bits) {
    if (sizeof(Sample) > 1 && bits == kLongFieldBits) return rescale<kBitsOf<Sample>, kLongFieldBits>(sample);
    return scaleRounded(rescale<kBitsOf<Sample>, kNormalBits>(sample), kNormalBits, bits);
}

// Short words are in host order, long ones most significant byte first.
template <typename Sample>
Rgb<Sample> unpack(PackedLayout layout, const uint8_t* address) {
    const uint32_t word = wordBytes(layout) == 2 ? loadUnaligned<uint16_t>(address)
                                                 : byteSwapped(loadUnaligned<uint32_t>(address));
    Rgb<Sample> samples;
    std::ranges::transform(fieldsOf(layout), samples.begin(), [word](Field field) {
        return sampleOfField<Sample>((word >> field.shift) & maxCode(field.bits), field.bits);
    });
    return samples;
}

template <typename Sample>
void pack(PackedLayout layout, const Rgb<Sample>& samples, uint8_t* address) {
    const Rgb<Field> fields = fieldsOf(layout);
    uint32_t word = 0;
    for (unsigned c = 0; c < kPackedChannels; ++c)
        word |= fieldOfSample(samples[c], fields[c].bits) << fields[c].shift;
    if (wordBytes(layout) == 2) {
        storeUnaligned(address, static_cast<uint16_t>(word));
    } else {
        storeUnaligned(address, byteSwapped(word));
    }
}

}  // namespace zoepcm::match
