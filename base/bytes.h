// Reading and writing values at any alignment, and the view through which untrusted bytes are read.
#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <type_traits>

static_assert(std::endian::native == std::endian::little);

namespace zoepcm {

template <typename T>
T loadUnaligned(const void* address) {
    T value;
    std::memcpy(&value, address, sizeof value);
    return value;
}

template <typename T>
void storeUnaligned(void* address, const T& value) {
    std::memcpy(address, &value, sizeof value);
}

constexpr uint16_t byteSwapped(uint16_t value) {
    return __builtin_bswap16(value);
}

constexpr uint32_t byteSwapped(uint32_t value) {
    return __builtin_bswap32(value);
}

// A range of bytes that no access can leave. Offsets are 64 bits wide, so sums and products of a file's
// 32-bit words do not wrap on the way in. Ask `holds` to refuse bad data; whoever forgets reads zeros.
template <typename Byte>
class BasicByteView {
public:
    constexpr BasicByteView() = default;
    constexpr BasicByteView(Byte* data, size_t size) : data_(data), size_(size) {}
    constexpr BasicByteView(std::span<Byte> bytes) : BasicByteView(bytes.data(), bytes.size()) {}
    constexpr operator BasicByteView<const uint8_t>() const requires(!std::is_const_v<Byte>) {
        return {data_, size_};
    }

    constexpr Byte* data() const { return data_; }
    constexpr size_t size() const { return size_; }
    constexpr bool empty() const { return size_ == 0; }
    constexpr Byte* begin() const { return data_; }
    constexpr Byte* end() const { return data_ + size_; }

    constexpr bool holds(uint64_t offset, uint64_t length) const {
        return offset <= size_ && length <= size_ - offset;
    }

    // Exactly that range, or nothing.
    constexpr std::optional<BasicByteView> slice(uint64_t offset, uint64_t length) const {
        if (!holds(offset, length)) return std::nullopt;
        return from(offset, length);
    }

    // As much of that range as there is.
    constexpr BasicByteView from(uint64_t offset, uint64_t length = UINT64_MAX) const {
        const auto start = static_cast<size_t>(std::min<uint64_t>(offset, size_));
        return {data_ + start, static_cast<size_t>(std::min<uint64_t>(length, size_ - start))};
    }

    // In host byte order.
    template <typename T>
    T read(uint64_t offset) const {
        return holds(offset, sizeof(T)) ? loadUnaligned<T>(data_ + offset) : T{};
    }
    uint8_t u8(uint64_t offset) const { return read<uint8_t>(offset); }
    uint16_t u16(uint64_t offset) const { return read<uint16_t>(offset); }
    uint32_t u32(uint64_t offset) const { return read<uint32_t>(offset); }

    template <typename T>
    void write(uint64_t offset, const T& value) const {
        if (holds(offset, sizeof(T))) storeUnaligned(data_ + offset, value);
    }

private:
    Byte* data_ = nullptr;
    size_t size_ = 0;
};

using ByteView = BasicByteView<const uint8_t>;
using MutableByteView = BasicByteView<uint8_t>;

}  // namespace zoepcm
