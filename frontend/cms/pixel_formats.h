// The six pixel formats, and running a pixel rule over a colour word or a line. A rule maps an Rgb to an Rgb
// or to a gray byte.
#pragma once

#include <zoepcm/cms.h>

#include <cstring>
#include <type_traits>

#include "frontend/common/color_cache.h"

namespace zoepcm::cms {

// A pixel's size in bytes, and which of them holds each channel.
struct PixelLayout {
    size_t size, red, green, blue;
};

inline constexpr PixelLayout kRgb{.size = 3, .red = 0, .green = 1, .blue = 2};
inline constexpr PixelLayout kBgr{.size = 3, .red = 2, .green = 1, .blue = 0};
inline constexpr PixelLayout kBgrx{.size = 4, .red = 2, .green = 1, .blue = 0};

constexpr bool isGrayFormat(uint32_t format) {
    return format >= CM_FORMAT_RGB_TO_GRAY && format <= CM_FORMAT_BGRX_TO_GRAY;
}

// The layout of the pixels that a format reads.
constexpr PixelLayout layoutOf(uint32_t format) {
    switch (format) {
    case CM_FORMAT_RGB:
    case CM_FORMAT_RGB_TO_GRAY: return kRgb;
    case CM_FORMAT_BGR:
    case CM_FORMAT_BGR_TO_GRAY: return kBgr;
    default: return kBgrx;
    }
}

// The format that reads the same pixels as a gray one and keeps them RGB.
constexpr uint32_t withoutGray(uint32_t grayFormat) {
    return grayFormat - CM_FORMAT_RGB_TO_GRAY;
}

// A colour word holds the bytes of a pixel, the first one lowest.
constexpr Rgb unpackColor(uint32_t word, PixelLayout layout) {
    const auto byte = [word](size_t index) { return static_cast<uint8_t>(word >> 8 * index); };
    return {byte(layout.red), byte(layout.green), byte(layout.blue)};
}

constexpr uint32_t packColor(Rgb color, PixelLayout layout) {
    return uint32_t{color.r} << 8 * layout.red | uint32_t{color.g} << 8 * layout.green |
           uint32_t{color.b} << 8 * layout.blue;
}

constexpr Rgb unpackForGray(uint32_t word, uint32_t format) {
    return unpackColor(word, format == CM_FORMAT_RGB_TO_GRAY ? kRgb : kBgr);
}

constexpr Rgb asRgb(Rgb color) {
    return color;
}

constexpr Rgb asRgb(uint8_t gray) {
    return {gray, gray, gray};
}

// A colour keeps the word's top byte; a gray does not.
uint32_t convertColor(uint32_t word, uint32_t format, auto rule) {
    const PixelLayout layout = format == CM_FORMAT_RGB ? kRgb : kBgr;
    const auto result = rule(unpackColor(word, layout));
    const uint32_t kept = std::is_same_v<decltype(result), const Rgb> ? word & ~kWhiteWord : 0;
    return kept | packColor(asRgb(result), layout);
}

template <PixelLayout layout>
Rgb readPixel(const uint8_t* pixel) {
    return {pixel[layout.red], pixel[layout.green], pixel[layout.blue]};
}

template <PixelLayout layout>
void convertPixels(const uint8_t* source, uint8_t* destination, int32_t count, auto rule) {
    for (; count > 0; --count, source += layout.size, destination += layout.size) {
        const Rgb result = asRgb(rule(readPixel<layout>(source)));
        destination[layout.red] = result.r;
        destination[layout.green] = result.g;
        destination[layout.blue] = result.b;
    }
}

template <PixelLayout layout>
void convertPixelsToGray(const uint8_t* source, uint8_t* destination, int32_t count, auto rule) {
    for (; count > 0; --count, source += layout.size) {
        *destination++ = rule(readPixel<layout>(source));
    }
}

// Leaves the fourth bytes of the destination alone.
void convertLine(const uint8_t* source, uint8_t* destination, int32_t count, uint32_t format, auto rule) {
    switch (format) {
    case CM_FORMAT_RGB: return convertPixels<kRgb>(source, destination, count, rule);
    case CM_FORMAT_BGR: return convertPixels<kBgr>(source, destination, count, rule);
    case CM_FORMAT_BGRX: return convertPixels<kBgrx>(source, destination, count, rule);
    default: return;
    }
}

void convertLineToGray(const uint8_t* source, uint8_t* destination, int32_t count, uint32_t format,
                       auto rule) {
    switch (format) {
    case CM_FORMAT_RGB_TO_GRAY: return convertPixelsToGray<kRgb>(source, destination, count, rule);
    case CM_FORMAT_BGR_TO_GRAY: return convertPixelsToGray<kBgr>(source, destination, count, rule);
    default: return convertPixelsToGray<kBgrx>(source, destination, count, rule);
    }
}

inline void copyLine(const uint8_t* source, uint8_t* destination, size_t count, uint32_t format) {
    if (source != destination) std::memmove(destination, source, count * layoutOf(format).size);
}

// As convertLine, but a pixel's fourth byte is copied along.
void convertWholePixels(const uint8_t* source, uint8_t* destination, int32_t count, uint32_t format,
                        auto rule) {
    if (format == CM_FORMAT_BGRX && count > 0) copyLine(source, destination, count, format);
    convertLine(source, destination, count, format, rule);
}

}  // namespace zoepcm::cms
