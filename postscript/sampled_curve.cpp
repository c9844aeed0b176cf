// The texts of the sampled-curve procedure.
#include "postscript/sampled_curve.h"

#include <array>
#include <numeric>

#include "base/bytes.h"
#include "engine/core/pixel.h"

namespace zoepcm::postscript {
namespace {

// Writes PostScript procedures that clamp a number, look it up in a hexadecimal string and
// interpolate between neighbouring samples. The pieces must come in order: clamp, samples, then
// the shared look-up words, which take the sample count from the string itself.
constexpr size_t kTableSamples = 256;
constexpr size_t kSamplesPerLine = 32;

// With 256 samples, 0.5 becomes position 127.5, so samples 127 and 128 are blended by the fraction
// 0.5 and divided by 255. At 1, floor and ceiling both give 255: the clamp is what keeps the index
// inside the string.
Text& closeWithLookUp(Text& text, std::string_view lineEnd) {
    return text << ">  dup length 1 sub 3 -1 roll mul dup dup floor cvi exch ceiling " << lineEnd
                << " cvi 3 index exch get 4 -1 roll 3 -1 roll get " << lineEnd
                << " dup 3 1 roll sub 3 -1 roll dup floor cvi sub mul add 255 div } bind ";
}

}  // namespace

Text& openSampledCurve(Text& text) {
    return text << kClampLow << " " << kClampHigh << "< \r";
}

Text& closeSampledCurve(Text& text) {
    return closeWithLookUp(text, "\r");
}

Text& writeTableCurve(Text& text, const uint16_t* table) {
    openSampledCurve(text << "\r");
    for (size_t i = 0; i < kTableSamples; ++i) {
        text.hex(table[i] & 0xFF);
        if ((i + 1) % kSamplesPerLine == 0) text << "\r";
    }
    return closeSampledCurve(text);
}

Text& writeIdentityCurve(Text& text) {
    std::array<uint16_t, kTableSamples> table;
    std::iota(table.begin(), table.end(), 0);
    return writeTableCurve(text, table.data());
}

void writeDecodeA(Text& text, Bytes samples) {
    text.key("/DecodeA") << "\r" << kClampLow << kClampHigh << "< \r";
    closeWithLookUp(text.hexLine(samples), "") << "def \r";
}

// Cuts where the table's bytes are rounded: the 11-bit code 1023 gives 127. `bits` must not be
// below kNormalBits, or the shift count wraps.
uint8_t grayOfPixel(const void* pixels, size_t index, unsigned bits) {
    const size_t slot = index * kNarrowSlots + firstSlot(1);
    const auto code = loadUnaligned<uint16_t>(static_cast<const uint8_t*>(pixels) + slot * sizeof(uint16_t));
    return (code >> (bits - kNormalBits)) & 0xFF;
}

}  // namespace zoepcm::postscript
