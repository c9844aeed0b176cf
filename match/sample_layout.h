// Where the samples of a pixel map lie, byte for byte, and whether writing some of one map's pixels changes a
// byte that some pixels of another map take.
#pragma once

#include <zoepcm/base.h>

#include <array>
#include <cstddef>
#include <cstdint>

#include "match/sample_runs.h"

namespace zoepcm::match {

struct PixelRun {
    uint32_t first;
    uint32_t count;
};

// Both ends belong to the span, so that the byte after the last is never named.
struct Span {
    uintptr_t first;
    uintptr_t last;

    bool meets(Span other) const { return first <= other.last && other.first <= last; }
};

class SampleLayout {
public:
    // The bytes that one pixel's samples take from `address` on, at the map's first pixel. Channels whose
    // samples touch are one block.
    struct Block {
        uintptr_t address;
        uint32_t width;
    };

    struct Geometry {
        uint32_t stride;  // from one pixel of a row to the next
        int64_t rowBytes;
        uint32_t width;  // pixels in a row; a line is one row
        uint32_t top;
        uint32_t left;
        bool isRectangle;
    };

    // `samples` are each channel's address and sample size, in any order.
    SampleLayout(Geometry geometry, const Block* samples, unsigned count);

    // Exact: writing `written` of this map changes a byte of a sample of `read` of `source`.
    bool writesOver(PixelRun written, const SampleLayout& source, PixelRun read) const;

private:
    // Pixels that follow one another in one row.
    struct RowRun {
        uint32_t row;  // from the first row of the map
        uint32_t column;
        uint32_t count;
    };

    // Of the block's sample in the run's first pixel.
    int64_t positionOf(const Block& block, RowRun run) const;
    SampleRun runOf(const Block& block, RowRun run) const;
    // The least and the most of the positions that a run's samples take.
    int64_t lowest(RowRun run) const;
    int64_t highest(RowRun run) const;

    // Calls visit(run) for each row of the pixels, until it answers true; answers whether one did.
    template <typename Visit>
    bool anyRow(PixelRun pixels, Visit visit) const;

    // Whether writing `run` of `writer` changes a byte of a sample of these pixels of this map.
    bool isWrittenBy(const SampleLayout& writer, RowRun run, PixelRun pixels) const;
    bool isWrittenBy(const SampleLayout& writer, RowRun run, RowRun mine) const;
    // The same for the whole rows [first, last].
    bool wholeRowsAreWrittenBy(const SampleLayout& writer, RowRun run, uint32_t first, uint32_t last) const;

    Geometry geometry_;
    std::array<Block, MOX_MAX_CHANNELS> blocks_{};  // only the first blockCount_ are set, in address order
    unsigned blockCount_ = 0;
};

}  // namespace zoepcm::match
