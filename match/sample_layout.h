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

class SampleLayout {
public:
    // The bytes that the map's first pixel's samples take from `address` on, where the packers find them.
    // Channels whose samples touch are one block.
    struct Block {
        uintptr_t address;
        uint32_t width;

        bool operator==(const Block&) const = default;
    };

    struct Geometry {
        uint32_t stride;  // from one pixel of a row to the next
        int64_t rowBytes;
        uint32_t width;  // pixels in a row; a line is one row
        bool isRectangle;

        bool operator==(const Geometry&) const = default;
    };

    // `samples` are each channel's first sample and its size, in any order.
    SampleLayout(Geometry geometry, const Block* samples, unsigned count);

    // Exact: writing `written` of this map changes a byte of a sample of `read` of `source`. Only where
    // rows wrap past 4 GiB so often and so irregularly that telling would cost more than converting is the
    // answer yes without looking further.
    bool writesOver(PixelRun written, const SampleLayout& source, PixelRun read) const;

    // Whether two of the map's first `pixelCount` pixels may share a byte of their samples. Exact for a line
    // or whole rows whose `extent` does not pass an end of the address space; otherwise the answer may be
    // yes where they do not. The cost grows with the rows or the pixels of a row, whichever are fewer, and
    // not with their product.
    bool pixelsMayShareAByte(uint32_t pixelCount, Span extent) const;

    // The same samples at the same bytes, pixel for pixel.
    bool operator==(const SampleLayout&) const = default;

private:
    // `rows` rows from `row` on (from the map's first), `count` pixels of each from `column`.
    struct Piece {
        uint32_t row;
        uint32_t column;
        uint32_t count;
        uint32_t rows;
    };
    using Pieces = std::array<Piece, 3>;

    // A part row, the whole rows and a part row that make up the pixels; answers how many there are.
    unsigned piecesOf(PixelRun pixels, Pieces& pieces) const;
    // One block's samples in the piece: its first row, and the row bytes to each of the others.
    SampleGrid gridOf(const Block& block, Piece piece) const;

    Geometry geometry_;
    std::array<Block, MOX_MAX_CHANNELS> blocks_{};  // only the first blockCount_ are set, in address order
    unsigned blockCount_ = 0;
};

}  // namespace zoepcm::match
