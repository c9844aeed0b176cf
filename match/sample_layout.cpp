// Telling exactly whether a pass of one map writes over samples of another.
#include "match/sample_layout.h"

#include <algorithm>

namespace zoepcm::match {
namespace {

// Where pointers have 32 bits, the packers' addresses wrap at 4 GiB: rows that climb past it go on from 0,
// and rows that go down past 0 go on from the top. A grid's rows are cut into laps of the address space, each
// moved back into it. A row is taken whole in the lap of its first sample: one that passed the top itself
// would have its next sample in the first 64 KiB, where no process is given memory.
constexpr bool kAddressesWrap = sizeof(uintptr_t) < sizeof(int64_t);
constexpr int64_t kAddressSpace = int64_t{1} << 32;

// Calls visit(lap) for each lap of the grid's rows, until it answers true; answers whether one did.
template <typename Visit>
bool anyLap(const SampleGrid& grid, Visit visit) {
    if (!kAddressesWrap) return visit(grid);
    const int64_t rowBytes = grid.rowBytes;
    for (uint64_t done = 0; done < grid.rows;) {
        const int64_t at = grid.row.first + static_cast<int64_t>(done) * rowBytes;
        const int64_t lap = floorDivided(at, kAddressSpace);
        int64_t rows = static_cast<int64_t>(grid.rows - done);
        if (rowBytes > 0) rows = std::min(rows, ceilDivided((lap + 1) * kAddressSpace - at, rowBytes));
        if (rowBytes < 0) rows = std::min(rows, floorDivided(at - lap * kAddressSpace, -rowBytes) + 1);
        SampleGrid part = grid;
        part.row.first = at - lap * kAddressSpace;
        part.rows = static_cast<uint64_t>(rows);
        if (visit(part)) return true;
        done += part.rows;
    }
    return false;
}

bool shareAByte(const SampleGrid& a, const SampleGrid& b) {
    return anyLap(a, [&](const SampleGrid& lapOfA) {
        return anyLap(b, [&](const SampleGrid& lapOfB) { return gridsShareAByte(lapOfA, lapOfB); });
    });
}

}  // namespace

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

unsigned SampleLayout::piecesOf(PixelRun pixels, Pieces& pieces) const {
    if (!geometry_.isRectangle) {
        pieces[0] = {0, pixels.first, pixels.count, 1};
        return 1;
    }
    const uint32_t width = geometry_.width;
    const uint32_t last = pixels.first + pixels.count - 1;
    uint32_t firstWhole = pixels.first / width, lastWhole = last / width;
    const uint32_t column = pixels.first % width, lastColumn = last % width;
    if (firstWhole == lastWhole) {
        pieces[0] = {firstWhole, column, pixels.count, 1};
        return 1;
    }
    unsigned count = 0;
    if (column != 0) pieces[count++] = {firstWhole++, column, width - column, 1};
    const bool partLast = lastColumn != width - 1;
    if (partLast) --lastWhole;
    if (firstWhole <= lastWhole) pieces[count++] = {firstWhole, 0, width, lastWhole - firstWhole + 1};
    if (partLast) pieces[count++] = {lastWhole + 1, 0, lastColumn + 1, 1};
    return count;
}

// Formed as the packers form it: the offset wraps at the width of a pointer, which is how negative row bytes
// walk up a bottom-up bitmap. Addresses of user memory fit a signed 64-bit position on both targets.
SampleGrid SampleLayout::gridOf(const Block& block, Piece piece) const {
    const auto rowBytes = static_cast<uintptr_t>(geometry_.rowBytes);
    const uintptr_t address =
        block.address + piece.row * rowBytes + uintptr_t{piece.column} * geometry_.stride;
    return {.row = {.first = static_cast<int64_t>(address),
                    .count = piece.count,
                    .stride = geometry_.stride,
                    .width = block.width},
            .rowBytes = geometry_.rowBytes,
            .rows = piece.rows};
}

bool SampleLayout::writesOver(PixelRun written, const SampleLayout& source, PixelRun read) const {
    if (written.count == 0 || read.count == 0) return false;
    Pieces mine{}, theirs{};
    const unsigned writtenPieces = piecesOf(written, mine), readPieces = source.piecesOf(read, theirs);
    for (unsigned w = 0; w < writtenPieces; ++w) {
        for (unsigned r = 0; r < readPieces; ++r) {
            for (unsigned b = 0; b < blockCount_; ++b) {
                for (unsigned k = 0; k < source.blockCount_; ++k) {
                    if (shareAByte(gridOf(blocks_[b], mine[w]), source.gridOf(source.blocks_[k], theirs[r])))
                        return true;
                }
            }
        }
    }
    return false;
}

}  // namespace zoepcm::match
