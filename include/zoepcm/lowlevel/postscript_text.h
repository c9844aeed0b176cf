/* The small writers of PostScript text. Each writes at `out`, adds the number of bytes to *length, writes no
 * terminator and does not check for room. */
#ifndef ZOEPCM_LOWLEVEL_POSTSCRIPT_TEXT_H
#define ZOEPCM_LOWLEVEL_POSTSCRIPT_TEXT_H

#include <zoepcm/base.h>

ZOEPCM_BEGIN_DECLS

/* A decimal number with a point, cut (not rounded) after at most `digits` places, 9 at the most. NaN is
 * written as 0, and the integer part stops at 2147483647. */
ZOEPCM_API void FtoStr(float value, uint8_t* out, int32_t digits, uint32_t* length);

/* `count` bytes as numbers, with a blank after each if `blanks` and a line end after all if `lineEnd`. */
typedef void ByteTextWriter(const uint8_t* source, uint8_t* out, uint32_t count, uint32_t blanks,
                            uint32_t lineEnd, uint32_t* length);
ZOEPCM_API ByteTextWriter byte2Str;           /* in decimal; the others in hexadecimal */
ZOEPCM_API ByteTextWriter byte2HexStr;        /* every byte */
ZOEPCM_API ByteTextWriter byte2HexStr1D;      /* every third */
ZOEPCM_API ByteTextWriter byte2HexStr1DHQ;    /* every sixth */
ZOEPCM_API ByteTextWriter byte2HexStr1DCRD;   /* the last slot of pixels of four 16-bit slots */
ZOEPCM_API ByteTextWriter byte2HexStr1DCRDHQ; /* the same, from 11 bits to 8 */

/* `count` bytes as they are. */
typedef void ByteWriter(const uint8_t* source, uint8_t* out, uint32_t count, uint32_t* length);
ZOEPCM_API ByteWriter byte2Bin;      /* every byte, behind the three-byte head of a binary string */
ZOEPCM_API ByteWriter byte2Bin1D;    /* every fourth */
ZOEPCM_API ByteWriter byte2Bin1DHQ;  /* every sixth */
ZOEPCM_API ByteWriter byte2Bin1DCRD; /* the last slot of pixels of four 16-bit slots */

/* A procedure of 822 bytes that interpolates in 256 samples: the identity, or the low bytes of `table`. */
ZOEPCM_API void genIdenLut(uint8_t* out, uint32_t* length);
ZOEPCM_API void genLut(const uint16_t* table, uint8_t* out, uint32_t* length);

/* The same in 302 + 2 * count bytes, over the last slot of four-slot pixels with 8-bit or 11-bit codes. */
ZOEPCM_API void genIdenLut1D(uint8_t* out, uint32_t* length, const uint16_t* pixels, uint32_t count);
ZOEPCM_API void genIdenLut1DHQ(uint8_t* out, uint32_t* length, const uint16_t* pixels, uint32_t count);

/* Bytes are copied first to last, and a string without its terminator. */
ZOEPCM_API void setMemory(uint8_t* destination, uint8_t value, uint32_t count);
ZOEPCM_API void copyMemory(uint8_t* destination, const uint8_t* source, uint32_t count);
ZOEPCM_API void strCopy(uint8_t* destination, const char* source);
ZOEPCM_API uint32_t strLength(const char* string);

ZOEPCM_END_DECLS

#endif
