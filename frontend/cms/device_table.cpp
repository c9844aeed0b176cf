// Tetrahedral interpolation in the device table.
#include "frontend/cms/device_table.h"

#include <zoepcm/lowlevel/cms_conversions.h>

#include "frontend/common/grid16.h"

namespace zoepcm::cms {
namespace {

// In bytes.
constexpr uint32_t kRedStride = 4;
constexpr uint32_t kGreenStride = kRedStride * grid16::kNodes;
constexpr uint32_t kBlueStride = kGreenStride * grid16::kNodes;
static_assert(kBlueStride * grid16::kNodes == CM_DEVICE_TABLE_SIZE);

// A code's place along one axis: the fraction above the distance to the next node, so that sorting places
// sorts the steps along with the fractions.
constexpr uint32_t placeOf(uint32_t code, uint32_t stride) {
    const uint32_t cell = grid16::cellOf(code);
    return grid16::fractionOf(code) << 16 | (grid16::nextNode(cell) - cell) * stride;
}

// R, B and G in 16 bits each, which is room for the weighted sum.
uint64_t spreadNode(const uint8_t* node) {
    const uint64_t bytes = loadUnaligned<uint32_t>(node);
    return (bytes | bytes << 24) & 0x00FF'00FF'00FF;
}

}  // namespace

uint32_t interpolateDeviceTable(const uint8_t* table, uint32_t color) {
    if (!table) return color;
    const auto [r, g, b] = rgbOf(color);
    const uint8_t* node = table + grid16::cellOf(r) * kRedStride + grid16::cellOf(g) * kGreenStride +
                          grid16::cellOf(b) * kBlueStride;

    // Sorted without branches, which noise would mispredict.
    const uint32_t red = placeOf(r, kRedStride), green = placeOf(g, kGreenStride),
                   blue = placeOf(b, kBlueStride);
    const uint32_t first = std::max(std::max(red, green), blue);
    const uint32_t last = std::min(std::min(red, green), blue);
    const uint32_t middle = red + green + blue - first - last;

    uint64_t sums = 0;
    uint32_t fractionBefore = grid16::kStep;
    const auto takeNode = [&](uint32_t place) {
        sums += (fractionBefore - (place >> 16)) * spreadNode(node);
        fractionBefore = place >> 16;
        node += place & 0xFFFF;
    };
    takeNode(first);
    takeNode(middle);
    takeNode(last);
    takeNode(0);

    const auto channel = [sums](int shift) { return static_cast<uint16_t>(sums >> shift) / grid16::kStep; };
    return channel(0) | channel(32) << 8 | channel(16) << 16;
}

}  // namespace zoepcm::cms

using namespace zoepcm;

uint32_t cms_Lut_Type1(const uint8_t* table, uint8_t* r, uint8_t* g, uint8_t* b) {
    if (!table || !r || !g || !b) return false;
    const Rgb result = rgbOf(cms::interpolateDeviceTable(table, colorWordOf({*r, *g, *b})));
    *r = result.r;
    *g = result.g;
    *b = result.b;
    return true;
}
