// Moving chunks of a pixel map, in any layout, into and out of the operators' buffer.
#pragma once

#include "engine/core/result.h"
#include "match/interleaved.h"
#include "match/packed_pixels.h"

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

private:
    // Pixels that follow one another in the map: a chunk of a line, or its share of a rectangle's row.
    struct Segment {
        ptrdiff_t offset;   // of the first pixel, from a channel's address
        size_t firstPixel;  // in the buffer
        size_t count;
    };

    PixmapPacker(const PixmapExt& map, unsigned slots, bool reverse)
        : map_(map), format_{Coding::Plain, slots}, reverse_(reverse) {}

    EngineError chooseCoding(Side side, PackFlags flags);
    EngineError choosePackedCoding(Side side, PackFlags flags);
    EngineError checkAddressing() const;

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
};

}  // namespace zoepcm::match
