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

// A step along one axis of the colour's cell. The high half is the code's fraction and the low half the
// distance in bytes to the next node, so sorting steps as numbers sorts them by fraction.
using Step = uint32_t;

constexpr Step stepFor(uint32_t code, uint32_t stride) {
    const uint32_t cell = grid16::cellOf(code);
    return grid16::fractionOf(code) << 16 | (grid16::nextNode(cell) - cell) * stride;
}

constexpr uint32_t fractionIn(Step step) {
    return step >> 16;
}

constexpr uint32_t distanceIn(Step step) {
    return step & 0xFFFF;
}

// A node's channels get 16 bits each, which is room for their weighted sums, so one product weights all
// three.
constexpr int kRedShift = 0;
constexpr int kBlueShift = 16;
constexpr int kGreenShift = 32;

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
    const Step red = stepFor(r, kRedStride);
    const Step green = stepFor(g, kGreenStride);
    const Step blue = stepFor(b, kBlueStride);
    const Step first = std::max(std::max(red, green), blue);
    const Step last = std::min(std::min(red, green), blue);
    const Step middle = red + green + blue - first - last;

    // Walk to the cell's far corner. A node weighs as much as the fraction falls from one step to the next.
    uint64_t sums = 0;
    uint32_t fractionBefore = grid16::kStep;
    const auto addNodeAndTake = [&](Step step) {
        sums += (fractionBefore - fractionIn(step)) * spreadNode(node);
        fractionBefore = fractionIn(step);
        node += distanceIn(step);
    };
    addNodeAndTake(first);
    addNodeAndTake(middle);
    addNodeAndTake(last);
    addNodeAndTake(Step{});

    const auto channel = [sums](int shift) { return static_cast<uint16_t>(sums >> shift) / grid16::kStep; };
    return channel(kRedShift) | channel(kGreenShift) << 8 | channel(kBlueShift) << 16;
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
