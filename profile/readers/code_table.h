// A one-dimensional table of byte or 16-bit entries, and the conversion of its values between bit depths.
#pragma once

#include "base/bytes.h"

namespace zoepcm::profile {

// Narrowing truncates. Widening repeats the bits, so that the top value stays the top value.
constexpr uint32_t convertBits(uint32_t value, unsigned from, unsigned to) {
    if (from == 0) return 0;
    uint64_t repeated = value;
    unsigned filled = from;
    for (; filled < to; filled += from) repeated = repeated << from | value;
    return static_cast<uint32_t>(repeated >> (filled - to));
}

// Entries may lie at any alignment, as those of a private curve do.
template <typename Byte>
class CodeTable {
public:
    CodeTable(Byte* data, uint32_t size, bool byteEntries) : data_(data), size_(size), narrow_(byteEntries) {}

    uint32_t size() const { return size_; }
    unsigned entryBits() const { return narrow_ ? 8 : 16; }

    uint32_t operator[](size_t index) const {
        return narrow_ ? data_[index] : loadUnaligned<uint16_t>(data_ + 2 * index);
    }

    void set(size_t index, uint32_t value) const {
        if (narrow_) {
            data_[index] = static_cast<uint8_t>(value);
        } else {
            storeUnaligned(data_ + 2 * index, static_cast<uint16_t>(value));
        }
    }

private:
    Byte* data_;
    uint32_t size_;
    bool narrow_;
};

using SourceTable = CodeTable<const uint8_t>;
using TargetTable = CodeTable<uint8_t>;

}  // namespace zoepcm::profile
