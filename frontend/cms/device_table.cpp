// Tetrahedral interpolation in the device table.
#include "frontend/cms/device_table.h"

#include <zoepcm/lowlevel/cms_conversions.h>

#include "frontend/common/grid16.h"

namespace zoepcm::cms {
namespace {

constexpr uint32_t kNodeSize = 4;
static_assert(grid16::kNodes * grid16::kNodes * grid16::kNodes * kNodeSize == CM_DEVICE_TABLE_SIZE);

// One channel's place in the grid. The fraction lies above the step, so that sorting words sorts both.
class Axis {
public:
    Axis(uint8_t code, uint32_t stride, const uint8_t*& origin) {
        const uint32_t cell = grid16::cellOf(code);
        origin += cell * stride;
        word_ = grid16::fractionOf(code) << 16 | (grid16::nextNode(cell) - cell) * stride;
    }

    uint32_t fraction() const { return word_ >> 16; }
    uint32_t step() const { return word_ & 0xFFFF; }

    friend void order(Axis& larger, Axis& smaller) {
        const uint32_t top = std::max(larger.word_, smaller.word_);
        smaller.word_ ^= larger.word_ ^ top;
        larger.word_ = top;
    }

private:
    uint32_t word_;
};

}  // namespace

Rgb interpolateDeviceTable(const uint8_t* table, Rgb color) {
    if (!table) return color;
    const uint8_t* node0 = table;
    Axis first(color.r, kNodeSize, node0);
    Axis second(color.g, kNodeSize * grid16::kNodes, node0);
    Axis third(color.b, kNodeSize * grid16::kNodes * grid16::kNodes, node0);
    order(first, second);
    order(second, third);
    order(first, second);

    const uint8_t* node1 = node0 + first.step();
    const uint8_t* node2 = node1 + second.step();
    const uint8_t* node3 = node2 + third.step();
    const auto blend = [&](int channel) {
        const uint32_t sum = (grid16::kStep - first.fraction()) * node0[channel] +
                             (first.fraction() - second.fraction()) * node1[channel] +
                             (second.fraction() - third.fraction()) * node2[channel] +
                             third.fraction() * node3[channel];
        return static_cast<uint8_t>(sum / grid16::kStep);
    };
    return {blend(0), blend(1), blend(2)};
}

}  // namespace zoepcm::cms

using namespace zoepcm;

uint32_t cms_Lut_Type1(const uint8_t* table, uint8_t* r, uint8_t* g, uint8_t* b) {
    if (!table || !r || !g || !b) return false;
    const Rgb result = cms::interpolateDeviceTable(table, {*r, *g, *b});
    *r = result.r;
    *g = result.g;
    *b = result.b;
    return true;
}
