// Recognising an interleaved line, and the scalar loops that move it.
#include "match/interleaved.h"

#include <algorithm>
#include <functional>
#include <type_traits>

#include "base/bytes.h"
#include "base/processor.h"
#include "match/interleaved_avx2.h"

namespace zoepcm::match {
namespace {

// A whole four-slot pixel, the first slot in the low bits.
template <typename Code>
using PixelWord = std::conditional_t<sizeof(typename Code::Slot) == 1, uint32_t, uint64_t>;

// Gathers a pixel's slots in one word, so that each pixel costs a single store. The word starts at
// 0, which is what leaves a slot without a channel at 0.
template <typename Code, unsigned Channels>
void readLine(const Interleaving& order, const uint8_t* line, void* pixels, size_t count) {
    const auto [channels, stride, byteOf] = order;  // a copy, which the stores below cannot alias
    auto* to = static_cast<uint8_t*>(pixels);
    for (size_t i = 0; i < count; ++i) {
        PixelWord<Code> pixel = 0;
#pragma GCC unroll 4
        for (unsigned c = 0; c < Channels; ++c) {
            // The code is widened before the shift, since a 16-bit slot may move up by more than
            // 32 bits.
            const PixelWord<Code> slot = Code::encode(line[i * stride + byteOf[c]]);
            pixel |= slot << (kBitsOf<typename Code::Slot> * (firstSlot(Channels) + c));
        }
        storeUnaligned(to + i * sizeof pixel, pixel);
    }
}

// Stores the channels' own bytes one by one, never a whole pixel, so a spare fourth byte is
// neither changed nor needed to exist.
template <typename Code, unsigned Channels>
void writeLine(const Interleaving& order, const void* pixels, uint8_t* line, size_t count) {
    const auto [channels, stride, byteOf] = order;
    const auto* slots = static_cast<const typename Code::Slot*>(pixels) + firstSlot(Channels);
    for (size_t i = 0; i < count; ++i) {
#pragma GCC unroll 4
        for (unsigned c = 0; c < Channels; ++c) {
            line[i * stride + byteOf[c]] = Code::template decode<uint8_t>(slots[i * kNarrowSlots + c]);
        }
    }
}

template <typename Code, unsigned Channels>
void readLineByGroups(const Interleaving& order, const uint8_t* line, void* pixels, size_t count) {
    auto* slots = static_cast<typename Code::Slot*>(pixels);
    // The vector loop may stop early. Sixteen pixels of three channels with a stride of 4 leave
    // the last one out, so 15 round down to 8 and the scalar loop moves the other 8.
    const size_t done = readLineAvx2(order, line, slots, count, Code::kBits);
    readLine<Code, Channels>(order, line + done * order.stride, slots + done * kNarrowSlots, count - done);
}

template <typename Code, unsigned Channels>
void writeLineByGroups(const Interleaving& order, const void* pixels, uint8_t* line, size_t count) {
    const auto* slots = static_cast<const typename Code::Slot*>(pixels);
    const size_t done = writeLineAvx2(order, slots, line, count, Code::kBits);
    writeLine<Code, Channels>(order, slots + done * kNarrowSlots, line + done * order.stride, count - done);
}

// The one place where a line's loops are chosen.
template <typename Code, unsigned Channels>
InterleavedLine withLoops(uint8_t* start, const Interleaving& order) {
    if (hasAvx2()) return {start, order, readLineByGroups<Code, Channels>, writeLineByGroups<Code, Channels>};
    return {start, order, readLine<Code, Channels>, writeLine<Code, Channels>};
}

}  // namespace

std::optional<InterleavedLine> interleavedLineOf(const PixmapExt& map, Coding coding) {
    const unsigned channels = map.channelCount;
    // Together these bounds also keep the channels to four at most, so byteOf is never overrun.
    if (channels < 3 || map.pixelStride < channels || map.pixelStride > kNarrowSlots) return std::nullopt;

    // The channels may be separate planes, and std::less orders unrelated pointers where a plain <
    // need not.
    uint8_t* start = *std::min_element(map.channel, map.channel + channels, std::less<>());
    Interleaving order{.channels = channels, .stride = map.pixelStride, .byteOf = {}};
    unsigned bytesTaken = 0;
    for (unsigned c = 0; c < channels; ++c) {
        const uintptr_t byte =
            reinterpret_cast<uintptr_t>(map.channel[c]) - reinterpret_cast<uintptr_t>(start);
        // Turns away separate planes, and keeps the shift below and the cast to a byte within
        // range. As offsets count from the lowest channel, a spare byte in front of the channels
        // is seen as the one after them.
        if (byte >= channels) return std::nullopt;
        order.byteOf[c] = static_cast<uint8_t>(byte);
        bytesTaken |= 1u << byte;
    }
    // Two channels on one byte leave a gap: offsets 0, 1, 1 set 0b011, while 2, 1, 0 set the full
    // 0b111.
    if (bytesTaken != maxCode(channels)) return std::nullopt;

    return withCode(coding, [&]<typename Code>(Code) {
        return channels == 3 ? withLoops<Code, 3>(start, order) : withLoops<Code, 4>(start, order);
    });
}

}  // namespace zoepcm::match
