// The exported small writers, which trust the caller for room.
#include <zoepcm/lowlevel/postscript_text.h>

#include <algorithm>

#include "engine/core/pixel.h"
#include "postscript/sampled_curve.h"

namespace zoepcm::postscript {
namespace {

// Offers small writers that put text at `out` and add its size to `*length`. An appending call
// starts at `out` itself and not behind earlier text, so the caller must move the pointer on
// between calls and set the length before the first. Lists of bytes share one loop, whose number
// form and way of picking source bytes are template arguments, while decimals and curves use the
// common writers. The memory and string helpers at the end stand apart from this.
template <typename Write>
void append(uint8_t* out, uint32_t* length, Write write) {
    // With this room the bounds check in Text lets every byte through, so `out` must have space
    // for the whole piece.
    Text text(out, SIZE_MAX);
    write(text);
    *length += static_cast<uint32_t>(text.length());
}

// Which byte of the source is the next to be written.
using Pick = uint8_t (*)(const uint8_t* source, size_t index);

// The index counts written bytes: a stride of 3 reads bytes 0, 3, 6. The source must therefore
// reach (count - 1) * Stride + 1 bytes.
template <size_t Stride>
uint8_t every(const uint8_t* source, size_t index) {
    return source[index * Stride];
}

// Here the index counts whole pixels of 16-bit slots, although the source is passed as bytes. It
// need not be aligned.
template <unsigned Bits>
uint8_t lastSlot(const uint8_t* pixels, size_t index) {
    return grayOfPixel(pixels, index, Bits);
}

enum class Form { Decimal, Hex, Raw };

// The bytes 5 and 200 as decimals, with blanks and a line end, add 7 to the length: a blank
// follows the last value too. Without blanks decimals run together, so 1 and 23 read as 123. A
// count of 0 leaves at most the line end.
template <Form How, Pick Next>
void writeBytes(const uint8_t* source, uint8_t* out, uint32_t count, bool blanks, bool lineEnd,
                uint32_t* length) {
    append(out, length, [&](Text& text) {
        for (size_t i = 0; i < count; ++i) {
            const uint8_t value = Next(source, i);
            if constexpr (How == Form::Decimal) text.integer(value);
            if constexpr (How == Form::Hex) text.hex(value);
            if constexpr (How == Form::Raw) text.byte(value);
            if (blanks) text << " ";
        }
        if (lineEnd) text << "\r";
    });
}

// Puts all samples on one line. The count need not be 256, because the closing words measure the
// string, but there must be at least one sample to look up.
void writePixelCurve(uint8_t* out, uint32_t* length, const uint16_t* pixels, uint32_t count, unsigned bits) {
    append(out, length, [&](Text& text) {
        openSampledCurve(text);
        for (size_t i = 0; i < count; ++i) text.hex(grayOfPixel(pixels, i, bits));
        closeSampledCurve(text << "\r") << "\r";
    });
}

}  // namespace
}  // namespace zoepcm::postscript

using namespace zoepcm;
using namespace zoepcm::postscript;

// `digits` is an upper limit, held to 0..9, and trailing zeros are dropped: 0.5 with 4 digits adds
// 3 bytes, not 6.
void FtoStr(float value, uint8_t* out, int32_t digits, uint32_t* length) {
    append(out, length, [&](Text& text) { text << Decimal{value, digits}; });
}

void byte2Str(const uint8_t* source, uint8_t* out, uint32_t count, uint32_t blanks, uint32_t lineEnd,
              uint32_t* length) {
    writeBytes<Form::Decimal, every<1>>(source, out, count, blanks, lineEnd, length);
}
void byte2HexStr(const uint8_t* source, uint8_t* out, uint32_t count, uint32_t blanks, uint32_t lineEnd,
                 uint32_t* length) {
    writeBytes<Form::Hex, every<1>>(source, out, count, blanks, lineEnd, length);
}
void byte2HexStr1D(const uint8_t* source, uint8_t* out, uint32_t count, uint32_t blanks, uint32_t lineEnd,
                   uint32_t* length) {
    writeBytes<Form::Hex, every<3>>(source, out, count, blanks, lineEnd, length);
}
void byte2HexStr1DHQ(const uint8_t* source, uint8_t* out, uint32_t count, uint32_t blanks, uint32_t lineEnd,
                     uint32_t* length) {
    writeBytes<Form::Hex, every<6>>(source, out, count, blanks, lineEnd, length);
}
void byte2HexStr1DCRD(const uint8_t* source, uint8_t* out, uint32_t count, uint32_t blanks, uint32_t lineEnd,
                      uint32_t* length) {
    writeBytes<Form::Hex, lastSlot<kNormalBits>>(source, out, count, blanks, lineEnd, length);
}
void byte2HexStr1DCRDHQ(const uint8_t* source, uint8_t* out, uint32_t count, uint32_t blanks,
                        uint32_t lineEnd, uint32_t* length) {
    writeBytes<Form::Hex, lastSlot<kHighBits>>(source, out, count, blanks, lineEnd, length);
}

// Adds count + 3 to the length, for the token and its two length bytes. The count must fit in 16
// bits.
void byte2Bin(const uint8_t* source, uint8_t* out, uint32_t count, uint32_t* length) {
    append(out, length, [&](Text& text) { text.binaryString({source, count}); });
}
// Writes the picked bytes alone, without the token and length that byte2Bin puts in front.
void byte2Bin1D(const uint8_t* source, uint8_t* out, uint32_t count, uint32_t* length) {
    writeBytes<Form::Raw, every<4>>(source, out, count, false, false, length);
}
void byte2Bin1DHQ(const uint8_t* source, uint8_t* out, uint32_t count, uint32_t* length) {
    writeBytes<Form::Raw, every<6>>(source, out, count, false, false, length);
}
void byte2Bin1DCRD(const uint8_t* source, uint8_t* out, uint32_t count, uint32_t* length) {
    writeBytes<Form::Raw, lastSlot<kNormalBits>>(source, out, count, false, false, length);
}

// The line end is added here because the curve itself ends without one.
void genIdenLut(uint8_t* out, uint32_t* length) {
    append(out, length, [](Text& text) { writeIdentityCurve(text) << "\r"; });
}
void genLut(const uint16_t* table, uint8_t* out, uint32_t* length) {
    append(out, length, [&](Text& text) { writeTableCurve(text, table) << "\r"; });
}
// The samples are the last slots of `pixels`, so the curve is an identity only if those hold a
// ramp.
void genIdenLut1D(uint8_t* out, uint32_t* length, const uint16_t* pixels, uint32_t count) {
    writePixelCurve(out, length, pixels, count, kNormalBits);
}
void genIdenLut1DHQ(uint8_t* out, uint32_t* length, const uint16_t* pixels, uint32_t count) {
    writePixelCurve(out, length, pixels, count, kHighBits);
}

void setMemory(uint8_t* destination, uint8_t value, uint32_t count) {
    std::fill_n(destination, count, value);
}

// Not memmove: a destination just behind the source repeats its first bytes.
void copyMemory(uint8_t* destination, const uint8_t* source, uint32_t count) {
    // With "abcd" as source, a destination one byte further and a count of 3, each step reads what
    // the last one wrote, which leaves "aaaa".
    for (size_t i = 0; i < count; ++i) destination[i] = source[i];
}

// The terminating zero is not copied, so pieces can be joined; a caller that needs a C string must
// add it.
void strCopy(uint8_t* destination, const char* source) {
    std::copy_n(source, strLength(source), destination);
}

uint32_t strLength(const char* string) {
    return static_cast<uint32_t>(std::strlen(string));
}
