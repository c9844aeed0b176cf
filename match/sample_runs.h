// Runs of samples, one block of bytes every so many bytes, and whether two of them have a byte in common.
// Shared maps ask this of every pass, so it is answered by arithmetic, in steps that grow with the logarithm
// of the strides, not with the number of samples.
#pragma once

#include <cstdint>
#include <optional>

namespace zoepcm::match {

// Both ends belong to the span, so that the byte after the last is never named. Positions are addresses.
struct Span {
    int64_t first;
    int64_t last;

    // Every address, for a map whose bytes wrap past the top of the address space.
    static constexpr Span everywhere() { return {INT64_MIN, INT64_MAX}; }

    bool meets(Span other) const { return first <= other.last && other.first <= last; }
};

// `count` blocks of `width` bytes; block i starts at `first + i * stride`. Positions are addresses, and the
// runs being compared lie within one lap of the address space, so that they never wrap.
struct SampleRun {
    int64_t first;
    uint64_t count;   // at least 1
    uint64_t stride;  // a pixel stride, or the row bytes between rows of one block each: at most 2^31
    uint64_t width;   // at least 1, and a few dozen bytes at most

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
// are below the modulus, which is at most 2^32.
std::optional<uint64_t> firstInWindow(uint64_t step, uint64_t start, uint64_t modulus, uint64_t window);

bool shareAByte(SampleRun a, SampleRun b);

// `rows` copies of `row`, each `rowBytes` (either sign, at most 2^31 either way) on from the one before.
struct SampleGrid {
    SampleRun row;
    int64_t rowBytes;
    uint64_t rows;  // at least 1
};

// Whether `block` (a run of one block) shares a byte with a grid, however the rows overlap one another.
bool meetsGrid(SampleRun block, const SampleGrid& grid);

// Whether two grids share a byte. Rows that form one run of blocks together, as a rectangle's rows do when
// they lie whole pixels apart or hold one pixel each, cost one comparison; other grids a comparison for each
// row of the shorter, or for each block of the narrower.
bool gridsShareAByte(const SampleGrid& a, const SampleGrid& b);

}  // namespace zoepcm::match
