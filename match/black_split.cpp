// Parting a chunk into coloured and neutral pixels for black preservation, and merging the two again.
#include <zoepcm/lowlevel/black_split.h>

#include <array>

#include "engine/core/pixel.h"

namespace zoepcm::match {
namespace {

// Splits a chunk into a main stream and a K stream, and later merges the processed streams back
// into one chunk. The split writes a mark for each pixel, and the merge replays these marks to
// restore the order, so marks must survive unchanged in between and neither stream may be
// reordered. Both directions pick 8-bit or 16-bit slots from the flags.
template <typename Slot>
using Pixel = std::array<Slot, kNarrowSlots>;

// Only composing without high precision uses 8-bit slots. XFORM_COMPOSE together with XFORM_HQ
// still means 16 bits.
bool hasByteSlots(XformFlags flags) {
    return (flags & XFORM_COMPOSE) && !(flags & XFORM_HQ);
}

// With four channels, K alone may be nonzero. With three, slots 1 to 3 must match exactly: 80, 80,
// 80 is neutral, 80, 80, 81 is not. One channel is always neutral.
template <unsigned Channels, typename Slot>
bool isNeutral(const Pixel<Slot>& pixel) {
    if (Channels == 4) return pixel[0] == 0 && pixel[1] == 0 && pixel[2] == 0;
    if (Channels == 3) return pixel[1] == pixel[2] && pixel[2] == pixel[3];
    return true;
}

// Answers the length of the K stream.
template <unsigned Channels, typename Slot>
uint16_t splitPixels(const void* pixels, uint16_t count, uint8_t* marks, void* mainStream, void* kStream) {
    uint16_t kCount = 0;
    for (unsigned i = 0; i < count; ++i) {
        Pixel<Slot> pixel = static_cast<const Pixel<Slot>*>(pixels)[i];
        // Works on a copy, so the source keeps its unused leading slots while both streams get 0
        // there.
        std::fill_n(pixel.begin(), firstSlot(Channels), 0);
        if (isNeutral<Channels>(pixel)) {
            marks[i] = MOX_STREAM_K;
            static_cast<Pixel<Slot>*>(kStream)[kCount++] = pixel;
        } else {
            marks[i] = MOX_STREAM_MAIN;
            // i - kCount is the number of main pixels so far: at i = 5 with two neutral pixels
            // before it, the pixel goes to index 3.
            static_cast<Pixel<Slot>*>(mainStream)[i - kCount] = pixel;
        }
    }
    return kCount;
}

// On entry *count is the whole chunk, on return only the main part. Of 100 pixels with 30 neutral,
// *count becomes 70 and *kCount 30.
template <unsigned Channels>
void* split(const void* pixels, uint8_t* marks, void* mainStream, void* kStream, uint16_t* count,
            uint16_t* kCount, XformFlags flags) {
    const auto part = hasByteSlots(flags) ? splitPixels<Channels, uint8_t> : splitPixels<Channels, uint16_t>;
    *kCount = part(pixels, *count, marks, mainStream, kStream);
    *count -= *kCount;
    return mainStream;
}

template <typename Slot>
void mergePixels(void* pixels, unsigned count, const uint8_t* marks, const void* mainStream,
                 const void* kStream) {
    const auto* nextMain = static_cast<const Pixel<Slot>*>(mainStream);
    const auto* nextK = static_cast<const Pixel<Slot>*>(kStream);
    for (unsigned i = 0; i < count; ++i) {
        // Only the stream that supplies the pixel moves on. Any mark other than MOX_STREAM_MAIN
        // takes from the K stream.
        static_cast<Pixel<Slot>*>(pixels)[i] = marks[i] == MOX_STREAM_MAIN ? *nextMain++ : *nextK++;
    }
}

}  // namespace
}  // namespace zoepcm::match

using namespace zoepcm::match;

void* DoCMYKLookUps(const void* pixels, uint8_t* marks, void* mainStream, void* kStream, uint16_t* count,
                    uint16_t* kCount, XformFlags flags) {
    return split<4>(pixels, marks, mainStream, kStream, count, kCount, flags);
}

void* DoRGBLookUps(const void* pixels, uint8_t* marks, void* mainStream, void* kStream, uint16_t* count,
                   uint16_t* kCount, XformFlags flags) {
    return split<3>(pixels, marks, mainStream, kStream, count, kCount, flags);
}

// Every gray pixel counts as neutral, so *count comes back as 0 and nothing is written to
// mainStream.
void* DoGRAYLookUps(const void* pixels, uint8_t* marks, void* mainStream, void* kStream, uint16_t* count,
                    uint16_t* kCount, XformFlags flags) {
    return split<1>(pixels, marks, mainStream, kStream, count, kCount, flags);
}

void UpdateCMYKK(void* pixels, const uint8_t* marks, const void* mainStream, const void* kStream,
                 uint16_t mainCount, uint16_t kCount, XformFlags flags) {
    const auto merge = hasByteSlots(flags) ? mergePixels<uint8_t> : mergePixels<uint16_t>;
    // The two counts add up to the chunk's length before the split, which is also the number of
    // marks read.
    merge(pixels, mainCount + kCount, marks, mainStream, kStream);
}

// Whatever went in, both streams come out as CMYK.
void UpdateRGBK(void* pixels, const uint8_t* marks, const void* mainStream, const void* kStream,
                uint16_t mainCount, uint16_t kCount, XformFlags flags) {
    UpdateCMYKK(pixels, marks, mainStream, kStream, mainCount, kCount, flags);
}

void UpdateGRAYK(void* pixels, const uint8_t* marks, const void* mainStream, const void* kStream,
                 uint16_t mainCount, uint16_t kCount, XformFlags flags) {
    UpdateCMYKK(pixels, marks, mainStream, kStream, mainCount, kCount, flags);
}
