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
bool meetsGrid(SampleRun block, SampleRun row, int64_t rowBytes, uint64_t rows) {
    const int64_t low = block.first - static_cast<int64_t>(row.width - 1) - row.first;
    const int64_t high = block.first + static_cast<int64_t>(block.width - 1) - row.first;
    const SampleRun rowStarts{.first = rowBytes >= 0 ? 0 : static_cast<int64_t>(rows - 1) * rowBytes,
                              .count = rows,
                              .stride = static_cast<uint64_t>(rowBytes >= 0 ? rowBytes : -rowBytes),
                              .width = 1};
    const SampleRun windows{.first = low - static_cast<int64_t>((row.count - 1) * row.stride),
                            .count = row.count,
                            .stride = row.stride,
                            .width = static_cast<uint64_t>(high - low + 1)};
    return shareAByte(rowStarts, windows);
}

}  // namespace zoepcm::match
