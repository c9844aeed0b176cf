// What the two diffusion schemes carry from line to line. Both keep it by page column, and grow it to the
// widest line that they are set up for, so starting a scheme allocates nothing.
#pragma once

#include <zoepcm/lowlevel/halftone.h>

#include "frontend/halftone/matrices.h"

namespace zoepcm::halftone {

inline constexpr uint32_t kCurveSize = HT_CURVES_SIZE / kPlanes;

// A line reads the two before it, so three lines of state take turns.
inline constexpr uint32_t kLinesKept = 3;

// Which of them each line is. The tables err_index_p and TBIC_err_index_p have one for each line % 3.
struct LineOrder {
    uint8_t current, previous, oldest;
};

constexpr LineOrder lineOrderOf(uint32_t line) {
    const auto turn = [line](uint32_t ahead) { return static_cast<uint8_t>((line + ahead) % kLinesKept); };
    return {.current = turn(2), .previous = turn(1), .oldest = turn(0)};
}

// Equally long rows of state, zero at first.
template <typename T, uint32_t Rows>
class ColumnRows {
public:
    uint32_t length() const { return length_; }
    T* row(uint32_t index) const { return entries_.get() + size_t{index} * length_; }
    void clear() const { std::fill(row(0), row(Rows), T{}); }

    // Keeps what the rows hold. False when memory runs out.
    bool reserve(uint64_t length) {
        if (length <= length_) return true;
        HeapOwned<T[]> grown = heapArray<T>(length * Rows);
        if (!grown) return false;
        for (uint32_t i = 0; i < Rows; ++i) std::copy_n(row(i), length_, grown.get() + i * length);
        entries_ = std::move(grown);
        length_ = static_cast<uint32_t>(length);
        return true;
    }

private:
    HeapOwned<T[]> entries_;
    uint32_t length_ = 0;
};

struct ErrorDiffusion {
    static constexpr uint32_t kMargin = 2;  // the filter's reach to either side

    // Callers that bring their own error lines to ED_Follow and ED_Rewind count on this length.
    static constexpr uint32_t kLeastLength = 10000 + 2 * kMargin;

    ColumnRows<int16_t, kPlanes * kLinesKept> errors;

    void start() const { errors.clear(); }
    uint32_t lineLength() const { return std::max(errors.length(), kLeastLength); }

    bool reserve(uint64_t columns) {
        return errors.reserve(std::max<uint64_t>(columns + 2 * kMargin, kLeastLength));
    }
};

struct NoiseDiffusion {
    static constexpr uint32_t kMargin = 3;  // how far to either side the dots above are looked at

    struct Column {
        int8_t carry;     // the error from the pixel to the left
        int8_t below[2];  // the error for the next line, by this line's parity
        int8_t noise[2];  // as last drawn from tables A and B
        uint8_t dots[kLinesKept];
    };

    struct Plane {
        uint32_t noiseIndex;
        int32_t lastLine;      // the driver's number
        uint32_t lineCounter;  // our own, which counts at most two of the lines that the driver skips
    };

    ColumnRows<Column, kPlanes> columns;
    std::array<Plane, kPlanes> planes{};
    std::array<uint8_t, HT_CURVES_SIZE> curves{};

    // No errors, and the built-in curves that go with these flags.
    void start(const HtParams& params);

    bool reserve(uint64_t count) { return columns.reserve(count + 2 * kMargin); }
};

}  // namespace zoepcm::halftone
