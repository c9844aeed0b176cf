/*
 * Draws each decision from the input's bytes, or from the generator once they run out. Larger
 * values are built from byte(), so one input always replays as the same choices.
 */
#include "tests/fuzz/choices.h"

namespace zoepcm::test {

uint8_t Choices::byte() {
    if (bytes_.empty()) return static_cast<uint8_t>(generator_());
    const uint8_t first = bytes_.front();
    bytes_ = bytes_.subspan(1);
    return first;
}

uint16_t Choices::halfWord() {
    // Drawn in its own statement, because the operands of | may be evaluated in either order.
    const uint8_t high = byte();
    return high << 8 | byte();
}

uint32_t Choices::word() {
    const uint32_t high = halfWord();
    return high << 16 | halfWord();
}

uint32_t Choices::extremeWord() {
    if (oneIn(4)) return word();
    const uint32_t base = among(
        {0U, 0U, 0x100U, 0x8000U, 0x10000U, 0x15555555U, 0x20000000U, 0x40000000U, 0x55555555U, 0x80000000U});
    // Wraps around on purpose: base 0 with -4 gives 0xFFFFFFFC.
    return base + between(-4, 4);
}

Bytes Choices::noise(size_t size) {
    // Whole pixels repeat at this distance, whether they have 1, 2, 3, 4, 6 or 8 bytes.
    constexpr size_t kStretch = 24;
    uint32_t state = byte();
    const auto next = [&] { return (state = state * 1664525 + 1013904223) >> 24; };

    Bytes bytes(size);
    uint8_t* const data = bytes.data();
    for (size_t start = 0; start < size; start += kStretch) {
        enum Kind { kZeros, kOnes, kRepeat, kKindCount = 8 };
        const uint32_t kind = next() % kKindCount;
        for (size_t i = start; i < std::min(size, start + kStretch) && kind != kZeros; ++i) {
            // Kinds 3 to 7 are plain noise, as is a repeat in the first stretch, which has nothing
            // before it to copy.
            data[i] = kind == kOnes ? 0xFF : kind == kRepeat && start > 0 ? data[i - kStretch] : next();
        }
    }
    return bytes;
}

}  // namespace zoepcm::test
