// The exported inner loops for 8-bit nodes. They rebuild the grid's geometry from their arguments.
#include <zoepcm/lowlevel/interpolation_kernels.h>

#include "kernels/pyramid_operator.h"
#include "kernels/simplex_operator.h"

namespace zoepcm::kernels {
namespace {

template <typename Slot>
void evenKernel(unsigned inputs, Slot* pixels, uint16_t count, const uint8_t* grid, unsigned outputs,
                uint32_t shift) {
    const LeadingRule leading = sizeof(Slot) == 1 ? compactLeading : plainLeading;
    simplexKernel(pixels, count, grid, {evenShifts(shift).data(), inputs}, kNormalBits, outputs, leading);
}

}  // namespace
}  // namespace zoepcm::kernels

using namespace zoepcm::kernels;
using zoepcm::kNormalBits;

void _1DtoNDIntrp(uint16_t* pixels, uint16_t count, uint16_t outputs, uint32_t, uint32_t shift, IntrpTable,
                  IntrpTable, IntrpTable, IntrpTable, const uint8_t* grid, const uint16_t*) {
    evenKernel(1, pixels, count, grid, outputs, shift);
}

void _1DtoNDInterpComp(uint8_t* pixels, uint16_t count, uint16_t outputs, uint32_t, uint32_t shift,
                       IntrpTable, IntrpTable, IntrpTable, IntrpTable, const uint8_t* grid, const uint16_t*) {
    evenKernel(1, pixels, count, grid, outputs, shift);
}

void tetraIntrp3xND(uint16_t* pixels, uint16_t count, uint16_t outputs, uint32_t, uint32_t shift, IntrpTable,
                    IntrpTable, IntrpTable, IntrpTable, IntrpTable, IntrpTable, const uint8_t* grid,
                    const uint16_t*) {
    evenKernel(3, pixels, count, grid, outputs, shift);
}

void tetraIntrpComp3xND(uint8_t* pixels, uint16_t count, uint16_t outputs, uint32_t, uint32_t shift,
                        IntrpTable, IntrpTable, IntrpTable, IntrpTable, IntrpTable, IntrpTable,
                        const uint8_t* grid, const uint16_t*) {
    evenKernel(3, pixels, count, grid, outputs, shift);
}

void tetraIntrp4xND(uint16_t* pixels, uint16_t count, uint16_t outputs, uint32_t, uint32_t shift, IntrpTable,
                    IntrpTable, IntrpTable, IntrpTable, IntrpTable, IntrpTable, IntrpTable,
                    const uint8_t* grid, const uint16_t*) {
    evenKernel(4, pixels, count, grid, outputs, shift);
}

void tetraIntrpComp4xND(uint8_t* pixels, uint16_t count, uint16_t outputs, uint32_t, uint32_t shift,
                        IntrpTable, IntrpTable, IntrpTable, IntrpTable, IntrpTable, IntrpTable, IntrpTable,
                        const uint8_t* grid, const uint16_t*) {
    evenKernel(4, pixels, count, grid, outputs, shift);
}

// NOLINTBEGIN(bugprone-macro-parentheses): the arguments are names and types.
#define WIDE_KERNEL(name, inputs, Slot)                                                             \
    void name(Slot* pixels, uint16_t count, uint16_t outputs, uint32_t, uint32_t shift, IntrpTable, \
              IntrpTable, IntrpTable, IntrpTable, const uint8_t* grid, const uint16_t*) {           \
        evenKernel(inputs, pixels, count, grid, outputs, shift);                                    \
    }

WIDE_KERNEL(tetraIntrp5xND, 5, uint16_t)
WIDE_KERNEL(tetraIntrp6xND, 6, uint16_t)
WIDE_KERNEL(tetraIntrp7xND, 7, uint16_t)
WIDE_KERNEL(tetraIntrp8xND, 8, uint16_t)
WIDE_KERNEL(tetraIntrp9xND, 9, uint16_t)
WIDE_KERNEL(tetraIntrp10xND, 10, uint16_t)
WIDE_KERNEL(tetraIntrp5xNDComp, 5, uint8_t)
WIDE_KERNEL(tetraIntrp6xNDComp, 6, uint8_t)
WIDE_KERNEL(tetraIntrp7xNDComp, 7, uint8_t)
WIDE_KERNEL(tetraIntrp8xNDComp, 8, uint8_t)
WIDE_KERNEL(tetraIntrp9xNDComp, 9, uint8_t)
WIDE_KERNEL(tetraIntrp10xNDComp, 10, uint8_t)

#define PER_AXIS_KERNEL(name, inputs)                                                               \
    void name(uint16_t* pixels, uint16_t count, uint16_t outputs, const uint32_t* shifts, uint32_t, \
              IntrpTable, IntrpTable, IntrpTable, const uint8_t* grid) {                            \
        simplexKernel(pixels, count, grid, {shifts, inputs}, kNormalBits, outputs, perAxisLeading); \
    }

PER_AXIS_KERNEL(tetraIntrp3xNDCrv, 3)
PER_AXIS_KERNEL(tetraIntrp4xNDCrv, 4)
PER_AXIS_KERNEL(tetraIntrp5xNDCrv, 5)
PER_AXIS_KERNEL(tetraIntrp6xNDCrv, 6)
PER_AXIS_KERNEL(tetraIntrp7xNDCrv, 7)
PER_AXIS_KERNEL(tetraIntrp8xNDCrv, 8)
PER_AXIS_KERNEL(tetraIntrp9xNDCrv, 9)
PER_AXIS_KERNEL(tetraIntrp10xNDCrv, 10)

#define PYRAMID_KERNEL(name, Slot)                                                                \
    void name(Slot* pixels, uint16_t count, const uint8_t*, const uint16_t*, const uint8_t* grid, \
              const uint8_t* centre, IntrpTable, IntrpTable, IntrpTable, IntrpTable, IntrpTable,  \
              const PyrWeightRecord*, uint32_t outputs, uint32_t, uint32_t shift, uint32_t) {     \
        pyramidKernel(pixels, count, grid, centre, outputs, kNormalBits, shift);                  \
    }

PYRAMID_KERNEL(pyrIntrp, uint16_t)
PYRAMID_KERNEL(pyrIntrp3x3, uint16_t)
PYRAMID_KERNEL(pyrIntrp3x4, uint16_t)
PYRAMID_KERNEL(pyrIntrp3xMulti, uint16_t)
PYRAMID_KERNEL(pyrIntrpComp, uint8_t)
PYRAMID_KERNEL(pyrIntrp3x3Comp, uint8_t)
PYRAMID_KERNEL(pyrIntrp3x4Comp, uint8_t)
PYRAMID_KERNEL(pyrIntrp3xMultiComp, uint8_t)

// NOLINTEND(bugprone-macro-parentheses)
