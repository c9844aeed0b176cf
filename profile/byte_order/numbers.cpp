// The exported conversions of single numbers and plain runs of them.
#include <zoepcm/lowlevel/byte_order.h>

#include "profile/byte_order/converter.h"

namespace zoepcm {
namespace {

// Reverses or copies 16- and 32-bit numbers at any alignment, and runs of them up to the end of a
// block. With `size` 100 and `first` 12 bytes past `base`, 88 bytes remain; from the end on none
// do, nor before `base`, where the unsigned difference wraps to a huge number.
Converter restOf(const void* base, uint32_t size, void* first) {
    const uintptr_t skipped = reinterpret_cast<uintptr_t>(first) - reinterpret_cast<uintptr_t>(base);
    return {first, skipped < size ? size - skipped : 0, true};
}

}  // namespace
}  // namespace zoepcm

using namespace zoepcm;

void SwapToEnd32(const void* base, uint32_t size, void* first) {
    restOf(base, size, first).convert32s(0);
}

void SwapToEnd16(const void* base, uint32_t size, void* first) {
    restOf(base, size, first).convert16s(0);
}

// Reverses the bytes, whereas BytesToLong and Get32bitsValue keep them as they lie.
uint32_t NewBytesToLong(const void* bytes) {
    return byteSwapped(loadUnaligned<uint32_t>(bytes));
}

uint16_t NewBytesToShort(const void* bytes) {
    return byteSwapped(loadUnaligned<uint16_t>(bytes));
}

uint32_t BytesToLong(const void* bytes) {
    return loadUnaligned<uint32_t>(bytes);
}

void LongToBytes(void* bytes, uint32_t value) {
    storeUnaligned(bytes, value);
}

uint32_t Get32bitsValue(const void* bytes) {
    return loadUnaligned<uint32_t>(bytes);
}

uint16_t Get16bitsValue(const void* bytes) {
    return loadUnaligned<uint16_t>(bytes);
}
