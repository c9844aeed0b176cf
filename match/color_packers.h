// Moving colour lists into the operators' buffer, and colours or gamut results out of it.
#pragma once

#include <zoepcm/lowlevel/xform.h>

#include "engine/core/result.h"
#include "match/channel_runs.h"

namespace zoepcm::match {

// In four-slot pixels an unknown space counts as three channels; ten-slot pixels refuse it.
inline Result<unsigned> colorChannels(ICSignature space, unsigned slots) {
    if (space == IC_SPACE_GRAY) return 1u;
    if (space == IC_SPACE_CMYK) return 4u;
    // The test for narrow slots must come before computNumComps, so that an unknown space is not
    // refused there.
    if (space == IC_SPACE_RGB || space == IC_SPACE_XYZ || slots == kNarrowSlots) return 3u;
    const unsigned inks = computNumComps(space);
    // Six inks pass. Four or fewer are refused, because the spaces of that size that are taken
    // have returned above, and so are eleven, which exceed the slots.
    if (inks <= kNarrowSlots || inks > kWideSlots) return MOX_ERR_CONFIGURATION;
    return inks;
}

// XYZ takes 11 bits wherever a slot has room for them.
constexpr Coding colorCoding(Coding coding, ICSignature space) {
    // Compact stays as it is: its slot is one byte.
    return coding == Coding::Plain && space == IC_SPACE_XYZ ? Coding::High : coding;
}

// Touches only the slots that hold channels. The rest keep their contents, which is why
// ChunkConverter::prepare clears the buffer first.
template <typename Record>
EngineError readColors(const Record* colors, void* pixels, uint32_t count, ICSignature space,
                       BufferFormat format) {
    TRY_ASSIGN(const unsigned channels, colorChannels(space, format.slots));
    withCode(colorCoding(format.coding, space), [&]<typename Code>(Code) {
        for (size_t i = 0; i < count; ++i) {
            auto* slots = static_cast<typename Code::Slot*>(pixels) + i * format.slots + firstSlot(channels);
            // A High code keeps the top 11 of 16 bits: 65535 >> 5 = 2047.
            for (unsigned c = 0; c < channels; ++c) slots[c] = Code::encode(colors[i].value[c]);
        }
    });
    return MOX_OK;
}

template <typename Record>
EngineError writeColors(const void* pixels, Record* colors, uint32_t count, ICSignature space,
                        BufferFormat format) {
    TRY_ASSIGN(const unsigned channels, colorChannels(space, format.slots));
    // RGB results end in a 0, whereas XYZ leaves value[3] as the caller had it.
    const bool clearsFourth = channels == 3 && space != IC_SPACE_XYZ;
    withCode(colorCoding(format.coding, space), [&]<typename Code>(Code) {
        for (size_t i = 0; i < count; ++i) {
            const auto* slots =
                static_cast<const typename Code::Slot*>(pixels) + i * format.slots + firstSlot(channels);
            // Widening repeats the top bits, so a High 2047 becomes 65504 | 31 = 65535 and white
            // stays full.
            for (unsigned c = 0; c < channels; ++c)
                colors[i].value[c] = Code::template decode<uint16_t>(slots[c]);
            if (clearsFourth) colors[i].value[3] = 0;
        }
    });
    return MOX_OK;
}

// The verdict is read from a pixel's last slot, index 3 or 9. An empty list returns before any
// pointer is formed.
inline EngineError writeGamut(const void* pixels, uint8_t* results, uint32_t count, BufferFormat format) {
    if (count == 0) return MOX_OK;
    withCode(format.coding, [&]<typename Code>(Code) {
        const auto* lastSlot = static_cast<const typename Code::Slot*>(pixels) + format.slots - 1;
        writeChannel<Code, uint8_t>(lastSlot, results, count, {1, format.slots});
    });
    return MOX_OK;
}

}  // namespace zoepcm::match
