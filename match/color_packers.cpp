// The exported packers of colour lists and gamut results, one for each record, coding and pixel width.
#include "match/color_packers.h"

#include <zoepcm/lowlevel/color_packers.h>

// Four and ten 16-bit values with no padding. Callers lay out these lists themselves, so a change
// of size would shift each record after the first.
static_assert(sizeof(Color) == 8 && sizeof(ExColor) == 20);

using namespace zoepcm;
using namespace zoepcm::match;

// XYZ is the exception to Plain: colorCoding raises it to High, so for that space this call and
// the HQ one store the same codes.
EngineError cpColor2internal(const Color* colors, void* pixels, uint32_t count, ICSignature space) {
    return readColors(colors, pixels, count, space, {Coding::Plain, kNarrowSlots});
}
EngineError cpColor2internalHQ(const Color* colors, void* pixels, uint32_t count, ICSignature space) {
    return readColors(colors, pixels, count, space, {Coding::High, kNarrowSlots});
}
// Slots are single bytes here, and XYZ stays Compact too, because a byte cannot hold 11 bits.
EngineError cpCompColor2internal(const Color* colors, void* pixels, uint32_t count, ICSignature space) {
    return readColors(colors, pixels, count, space, {Coding::Compact, kNarrowSlots});
}

// The space is that of the results. Three-channel colours other than XYZ also get their fourth
// value set to 0.
EngineError cpinternal2Color(const void* pixels, Color* colors, uint32_t count, ICSignature space) {
    return writeColors(pixels, colors, count, space, {Coding::Plain, kNarrowSlots});
}
// The buffer must hold High codes for every space, not for XYZ alone.
EngineError cpinternal2ColorHQ(const void* pixels, Color* colors, uint32_t count, ICSignature space) {
    return writeColors(pixels, colors, count, space, {Coding::High, kNarrowSlots});
}
EngineError cpCompinternal2Color(const void* pixels, Color* colors, uint32_t count, ICSignature space) {
    return writeColors(pixels, colors, count, space, {Coding::Compact, kNarrowSlots});
}

// Four slots a pixel in spite of the ten-value record: a space other than gray, CMYK, RGB or XYZ
// is read as three channels, and later values are ignored.
EngineError cpExColor2internal(const ExColor* colors, void* pixels, uint32_t count, ICSignature space) {
    return readColors(colors, pixels, count, space, {Coding::Plain, kNarrowSlots});
}
EngineError cpExColor2internalHQ(const ExColor* colors, void* pixels, uint32_t count, ICSignature space) {
    return readColors(colors, pixels, count, space, {Coding::High, kNarrowSlots});
}
EngineError cpCompExColor2internal(const ExColor* colors, void* pixels, uint32_t count, ICSignature space) {
    return readColors(colors, pixels, count, space, {Coding::Compact, kNarrowSlots});
}

// Writes at most the first four values of a record; the other six keep what the caller had there.
EngineError cpinternal2ExColor(const void* pixels, ExColor* colors, uint32_t count, ICSignature space) {
    return writeColors(pixels, colors, count, space, {Coding::Plain, kNarrowSlots});
}
EngineError cpinternal2ExColorHQ(const void* pixels, ExColor* colors, uint32_t count, ICSignature space) {
    return writeColors(pixels, colors, count, space, {Coding::High, kNarrowSlots});
}
EngineError cpCompinternal2ExColor(const void* pixels, ExColor* colors, uint32_t count, ICSignature space) {
    return writeColors(pixels, colors, count, space, {Coding::Compact, kNarrowSlots});
}

// Ten slots a pixel allow five to ten inks. Other spaces, unless they are gray, RGB, CMYK or XYZ,
// give MOX_ERR_CONFIGURATION, even for an empty list.
EngineError cpColor2internal_ex(const ExColor* colors, void* pixels, uint32_t count, ICSignature space) {
    return readColors(colors, pixels, count, space, {Coding::Plain, kWideSlots});
}
EngineError cpColor2internalHQ_ex(const ExColor* colors, void* pixels, uint32_t count, ICSignature space) {
    return readColors(colors, pixels, count, space, {Coding::High, kWideSlots});
}
EngineError cpCompColor2internal_ex(const ExColor* colors, void* pixels, uint32_t count, ICSignature space) {
    return readColors(colors, pixels, count, space, {Coding::Compact, kWideSlots});
}

// A six-ink space sets six values and leaves the last four of the record alone.
EngineError cpinternal2Color_ex(const void* pixels, ExColor* colors, uint32_t count, ICSignature space) {
    return writeColors(pixels, colors, count, space, {Coding::Plain, kWideSlots});
}
EngineError cpinternal2ColorHQ_ex(const void* pixels, ExColor* colors, uint32_t count, ICSignature space) {
    return writeColors(pixels, colors, count, space, {Coding::High, kWideSlots});
}
// Steps ten bytes from pixel to pixel, against twenty in the two forms above.
EngineError cpCompinternal2Color_ex(const void* pixels, ExColor* colors, uint32_t count, ICSignature space) {
    return writeColors(pixels, colors, count, space, {Coding::Compact, kWideSlots});
}

// One result byte a pixel, taken from the fourth slot alone. No space is passed, so Plain is never
// raised to High here.
EngineError cpinternal2Gamut(const void* pixels, uint8_t* results, uint32_t count) {
    return writeGamut(pixels, results, count, {Coding::Plain, kNarrowSlots});
}
EngineError cpinternal2GamutHQ(const void* pixels, uint8_t* results, uint32_t count) {
    return writeGamut(pixels, results, count, {Coding::High, kNarrowSlots});
}
EngineError cpCompinternal2Gamut(const void* pixels, uint8_t* results, uint32_t count) {
    return writeGamut(pixels, results, count, {Coding::Compact, kNarrowSlots});
}

// The result now sits in the tenth slot, so a wrong width would read a slot of another meaning.
EngineError cpinternal2Gamut_ex(const void* pixels, uint8_t* results, uint32_t count) {
    return writeGamut(pixels, results, count, {Coding::Plain, kWideSlots});
}
EngineError cpinternal2GamutHQ_ex(const void* pixels, uint8_t* results, uint32_t count) {
    return writeGamut(pixels, results, count, {Coding::High, kWideSlots});
}
// The codes are bytes, so the results of neighbouring pixels lie ten bytes apart.
EngineError cpCompinternal2Gamut_ex(const void* pixels, uint8_t* results, uint32_t count) {
    return writeGamut(pixels, results, count, {Coding::Compact, kWideSlots});
}
