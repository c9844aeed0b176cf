// Whether two runs of samples meet, by the arithmetic of their strides.
#include "match/sample_runs.h"

#include <algorithm>

namespace zoepcm::match {
namespace {

uint64_t modulo(int64_t value, int64_t divisor) {
    return static_cast<uint64_t>(value - floorDivided(value, divisor) * divisor);
}

// A run whose blocks all lie at one place is that one block.
SampleRun normalized(SampleRun run) {
    if (run.stride == 0) run.count = 1;
    if (run.count == 1) run.stride = 1;
    return run;
}

}  // namespace

std::optional<uint64_t> firstInWindow(uint64_t step, uint64_t start, uint64_t modulus, uint64_t window) {
    if (start <= window || window + 1 >= modulus) return 0;
    if (step == 0) return std::nullopt;
    // A value v lies in the window exactly when (window - v) mod modulus does, so the step may as well be the
    // smaller of step and modulus - step. That halves the modulus of the search below.
    if (2 * step > modulus) return firstInWindow(modulus - step, window + modulus - start, modulus, window);

    // The values climb by `step` from `start`, beyond the window, and each time they pass the modulus they
    // start a lap again below `step`. The first value of a lap is its least, so a lap reaches the window
    // exactly when its first value does. The lap after passing the modulus y times starts at
    // (start - y * modulus) mod step: the search for the first such lap is this search with the step as the
    // modulus.
    const uint64_t lapStep = (step - modulus % step) % step;
    const std::optional<uint64_t> laterLap = firstInWindow(lapStep, (start + lapStep) % step, step, window);
    if (!laterLap) return std::nullopt;
    const uint64_t laps = 1 + *laterLap;
    return (laps * modulus - start + step - 1) / step;
}

// Block i of `a` and block j of `b` share a byte when b.first + j * b.stride - (a.first + i * a.stride) lies
// in [-(b.width - 1), a.width - 1]. For each j that asks for a multiple of a.stride in a window of fixed
// length; the windows that reach past a's first or last block always hold one, and for the others the
// question is whether a remainder falls short of the window's length.
bool shareAByte(SampleRun a, SampleRun b) {
    a = normalized(a);
    b = normalized(b);
    if (a.last() < b.first || b.last() < a.first) return false;

    const int64_t offset = b.first - a.first;
    const auto lowest = -static_cast<int64_t>(b.width - 1);
    const auto highest = static_cast<int64_t>(a.width - 1);
    const auto sourceStride = static_cast<int64_t>(b.stride);
    const auto stride = static_cast<int64_t>(a.stride);
    const int64_t lastBlock = static_cast<int64_t>(a.count - 1) * stride;

    // Block j of b asks for a block of a that starts within [from(j), to(j)].
    const auto from = [&](int64_t j) { return offset + j * sourceStride - highest; };
    const auto to = [&](int64_t j) { return offset + j * sourceStride - lowest; };
    const int64_t firstJ = std::max<int64_t>(0, ceilDivided(lowest - offset, sourceStride));
    const int64_t lastJ =
        std::min(static_cast<int64_t>(b.count - 1), floorDivided(lastBlock + highest - offset, sourceStride));
    if (firstJ > lastJ) return false;
    if (from(firstJ) <= 0 || to(lastJ) >= lastBlock) return true;

    // Between them every window lies inside a's blocks, and holds a start when (-from(j)) mod a.stride is at
    // most the window's length; -from(j) falls by b.stride with each j.
    const std::optional<uint64_t> found =
        firstInWindow(modulo(-sourceStride, stride), modulo(-from(firstJ), stride), a.stride,
                      static_cast<uint64_t>(highest - lowest));
    return found && *found <= static_cast<uint64_t>(lastJ - firstJ);
}

// Block c of row r starts at row.first + r * rowBytes + c * row.stride, so the two share a byte when
// r * rowBytes lies in a window of fixed length that moves back by row.stride with c: whether a run of single
// bytes, one per row, meets a run of such windows.
bool meetsGrid(SampleRun block, const SampleGrid& grid) {
    const SampleRun& row = grid.row;
    const int64_t rowBytes = grid.rowBytes;
    const int64_t low = block.first - static_cast<int64_t>(row.width - 1) - row.first;
    const int64_t high = block.first + static_cast<int64_t>(block.width - 1) - row.first;
    const SampleRun rowStarts{.first = rowBytes >= 0 ? 0 : static_cast<int64_t>(grid.rows - 1) * rowBytes,
                              .count = grid.rows,
                              .stride = static_cast<uint64_t>(rowBytes >= 0 ? rowBytes : -rowBytes),
                              .width = 1};
    const SampleRun windows{.first = low - static_cast<int64_t>((row.count - 1) * row.stride),
                            .count = row.count,
                            .stride = row.stride,
                            .width = static_cast<uint64_t>(high - low + 1)};
    return shareAByte(rowStarts, windows);
}

namespace {

SampleRun rowOf(const SampleGrid& grid, uint64_t r) {
    SampleRun row = grid.row;
    row.first += static_cast<int64_t>(r) * grid.rowBytes;
    return row;
}

// The least and the most of the positions that a grid's samples take.
Span spanOf(const SampleGrid& grid) {
    const int64_t lastRow = static_cast<int64_t>(grid.rows - 1) * grid.rowBytes;
    return {grid.row.first + std::min<int64_t>(lastRow, 0), grid.row.last() + std::max<int64_t>(lastRow, 0)};
}

// The grid as one run, where its rows make one: rows of one block each, or rows that lie whole pixels apart,
// no more than a row, and so cover every pixel's place between the first and the last.
std::optional<SampleRun> asRun(const SampleGrid& grid) {
    const SampleRun row = normalized(grid.row);
    if (grid.rows == 1) return row;
    const uint64_t apart = static_cast<uint64_t>(grid.rowBytes >= 0 ? grid.rowBytes : -grid.rowBytes);
    const int64_t lowest = spanOf({row, grid.rowBytes, grid.rows}).first;
    if (row.count == 1)
        return SampleRun{.first = lowest, .count = grid.rows, .stride = apart, .width = row.width};
    if (apart % row.stride != 0 || apart / row.stride > row.count) return std::nullopt;
    return SampleRun{.first = lowest,
                     .count = (grid.rows - 1) * (apart / row.stride) + row.count,
                     .stride = row.stride,
                     .width = row.width};
}

// Only the rows whose bytes reach the run's can meet it; of those, row by row, or, where the rows are more
// than the run's blocks, block by block against the grid of rows: either way no more steps than the run has
// blocks.
bool runMeetsGrid(SampleRun run, const SampleGrid& grid) {
    run = normalized(run);
    const int64_t low = run.first, high = run.last();
    const int64_t rowLow = grid.row.first, rowHigh = grid.row.last();
    const int64_t rowBytes = grid.rowBytes;
    int64_t from = 0, to = 0;
    if (rowBytes > 0) {
        from = ceilDivided(low - rowHigh, rowBytes);
        to = floorDivided(high - rowLow, rowBytes);
    } else if (rowBytes < 0) {
        from = ceilDivided(rowLow - high, -rowBytes);
        to = floorDivided(rowHigh - low, -rowBytes);
    }
    from = std::max<int64_t>(from, 0);
    to = std::min(to, static_cast<int64_t>(grid.rows - 1));
    if (from > to) return false;
    const SampleGrid near{rowOf(grid, static_cast<uint64_t>(from)), rowBytes,
                          static_cast<uint64_t>(to - from + 1)};

    if (near.rows <= run.count) {
        for (uint64_t r = 0; r < near.rows; ++r) {
            if (shareAByte(run, rowOf(near, r))) return true;
        }
        return false;
    }
    for (uint64_t i = 0; i < run.count; ++i) {
        const SampleRun block{.first = run.first + static_cast<int64_t>(i * run.stride),
                              .count = 1,
                              .stride = 1,
                              .width = run.width};
        if (meetsGrid(block, near)) return true;
    }
    return false;
}

}  // namespace

bool gridsShareAByte(const SampleGrid& a, const SampleGrid& b) {
    if (!spanOf(a).meets(spanOf(b))) return false;
    const std::optional<SampleRun> runA = asRun(a), runB = asRun(b);
    if (runA && runB) return shareAByte(*runA, *runB);
    if (runA) return runMeetsGrid(*runA, b);
    if (runB) return runMeetsGrid(*runB, a);
    const bool aIsShorter = a.rows <= b.rows;
    const SampleGrid& shorter = aIsShorter ? a : b;
    const SampleGrid& longer = aIsShorter ? b : a;
    for (uint64_t r = 0; r < shorter.rows; ++r) {
        if (runMeetsGrid(rowOf(shorter, r), longer)) return true;
    }
    return false;
}

}  // namespace zoepcm::match
