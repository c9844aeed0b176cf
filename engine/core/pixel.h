// The shape of a pixel in the buffer that operators work on, and the two code precisions.
#pragma once

#include <zoepcm/transform.h>

namespace zoepcm {

inline constexpr unsigned kNarrowSlots = 4;
inline constexpr unsigned kWideSlots = MOX_MAX_CHANNELS;

constexpr unsigned slotsFor(unsigned channels) {
    return channels <= kNarrowSlots ? kNarrowSlots : kWideSlots;
}

// Channels are right-aligned: the last channel is always in the last slot.
constexpr unsigned firstSlot(unsigned channels) {
    return slotsFor(channels) - channels;
}

inline constexpr unsigned kNormalBits = 8;
inline constexpr unsigned kHighBits = 11;  // the high-precision path, and XYZ on either path
inline constexpr unsigned kWordBits = 16;  // the most that a slot, or an entry of a table, can hold

// The precision of the codes at the end of a transform that is in this space.
constexpr uint16_t codeBits(ICSignature space, XformFlags flags) {
    return (flags & XFORM_HQ) || space == IC_SPACE_XYZ ? kHighBits : kNormalBits;
}

constexpr uint32_t maxCode(unsigned bits) {
    return (uint32_t{1} << bits) - 1;
}

}  // namespace zoepcm
