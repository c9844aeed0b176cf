// The procedure that maps a number from 0 to 1 through a string of samples, by linear interpolation.
#pragma once

#include "postscript/text.h"

namespace zoepcm::postscript {

// Opening a procedure with these two lines clamps its operand to 0..1.
inline constexpr std::string_view kClampLow =
    "{ 1.0 0.0 3 -1 roll 1 index 1 index le { exch pop} { pop } ifelse \r";
inline constexpr std::string_view kClampHigh = "1 index 1 index ge { exch pop } { pop } ifelse ";

// Lines of hexadecimal samples go between the two. No line end follows the procedure.
Text& openSampledCurve(Text& text);
Text& closeSampledCurve(Text& text);

// Such a procedure on a new line, over the low bytes of 256 entries.
Text& writeTableCurve(Text& text, const uint16_t* table);
Text& writeIdentityCurve(Text& text);

// A whole definition of /DecodeA: the same words on fewer lines.
void writeDecodeA(Text& text, Bytes samples);

// The sample in a four-slot pixel: its last slot, a code of `bits` bits, cut to a byte.
uint8_t grayOfPixel(const void* pixels, size_t index, unsigned bits);

}  // namespace zoepcm::postscript
