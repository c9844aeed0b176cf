// Numbers and strings as PostScript text.
#include "postscript/text.h"

#include <algorithm>
#include <cmath>

#include "engine/core/checked_size.h"

namespace zoepcm::postscript {
namespace {

// Formats numbers and strings byte by byte, so the same calls can measure on a Text without room
// and write on one that has it. A decimal is first split into a whole part and a scaled fraction;
// printing and the test for zero share that split and so agree. At the end a finished block is
// handed to the caller.
constexpr int kMostPlaces = 9;                // so that a fraction fits 32 bits, and scaling it is exact
constexpr uint8_t kBinaryStringToken = 0x90;  // with a 16-bit length, low byte first

struct Digits {
    uint32_t whole;
    uint32_t fraction;
    int places;
};

// NaN counts as 0, and infinity is held to 2147483647. The sign is dropped here, so the printer
// takes it from the value.
Digits digitsOf(Decimal number) {
    const double size = std::isnan(number.value) ? 0 : std::min<double>(std::abs(number.value), INT32_MAX);
    const int places = std::clamp(number.places, 0, kMostPlaces);
    const auto whole = static_cast<uint32_t>(size);
    return {whole, static_cast<uint32_t>((size - whole) * checkedPower(10, places)), places};
}

}  // namespace

bool Decimal::readsAsZero() const {
    const Digits digits = digitsOf(*this);
    return digits.whole == 0 && digits.fraction == 0;
}

Text& Text::operator<<(std::string_view characters) {
    for (char character : characters) byte(character);
    return *this;
}

Text& Text::operator<<(Decimal number) {
    auto [whole, fraction, places] = digitsOf(number);
    // -0.0625 with 5 places is split into 0 and 6250, shortened to 625 with 4 places, and printed
    // as -0.0625. One place is kept, so 3 becomes 3.0.
    for (; places > 1 && fraction % 10 == 0; --places) fraction /= 10;
    if (number.value < 0) byte('-');
    return integer(whole).byte('.').integer(fraction, places);
}

// The weight has 64 bits because ten-digit values are compared with 10000000000. For 7 with width
// 3 it starts at 100 and gives 007.
Text& Text::integer(uint32_t value, int width) {
    uint64_t weight = 1;
    for (int digits = 1; digits < width || weight * 10 <= value; ++digits) weight *= 10;
    for (; weight > 0; weight /= 10) byte('0' + value / weight % 10);
    return *this;
}

Text& Text::hex(uint8_t value) {
    constexpr std::string_view kDigits = "0123456789abcdef";
    return byte(kDigits[value >> 4]).byte(kDigits[value & 0xF]);
}

Text& Text::hexLine(Bytes bytes) {
    for (uint8_t value : bytes) hex(value);
    return byte('\r');
}

Text& Text::binaryString(Bytes bytes) {
    byte(kBinaryStringToken).byte(bytes.size() & 0xFF).byte((bytes.size() >> 8) & 0xFF);
    for (uint8_t value : bytes) byte(value);
    return *this;
}

Text& Text::key(std::string_view name) {
    ++keys_;
    return *this << name << " ";
}

EngineError Output::take(Result<Fragment> fragment) const {
    if (!fragment) return fragment.error();
    // Past this check the caller owns the block. Keys are added, not set, so the caller must
    // initialise that count.
    if (!text || !length) return MOX_ERR_PARAMETER;
    *length = static_cast<uint32_t>(fragment->bytes.size());
    *text = fragment->bytes.release();
    if (keys) *keys += fragment->keys;
    return MOX_OK;
}

}  // namespace zoepcm::postscript
