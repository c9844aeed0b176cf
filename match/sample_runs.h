// Runs of samples, one block of bytes every so many bytes, and whether two of them have a byte in common.
// Shared maps ask this of every pass, so it is answered by arithmetic, in steps that grow with the logarithm
// of the strides, not with the number of samples.
#pragma once

#include <cstdint>
#include <optional>

namespace zoepcm::match {

// `count` blocks of `width` bytes; block i starts at `first + i * stride`. Positions are counted from an
// origin that the runs being compared share, and a run lies within the address space, so they never wrap.
struct SampleRun {
    int64_t first;
    uint64_t count;   // at least 1
    uint64_t stride;  // a pixel stride, below 2^16
    uint64_t width;   // at least 1

    int64_t last() const { return first + static_cast<int64_t>((count - 1) * stride + width - 1); }
};

// Division that rounds towards minus infinity, by a positive divisor.
constexpr int64_t floorDivided(int64_t value, int64_t divisor) {
    return value / divisor - (value % divisor < 0 ? 1 : 0);
}

constexpr int64_t ceilDivided(int64_t value, int64_t divisor) {
    return -floorDivided(-value, divisor);
}

// The least x >= 0 for which (step * x + start) mod modulus <= window, if there is one. Both step and start
// are below the modulus, which is below 2^31.
std::optional<uint64_t> firstInWindow(uint64_t step, uint64_t start, uint64_t modulus, uint64_t window);

bool shareAByte(SampleRun a, SampleRun b);

// Whether `block` (a run of one block) shares a byte with a grid of `rows` runs, the first `row` and each of
// the others `rowBytes` (either sign) on from the one before, however the rows overlap one another.
bool meetsGrid(SampleRun block, SampleRun row, int64_t rowBytes, uint64_t rows);

}  // namespace zoepcm::match
