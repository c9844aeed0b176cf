// The lines that a driver hands over: three or four 8-bit channels, in any order, in pixels of three or four
// bytes. All their channels move in one pass.
#pragma once

#include <array>
#include <optional>

#include "match/coding.h"

namespace zoepcm::match {

// A line starts at the first pixel's lowest channel and ends with the last pixel's highest. A spare fourth
// byte belongs to the caller, and the last pixel's may not exist.
struct Interleaving {
    unsigned channels;
    unsigned stride;
    std::array<uint8_t, kNarrowSlots> byteOf;  // each channel's place in a pixel
};

// Both work on four-slot pixels. Reading writes whole pixels, with 0 in a slot that has no channel.
using LineReader = void (*)(const Interleaving& order, const uint8_t* line, void* pixels, size_t count);
using LineWriter = void (*)(const Interleaving& order, const void* pixels, uint8_t* line, size_t count);

struct InterleavedLine {
    uint8_t* start;
    Interleaving order;
    LineReader read;
    LineWriter write;
};

// Nothing unless the map, which has 8-bit samples, is laid out in this way.
std::optional<InterleavedLine> interleavedLineOf(const PixmapExt& map, Coding coding);

}  // namespace zoepcm::match
