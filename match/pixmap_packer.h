// Moving chunks of a pixel map, in any layout, into and out of the operators' buffer.
#pragma once

#include "engine/core/result.h"
#include "match/interleaved.h"
#include "match/packed_pixels.h"
#include "match/sample_layout.h"

namespace zoepcm::match {

// Inside, every map is a PixmapExt.
PixmapExt extended(const Pixmap& map);
inline const PixmapExt& extended(const PixmapExt& map) {
    return map;
}

class PixmapPacker {
public:
    // Checks the record once, so that moving its pixels cannot fail. `slots` is the buffer's pixel width.
    static Result<PixmapPacker> open(const PixmapExt& map, Side side, unsigned slots, PackFlags flags,
                                     bool reverse);

    // Lets `read` overwrite the slots in front of the channels, so that interleaved lines take one pass.
    void allowWholePixels();

    // Both move at most `count` pixels from `start` on, and answer how many there were.
    uint32_t read(uint32_t start, uint32_t count, void* pixels) const;
    uint32_t write(const void* pixels, uint32_t start, uint32_t count) const;

    uint32_t pixelCount() const { return map_.pixelCount; }

    // Where the bytes lie that moving pixels reads or changes. Spare bytes, which the interleaved loops may
    // read and write back as they were, are not among them.
    SampleLayout sampleLayout() const;

    // The first and the last of the bytes that moving all of a map's pixels touches, where the packers find
    // them; the map is not empty. Found when the packer is opened, so that maps apart are told apart at once.
    Span extent() const { return extent_; }

    // The bytes that `count` pixels take when they lie one after another.
    uint64_t bytesOfCopy(uint32_t count) const;

    // Copies the samples of pixels [first, first + count) unchanged into `memory`, which holds
    // bytesOfCopy(count), and answers a packer that reads them there as pixels 0 onwards. It reads no byte
    // that moving those pixels would not.
    PixmapPacker copy(uint32_t first, uint32_t count, uint8_t* memory) const;

private:
    // Pixels that follow one another in the map: a chunk of a line, or its share of a rectangle's row.
    struct Segment {
        size_t offset;      // of the first pixel, from a channel's address, wrapping as offsetOf's do
        size_t firstPixel;  // in the buffer
        size_t count;
    };

    // Only open() can make one, so that only open() makes packers, though the constructor is public for
    // Result, which makes them in place.
    struct Opening {
        explicit Opening() = default;
    };

public:
    PixmapPacker(Opening, const PixmapExt& map, unsigned slots, bool reverse)
        : map_(map), format_{Coding::Plain, slots}, reverse_(reverse) {}

private:
    EngineError chooseCoding(Side side, PackFlags flags);
    EngineError choosePackedCoding(Side side, PackFlags flags);
    // Also finds the map's extent.
    EngineError checkAddressing();

    // A packed map keeps its three channels in one word at the first address.
    unsigned addresses() const { return packed_ ? 1 : map_.channelCount; }
    size_t unitBytes() const;  // of a sample, or of a packed word

    // From a channel's address. Offsets wrap at the width of a pointer, which is how negative row bytes walk
    // up a bottom-up bitmap.
    size_t offsetOf(size_t row, size_t column) const;
    // From a channel's address to its sample of the map's first pixel.
    size_t firstRowOffset() const;

    // Calls visit(offset, firstPixel, count) for each run of pixels that follow one another in the map.
    template <typename Visit>
    void forEachRun(uint32_t first, uint32_t count, Visit visit) const;
    // Calls action(segment, code, sample), the last two only for their types.
    template <typename Action>
    uint32_t forEachSegment(uint32_t start, uint32_t count, Action action) const;
    template <typename Code, typename Sample>
    void readSegment(const Segment& segment, void* pixels) const;
    template <typename Code, typename Sample>
    void writeSegment(const Segment& segment, const void* pixels) const;

    PixmapExt map_;
    BufferFormat format_;
    bool reverse_;
    bool wordSamples_ = false;  // 16-bit samples; a packed map's fields are then widened to such
    std::optional<PackedLayout> packed_;
    std::optional<InterleavedLine> interleaved_;
    Span extent_{};
};

}  // namespace zoepcm::match
