// How a value is held in a slot of the operators' buffer, and which coding each side of a call takes.
#pragma once

#include <zoepcm/lowlevel/pixmap_packers.h>

#include "engine/core/pixel.h"

namespace zoepcm::match {

// Narrows by dropping bits and widens by repeating them, so that both ends of the range stay the ends.
template <unsigned From, unsigned To>
constexpr uint32_t rescale(uint32_t value) {
    if constexpr (To <= From) {
        return value >> (From - To);
    } else {
        return (value << (To - From)) | (value >> (2 * From - To));
    }
}

template <typename T>
inline constexpr unsigned kBitsOf = 8 * sizeof(T);

// Codes of `Bits` bits, and their way from and to the caller's 8-bit or 16-bit samples.
template <typename SlotType, unsigned Bits>
struct Code {
    using Slot = SlotType;
    static constexpr unsigned kBits = Bits;

    template <typename Sample>
    static constexpr Slot encode(Sample sample) {
        return static_cast<Slot>(rescale<kBitsOf<Sample>, Bits>(sample));
    }

    template <typename Sample>
    static constexpr Sample decode(Slot slot) {
        return static_cast<Sample>(rescale<Bits, kBitsOf<Sample>>(slot));
    }
};

using PlainCode = Code<uint16_t, kNormalBits>;
using CompactCode = Code<uint8_t, kNormalBits>;
using HighCode = Code<uint16_t, kHighBits>;
using VerbatimCode = Code<uint16_t, kWordBits>;  // 16-bit samples that are codes already

enum class Coding { Plain, Compact, High, Verbatim };

// Calls `action` with the Code that a Coding names, so that its loops test nothing per pixel.
template <typename Action>
auto withCode(Coding coding, Action action) {
    switch (coding) {
    case Coding::Compact: return action(CompactCode{});
    case Coding::High: return action(HighCode{});
    case Coding::Verbatim: return action(VerbatimCode{});
    default: return action(PlainCode{});
    }
}

// What one side of a call finds or leaves in the buffer.
struct BufferFormat {
    Coding coding;
    unsigned slots;  // of a pixel
};

enum class Side { Source, Destination };

inline constexpr PackFlags kHighCodesAnywhere = PACK_HQ | PACK_XYZ_IN | PACK_XYZ_OUT;

constexpr bool isCompact(PackFlags flags) {
    return (flags & PACK_COMPACT) != 0 && (flags & kHighCodesAnywhere) == 0;
}

// PACK_DIRECT is left to the pixel-map packer, the only one that heeds it.
constexpr Coding codingOf(PackFlags flags, Side side) {
    if (flags & (PACK_HQ | (side == Side::Source ? PACK_XYZ_IN : PACK_XYZ_OUT))) return Coding::High;
    return isCompact(flags) ? Coding::Compact : Coding::Plain;
}

}  // namespace zoepcm::match
