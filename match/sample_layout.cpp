// Telling exactly whether a pass of one map writes over samples of another.
#include "match/sample_layout.h"

#include <algorithm>

namespace zoepcm::match {

SampleLayout::SampleLayout(Geometry geometry, const Block* samples, unsigned count) : geometry_(geometry) {
    std::array<Block, MOX_MAX_CHANNELS> sorted{};
    std::copy_n(samples, count, sorted.begin());
    std::sort(sorted.begin(), sorted.begin() + count,
              [](const Block& a, const Block& b) { return a.address < b.address; });
    for (unsigned i = 0; i < count; ++i) {
        const Block& sample = sorted[i];
        Block* previous = blockCount_ > 0 ? &blocks_[blockCount_ - 1] : nullptr;
        const uint64_t previousEnd = previous ? uint64_t{previous->address} + previous->width : 0;
        if (previous && sample.address <= previousEnd) {
            const uint64_t end = std::max<uint64_t>(previousEnd, uint64_t{sample.address} + sample.width);
            previous->width = static_cast<uint32_t>(end - previous->address);
        } else {
            blocks_[blockCount_++] = sample;
        }
    }
}

// Formed as the packers form it: the offset wraps at the width of a pointer, which is how negative row bytes
// walk up a bottom-up bitmap, and how a row whose offset passes 4 GiB lands on 32-bit x86. Addresses of user
// memory fit a signed 64-bit position on both targets.
int64_t SampleLayout::positionOf(const Block& block, RowRun run) const {
    const size_t row = geometry_.isRectangle ? size_t{geometry_.top} + run.row : 0;
    const size_t column = size_t{geometry_.left} + run.column;
    const auto rowBytes = static_cast<size_t>(geometry_.rowBytes);
    return static_cast<int64_t>(block.address + row * rowBytes + column * geometry_.stride);
}

SampleRun SampleLayout::runOf(const Block& block, RowRun run) const {
    return {.first = positionOf(block, run),
            .count = run.count,
            .stride = geometry_.stride,
            .width = block.width};
}

int64_t SampleLayout::lowest(RowRun run) const {
    return runOf(blocks_[0], run).first;
}

int64_t SampleLayout::highest(RowRun run) const {
    return runOf(blocks_[blockCount_ - 1], run).last();
}

template <typename Visit>
bool SampleLayout::anyRow(PixelRun pixels, Visit visit) const {
    const uint32_t width = geometry_.width;
    if (!geometry_.isRectangle) return visit(RowRun{0, pixels.first, pixels.count});
    uint32_t row = pixels.first / width;
    uint32_t column = pixels.first % width;
    for (uint32_t done = 0; done < pixels.count; ++row, column = 0) {
        const uint32_t count = std::min(width - column, pixels.count - done);
        if (visit(RowRun{row, column, count})) return true;
        done += count;
    }
    return false;
}

template <typename Visit>
bool SampleLayout::anyRowNear(PixelRun pixels, int64_t low, int64_t high, Visit visit) const {
    if (!geometry_.isRectangle) return visit(RowRun{0, pixels.first, pixels.count});

    const uint32_t width = geometry_.width;
    const uint32_t last = pixels.first + pixels.count - 1;
    const uint32_t firstRow = pixels.first / width, lastRow = last / width;
    const auto rowRun = [&](uint32_t row) {
        const uint32_t from = row == firstRow ? pixels.first % width : 0;
        const uint32_t to = row == lastRow ? last % width : width - 1;
        return RowRun{row, from, to - from + 1};
    };

    // The first row's whole width, moved by a row's bytes per row, bounds every row.
    const RowRun wholeRow{0, 0, width};
    const int64_t rowLow = lowest(wholeRow), rowHigh = highest(wholeRow);
    const int64_t rowBytes = geometry_.rowBytes;
    if (rowBytes == 0) {
        // Every row takes the same bytes, so the first, a whole one and the last stand for them all.
        if (rowHigh < low || rowLow > high) return false;
        for (uint32_t row : {firstRow, std::min(firstRow + 1, lastRow), lastRow}) {
            if (visit(rowRun(row))) return true;
        }
        return false;
    }
    // Row r spans [rowLow + r * rowBytes, rowHigh + r * rowBytes].
    int64_t from = 0, to = 0;
    if (rowBytes > 0) {
        from = ceilDivided(low - rowHigh, rowBytes);
        to = floorDivided(high - rowLow, rowBytes);
    } else {
        from = ceilDivided(rowLow - high, -rowBytes);
        to = floorDivided(rowHigh - low, -rowBytes);
    }
    from = std::max<int64_t>(from, firstRow);
    to = std::min<int64_t>(to, lastRow);
    for (int64_t row = from; row <= to; ++row) {
        if (visit(rowRun(static_cast<uint32_t>(row)))) return true;
    }
    return false;
}

bool SampleLayout::writesOver(PixelRun written, const SampleLayout& source, PixelRun read) const {
    if (written.count == 0 || read.count == 0) return false;
    return anyRow(written, [&](RowRun run) {
        return source.anyRowNear(read, lowest(run), highest(run), [&](RowRun sourceRun) {
            for (unsigned b = 0; b < blockCount_; ++b) {
                for (unsigned k = 0; k < source.blockCount_; ++k) {
                    if (shareAByte(runOf(blocks_[b], run), source.runOf(source.blocks_[k], sourceRun)))
                        return true;
                }
            }
            return false;
        });
    });
}

}  // namespace zoepcm::match
