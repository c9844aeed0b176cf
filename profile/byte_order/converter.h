// The one tool with which all byte-order conversion is written, so that none can leave its tag.
#pragma once

#include "base/bytes.h"

namespace zoepcm {

enum class ByteOrder { File, Host };

// The value of a number that is stored in the given order.
template <typename T>
T readInOrder(ByteView bytes, uint64_t offset, ByteOrder order) {
    const T stored = bytes.read<T>(offset);
    return order == ByteOrder::File ? byteSwapped(stored) : stored;
}

constexpr bool isTypeInEitherOrder(uint32_t word, uint32_t type) {
    return word == type || word == byteSwapped(type);
}

// Turns numbers from the order they are in to the other. Whichever way it goes, it answers a number's true
// value, so one piece of code describes a layout both for loading and for saving. A number that does not lie
// wholly inside is left alone and counts as 0.
class Converter {
public:
    static constexpr uint64_t kToTheEnd = UINT64_MAX;

    Converter(MutableByteView bytes, ByteOrder order) : bytes_(bytes), order_(order) {}
    Converter(void* bytes, size_t size, bool inward)
        : Converter({static_cast<uint8_t*>(bytes), size}, inward ? ByteOrder::File : ByteOrder::Host) {}

    ByteView bytes() const { return bytes_; }
    ByteOrder order() const { return order_; }
    size_t size() const { return bytes_.size(); }
    bool holds(uint64_t offset, uint64_t length) const { return bytes_.holds(offset, length); }

    Converter part(uint64_t offset, uint64_t length = kToTheEnd) const {
        return {bytes_.from(offset, length), order_};
    }

    // The value of a word that has not been converted yet.
    uint32_t peek32(uint64_t offset) const { return readInOrder<uint32_t>(bytes_, offset, order_); }

    // The value of a word that has been converted already.
    uint32_t recall32(uint64_t offset) const { return byteSwapped(peek32(offset)); }

    uint32_t convert32(uint64_t offset) const { return convertOne<uint32_t>(offset); }
    uint16_t convert16(uint64_t offset) const { return convertOne<uint16_t>(offset); }

    void convert32s(uint64_t offset, uint64_t count = kToTheEnd) const {
        convertRun<uint32_t>(offset, count);
    }
    void convert16s(uint64_t offset, uint64_t count = kToTheEnd) const {
        convertRun<uint16_t>(offset, count);
    }

private:
    template <typename T>
    T convertOne(uint64_t offset) const {
        const T value = readInOrder<T>(bytes_, offset, order_);
        bytes_.write(offset, byteSwapped(bytes_.read<T>(offset)));
        return value;
    }

    template <typename T>
    void convertRun(uint64_t offset, uint64_t count) const {
        const MutableByteView run = bytes_.from(offset);
        const auto units = static_cast<size_t>(std::min<uint64_t>(count, run.size() / sizeof(T)));
        for (size_t i = 0; i < units; ++i) {
            uint8_t* unit = run.data() + i * sizeof(T);
            storeUnaligned(unit, byteSwapped(loadUnaligned<T>(unit)));
        }
    }

    MutableByteView bytes_;
    ByteOrder order_;
};

}  // namespace zoepcm
