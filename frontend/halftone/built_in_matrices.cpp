// The default screens: clustered dots of 4 x 4 pixels, which take turns to grow so that the tile has as many
// tones as it has thresholds. With more than one bit, every pixel takes a level before any takes the next.
#include <zoepcm/lowlevel/halftone.h>

#include "base/exported_table.h"
#include "frontend/halftone/matrices.h"

namespace zoepcm::halftone {
namespace {

constexpr uint32_t kDotSize = 4;

// The order in which a dot's pixels darken, and in which the dots of a tile take their turns.
constexpr uint32_t kPixelOrder[kDotSize][kDotSize] = {
    {1, 2, 4, 10}, {9, 8, 12, 15}, {7, 6, 13, 14}, {0, 3, 5, 11}};
constexpr uint32_t kDotOrderOf16[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
constexpr uint32_t kDotOrderOf8[2][2] = {{0, 2}, {3, 1}};

// Exclusive-ored into the position, so that the dots of yellow, magenta and cyan fall beside the black ones.
constexpr struct { uint32_t x, y; } kPlaneShift[kPlanes] = {{0, 0}, {1, 0}, {2, 0}, {0, 2}};

constexpr uint32_t tileFor(uint32_t bits) {
    return bits == 4 ? 8 : 16;
}

// How many of the tile's pixels darken before this one.
constexpr uint32_t rankOf(uint32_t x, uint32_t y, uint32_t tile) {
    const uint32_t dots = tile * tile / (kDotSize * kDotSize);
    const uint32_t turn =
        tile == 8 ? kDotOrderOf8[y / kDotSize][x / kDotSize] : kDotOrderOf16[y / kDotSize][x / kDotSize];
    return dots * kPixelOrder[y % kDotSize][x % kDotSize] + turn;
}

template <typename Threshold, uint32_t Bits, uint32_t Planes>
constexpr auto clusteredDots() {
    constexpr uint32_t kTile = tileFor(Bits);
    constexpr uint32_t kPerCell = thresholdsPerCell(Bits);
    constexpr uint32_t kPerPlane = kTile * kTile * kPerCell;
    // High-precision samples are four times the 8-bit ones. Solid, 255 or 1020, must exceed every threshold.
    constexpr uint32_t kScale = sizeof(Threshold) == 1 ? 1 : 4;

    // A cell's thresholds lie a whole tile's worth of ranks apart. Were they neighbours, they would round to
    // one byte, and no pixel could take a level between none and the top.
    std::array<Threshold, Planes * kPerPlane> thresholds{};
    for (uint32_t i = 0; i < thresholds.size(); ++i) {
        const auto shift = kPlaneShift[i / kPerPlane];
        const uint32_t cell = i % kPerPlane / kPerCell;
        const uint32_t level = i % kPerCell;
        const uint32_t rank =
            level * kTile * kTile + rankOf((cell % kTile) ^ shift.x, (cell / kTile) ^ shift.y, kTile);
        thresholds[i] = static_cast<Threshold>(std::min(254 * kScale, 256 * kScale * rank / kPerPlane));
    }
    return thresholds;
}

using Table = std::span<const std::byte>;

template <typename Array>
Table bytesOf(const Array& table) {
    return std::as_bytes(std::span(table));
}

Table builtInTable(uint32_t bits, bool color, bool highPrecision) {
    // By colour, by precision, and for 1, 2 and 4 bits.
    const Table tables[2][2][3] = {
        {{bytesOf(Dither_Mono_1bit), bytesOf(Dither_Mono_2bit), bytesOf(Dither_Mono_4bit)},
         {bytesOf(Dither_Mono_1bitHQ), bytesOf(Dither_Mono_2bitHQ), bytesOf(Dither_Mono_4bitHQ)}},
        {{bytesOf(Dither_Color_1bit), bytesOf(Dither_Color_2bit), bytesOf(Dither_Color_4bit)},
         {bytesOf(Dither_Color_1bitHQ), bytesOf(Dither_Color_2bitHQ), bytesOf(Dither_Color_4bitHQ)}}};
    return tables[color][highPrecision][bits / 2];
}

}  // namespace

bool loadBuiltInMatrices(Screen& screen, uint32_t bits, uint16_t planeFlags) {
    const Table table = builtInTable(bits, planeFlags & HT_PLANES_COLOR, planeFlags & HT_PLANES_HQ);
    HeapOwned<uint8_t[]> copy = heapCopy(reinterpret_cast<const uint8_t*>(table.data()), table.size());
    if (!copy) return false;
    screen.block = {std::move(copy), static_cast<uint32_t>(table.size())};
    screen.tile = tileFor(bits);
    return true;
}

}  // namespace zoepcm::halftone

using zoepcm::halftone::clusteredDots;

ZOEPCM_DEFINE_TABLE(Dither_Color_1bit, clusteredDots<uint8_t, 1, 4>());
ZOEPCM_DEFINE_TABLE(Dither_Color_2bit, clusteredDots<uint8_t, 2, 4>());
ZOEPCM_DEFINE_TABLE(Dither_Color_4bit, clusteredDots<uint8_t, 4, 4>());
ZOEPCM_DEFINE_TABLE(Dither_Mono_1bit, clusteredDots<uint8_t, 1, 1>());
ZOEPCM_DEFINE_TABLE(Dither_Mono_2bit, clusteredDots<uint8_t, 2, 1>());
ZOEPCM_DEFINE_TABLE(Dither_Mono_4bit, clusteredDots<uint8_t, 4, 1>());
ZOEPCM_DEFINE_TABLE(Dither_Color_1bitHQ, clusteredDots<uint16_t, 1, 4>());
ZOEPCM_DEFINE_TABLE(Dither_Color_2bitHQ, clusteredDots<uint16_t, 2, 4>());
ZOEPCM_DEFINE_TABLE(Dither_Color_4bitHQ, clusteredDots<uint16_t, 4, 4>());
ZOEPCM_DEFINE_TABLE(Dither_Mono_1bitHQ, clusteredDots<uint16_t, 1, 1>());
ZOEPCM_DEFINE_TABLE(Dither_Mono_2bitHQ, clusteredDots<uint16_t, 2, 1>());
ZOEPCM_DEFINE_TABLE(Dither_Mono_4bitHQ, clusteredDots<uint16_t, 4, 1>());
