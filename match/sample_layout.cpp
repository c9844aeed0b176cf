// Telling exactly whether a pass of one map writes over samples of another.
#include "match/sample_layout.h"

#include <algorithm>
#include <utility>

namespace zoepcm::match {
namespace {

// Where pointers have 32 bits, the packers' addresses wrap at 4 GiB: rows that climb past it go on from 0,
// and rows that go down past 0 go on from the top. A grid's rows are cut into laps of the address space, each
// moved back into it. A row is taken whole in the lap of its first sample: one that passed the top itself
// would have its next sample in the first 64 KiB, where no process is given memory.
constexpr bool kAddressesWrap = sizeof(uintptr_t) < sizeof(int64_t);
constexpr int64_t kAddressSpace = int64_t{1} << 32;

int64_t intoAddressSpace(int64_t position) {
    return position - floorDivided(position, kAddressSpace) * kAddressSpace;
}

// Calls visit(lap) for each lap of the grid's rows, until it answers true; answers whether one did.
template <typename Visit>
bool anyLap(const SampleGrid& grid, Visit visit) {
    const int64_t rowBytes = grid.rowBytes;
    for (uint64_t done = 0; done < grid.rows;) {
        const int64_t at = grid.row.first + static_cast<int64_t>(done) * rowBytes;
        const int64_t inLap = intoAddressSpace(at);
        int64_t rows = static_cast<int64_t>(grid.rows - done);
        if (rowBytes > 0) rows = std::min(rows, ceilDivided(kAddressSpace - inLap, rowBytes));
        if (rowBytes < 0) rows = std::min(rows, floorDivided(inLap, -rowBytes) + 1);
        SampleGrid part = grid;
        part.row.first = inLap;
        part.rows = static_cast<uint64_t>(rows);
        if (visit(part)) return true;
        done += part.rows;
    }
    return false;
}

// Rows about 2 GiB apart, or about any other whole share of 4 GiB, pass an end of the address space every
// row or every few, so that a long grid of them has nearly as many laps as rows, and two such grids compared
// lap by lap cost the square of their rows. But every k-th of those rows lies k times the row bytes, less
// whole laps, on from the one before: for the right k a short step that seldom passes an end. So a grid is
// first parted into the k grids of every k-th row, for the k that leaves the fewest laps in all.
struct Parting {
    unsigned parts;
    int64_t step;   // from one row of a part to its next
    uint64_t laps;  // of all the parts together
};

constexpr unsigned kMostParts = 8;
// Grids whose laps would take more comparisons than this are taken to share a byte, which costs at most a
// copy. Only rows that sweep the address space again and again in no few regular strides come to it.
constexpr uint64_t kMostLapPairs = 64;

// Part `k` of `parts`: rows k, k + parts, k + 2 * parts and so on.
SampleGrid partOf(const SampleGrid& grid, const Parting& parting, unsigned k) {
    SampleGrid part = grid;
    part.row.first = intoAddressSpace(grid.row.first + static_cast<int64_t>(k) * grid.rowBytes);
    part.rowBytes = parting.step;
    part.rows = (grid.rows - k + parting.parts - 1) / parting.parts;
    return part;
}

uint64_t lapsOf(const SampleGrid& part) {
    const int64_t last = part.row.first + static_cast<int64_t>(part.rows - 1) * part.rowBytes;
    const int64_t lap = floorDivided(last, kAddressSpace);
    return static_cast<uint64_t>(lap < 0 ? -lap : lap) + 1;
}

Parting partingOf(const SampleGrid& grid) {
    Parting best{.parts = 1, .step = grid.rowBytes, .laps = lapsOf(partOf(grid, {1, grid.rowBytes, 0}, 0))};
    // Each part has a lap at least, so more parts than the fewest laps so far cannot do better.
    for (unsigned parts = 2; parts <= kMostParts && parts < best.laps && parts <= grid.rows; ++parts) {
        const int64_t step = intoAddressSpace(static_cast<int64_t>(parts) * grid.rowBytes);
        Parting parting{
            .parts = parts, .step = step >= kAddressSpace / 2 ? step - kAddressSpace : step, .laps = 0};
        for (unsigned k = 0; k < parts; ++k) parting.laps += lapsOf(partOf(grid, parting, k));
        if (parting.laps < best.laps) best = parting;
    }
    return best;
}

// Calls visit(lap) for each lap of each part, until it answers true; answers whether one did.
template <typename Visit>
bool anyLap(const SampleGrid& grid, const Parting& parting, Visit visit) {
    for (unsigned k = 0; k < parting.parts; ++k) {
        if (anyLap(partOf(grid, parting, k), visit)) return true;
    }
    return false;
}

// Whether two grids share a byte at the addresses that the packers use, lap by lap where those wrap.
bool shareAByteWhereTheyLie(const SampleGrid& a, const SampleGrid& b) {
    if (!kAddressesWrap) return gridsShareAByte(a, b);
    const Parting partsOfA = partingOf(a), partsOfB = partingOf(b);
    if (partsOfA.laps * partsOfB.laps > kMostLapPairs) return true;
    return anyLap(a, partsOfA, [&](const SampleGrid& lapOfA) {
        return anyLap(b, partsOfB, [&](const SampleGrid& lapOfB) { return gridsShareAByte(lapOfA, lapOfB); });
    });
}

// Whether some x from -(n - 1) to n - 1, other than 0 where `skipZero`, makes x * step lie within [low,
// high].
bool someMultipleWithin(int64_t step, uint64_t n, bool skipZero, int64_t low, int64_t high) {
    if (step < 0) {
        step = -step;
        std::swap(low, high);
        low = -low;
        high = -high;
    }
    const auto most = static_cast<int64_t>(n - 1);
    int64_t from = -most, to = most;
    if (step == 0 && (low > 0 || high < 0)) return false;
    if (step > 0) {
        from = std::max(from, ceilDivided(low, step));
        to = std::min(to, floorDivided(high, step));
    }
    return from <= to && !(skipZero && from == 0 && to == 0);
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
                    if (shareAByteWhereTheyLie(gridOf(blocks_[b], mine[w]),
                                               source.gridOf(source.blocks_[k], theirs[r])))
                        return true;
                }
            }
        }
    }
    return false;
}

// Pixel q lies d = dr * rowBytes + dc * stride bytes on from pixel p, for a row offset dr and a column
// offset dc of either sign. Block j of q meets block i of p when d lies within a window fixed by the two
// blocks, so for each offset along the shorter side the question is whether a multiple of the other side's
// step falls within a window. Positions are plain numbers here, which they are where the extent does not
// wrap, and the limit on the extent keeps every sum far below 2^63.
bool SampleLayout::pixelsMayShareAByte(uint32_t pixelCount, Span extent) const {
    constexpr uint64_t kLargestExtent = uint64_t{1} << 60;
    if (extent.first > extent.last ||
        static_cast<uint64_t>(extent.last) - static_cast<uint64_t>(extent.first) >= kLargestExtent)
        return true;
    // A short last row is taken as whole, which may find bytes shared with pixels that are not there.
    const uint64_t columns = std::min(geometry_.width, pixelCount);
    const uint64_t rows = (uint64_t{pixelCount} + columns - 1) / columns;
    const bool alongRows = columns <= rows;
    const uint64_t outer = alongRows ? columns : rows, inner = alongRows ? rows : columns;
    const int64_t stride = geometry_.stride;
    const int64_t outerStep = alongRows ? stride : geometry_.rowBytes;
    const int64_t innerStep = alongRows ? geometry_.rowBytes : stride;
    // Block j of q meeting block i of p is block i of p meeting block j of q, the offsets turned round.
    for (unsigned i = 0; i < blockCount_; ++i) {
        for (unsigned j = i; j < blockCount_; ++j) {
            const int64_t apart =
                static_cast<int64_t>(blocks_[i].address) - static_cast<int64_t>(blocks_[j].address);
            const int64_t low = apart - (blocks_[j].width - 1), high = apart + (blocks_[i].width - 1);
            for (int64_t k = 1 - static_cast<int64_t>(outer); k < static_cast<int64_t>(outer); ++k) {
                const int64_t shift = k * outerStep;
                if (someMultipleWithin(innerStep, inner, i == j && k == 0, low - shift, high - shift))
                    return true;
            }
        }
    }
    return false;
}

}  // namespace zoepcm::match
