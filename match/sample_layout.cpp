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
    const uint32_t lastRow = (pixels.first + pixels.count - 1) / width;
    if (geometry_.rowBytes == 0 && lastRow - row > 2) {
        // Every row takes the same bytes, so the first, a whole one and the last stand for them all.
        return visit(RowRun{row, column, width - column}) || visit(RowRun{row + 1, 0, width}) ||
               visit(RowRun{lastRow, 0, (pixels.first + pixels.count - 1) % width + 1});
    }
    for (uint32_t done = 0; done < pixels.count; ++row, column = 0) {
        const uint32_t count = std::min(width - column, pixels.count - done);
        if (visit(RowRun{row, column, count})) return true;
        done += count;
    }
    return false;
}

bool SampleLayout::isWrittenBy(const SampleLayout& writer, RowRun run, RowRun mine) const {
    for (unsigned b = 0; b < writer.blockCount_; ++b) {
        for (unsigned k = 0; k < blockCount_; ++k) {
            if (shareAByte(writer.runOf(writer.blocks_[b], run), runOf(blocks_[k], mine))) return true;
        }
    }
    return false;
}

bool SampleLayout::isWrittenBy(const SampleLayout& writer, RowRun run, PixelRun pixels) const {
    if (!geometry_.isRectangle) return isWrittenBy(writer, run, RowRun{0, pixels.first, pixels.count});

    const uint32_t width = geometry_.width;
    const uint32_t last = pixels.first + pixels.count - 1;
    const uint32_t firstRow = pixels.first / width, lastRow = last / width;
    const RowRun head{firstRow, pixels.first % width,
                      firstRow == lastRow ? pixels.count : width - pixels.first % width};
    const RowRun tail{lastRow, 0, last % width + 1};
    return isWrittenBy(writer, run, head) || (lastRow > firstRow && isWrittenBy(writer, run, tail)) ||
           (lastRow - firstRow >= 2 && wholeRowsAreWrittenBy(writer, run, firstRow + 1, lastRow - 1));
}

bool SampleLayout::wholeRowsAreWrittenBy(const SampleLayout& writer, RowRun run, uint32_t first,
                                         uint32_t last) const {
    const int64_t low = writer.lowest(run), high = writer.highest(run);
    const uint32_t width = geometry_.width;
    const int64_t rowBytes = geometry_.rowBytes;
    const RowRun firstWhole{first, 0, width};
    // Row r spans [rowLow + r * rowBytes, rowHigh + r * rowBytes], from the first.
    const int64_t rowLow = lowest(firstWhole), rowHigh = highest(firstWhole);
    if (rowBytes == 0) return rowHigh >= low && rowLow <= high && isWrittenBy(writer, run, firstWhole);

    int64_t from = 0, to = 0;
    if (rowBytes > 0) {
        from = ceilDivided(low - rowHigh, rowBytes);
        to = floorDivided(high - rowLow, rowBytes);
    } else {
        from = ceilDivided(rowLow - high, -rowBytes);
        to = floorDivided(rowHigh - low, -rowBytes);
    }
    from = std::max<int64_t>(from, 0);
    to = std::min<int64_t>(to, last - first);
    if (from > to) return false;
    const auto nearFirst = static_cast<uint32_t>(first + from), nearLast = static_cast<uint32_t>(first + to);
    const uint32_t rows = nearLast - nearFirst + 1;

    // Rows that lie whole pixels apart, no more than a row, are one run of pixels together.
    const uint32_t stride = geometry_.stride;
    const int64_t rowsApart = rowBytes < 0 ? -rowBytes : rowBytes;
    if (stride > 0 && rowsApart % stride == 0 && rowsApart / stride <= width) {
        const RowRun lowestRow{rowBytes > 0 ? nearFirst : nearLast, 0, width};
        for (unsigned b = 0; b < writer.blockCount_; ++b) {
            for (unsigned k = 0; k < blockCount_; ++k) {
                SampleRun together = runOf(blocks_[k], lowestRow);
                together.count = (rows - 1) * static_cast<uint64_t>(rowsApart / stride) + width;
                if (shareAByte(writer.runOf(writer.blocks_[b], run), together)) return true;
            }
        }
        return false;
    }
    // Otherwise row by row, or, where the rows are more than the written pixels, pixel by pixel against the
    // grid of rows: either way no more steps than the written pixels for each row.
    if (rows <= run.count) {
        for (uint32_t row = nearFirst; row <= nearLast; ++row) {
            if (isWrittenBy(writer, run, RowRun{row, 0, width})) return true;
        }
        return false;
    }
    for (uint32_t i = 0; i < run.count; ++i) {
        const RowRun pixel{run.row, run.column + i, 1};
        for (unsigned b = 0; b < writer.blockCount_; ++b) {
            for (unsigned k = 0; k < blockCount_; ++k) {
                if (meetsGrid(writer.runOf(writer.blocks_[b], pixel),
                              runOf(blocks_[k], RowRun{nearFirst, 0, width}), rowBytes, rows))
                    return true;
            }
        }
    }
    return false;
}

bool SampleLayout::writesOver(PixelRun written, const SampleLayout& source, PixelRun read) const {
    if (written.count == 0 || read.count == 0) return false;
    return anyRow(written, [&](RowRun run) { return source.isWrittenBy(*this, run, read); });
}

}  // namespace zoepcm::match
