// The bytes that moving a run of pixels touches, held as a few spans of addresses, and whether two such
// footprints share a byte.
#pragma once

#include <zoepcm/base.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

namespace zoepcm::match {

// Both ends belong to the span, so that the byte after the last is never named.
struct Span {
    uintptr_t first;
    uintptr_t last;

    bool meets(Span other) const { return first <= other.last && other.first <= last; }
};

// In each channel a run of pixels touches part of its first row, part of its last, and the rows between.
inline constexpr size_t kSpansPerChannel = 3;

class Footprint {
public:
    void add(Span span) {
        spans_[count_++] = span;
        hull_ = count_ == 1 ? span : Span{std::min(hull_.first, span.first), std::max(hull_.last, span.last)};
    }

    bool isEmpty() const { return count_ == 0; }
    Span hull() const { return hull_; }

    // A coarse answer that costs one comparison: no byte in common when the hulls do not meet.
    bool mayMeet(const Footprint& other) const {
        return !isEmpty() && !other.isEmpty() && hull_.meets(other.hull_);
    }

    bool meets(const Footprint& other) const {
        if (!mayMeet(other)) return false;
        for (size_t i = 0; i < count_; ++i) {
            for (size_t j = 0; j < other.count_; ++j) {
                if (spans_[i].meets(other.spans_[j])) return true;
            }
        }
        return false;
    }

private:
    std::array<Span, MOX_MAX_CHANNELS * kSpansPerChannel> spans_;  // only the first count_ are set
    size_t count_ = 0;
    Span hull_{};
};

}  // namespace zoepcm::match
