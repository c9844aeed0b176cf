// The exported inner loops for 16-bit nodes. They rebuild the grid's geometry from their arguments.
#include <zoepcm/lowlevel/interpolation_kernels.h>

#include <bit>

#include "kernels/pyramid_operator.h"
#include "kernels/simplex_operator.h"

namespace zoepcm::kernels {
namespace {

// The precision that has this many codes.
unsigned bitsOf(uint32_t codes) {
    return static_cast<unsigned>(std::countr_zero(codes));
}

void evenKernel(unsigned inputs, uint16_t* pixels, uint16_t count, const uint16_t* grid, unsigned outputs,
                uint32_t codes, uint32_t shift) {
    simplexKernel(pixels, count, grid, {evenShifts(shift).data(), inputs}, bitsOf(codes), outputs, hqLeading);
}

}  // namespace
}  // namespace zoepcm::kernels

using namespace zoepcm::kernels;

// NOLINTBEGIN(bugprone-macro-parentheses): the arguments are names.
#define KERNEL_1D(name, outputs)                                                                    \
    void name(uint16_t* pixels, uint16_t count, uint32_t gridPoints, uint32_t cell, uint32_t shift, \
              IntrpTable, IntrpTable, IntrpTable, const uint16_t* grid) {                           \
        evenKernel(1, pixels, count, grid, outputs, (gridPoints - 1) * cell, shift);                \
    }

KERNEL_1D(tetraIntrp1x1DHQ_RunTime, 1)
KERNEL_1D(tetraIntrp1x3DHQ_RunTime, 3)
KERNEL_1D(tetraIntrp1x4DHQ_RunTime, 4)

void tetraIntrp1xNDHQ_RunTime(uint16_t* pixels, uint16_t count, uint32_t gridPoints, uint32_t cell,
                              uint32_t shift, IntrpTable, IntrpTable, IntrpTable, const uint16_t* grid,
                              uint32_t outputs) {
    evenKernel(1, pixels, count, grid, outputs, (gridPoints - 1) * cell, shift);
}

#define KERNEL_3D(name, outputs)                                                                    \
    void name(uint16_t* pixels, uint16_t count, uint32_t gridPoints, uint32_t cell, uint32_t shift, \
              IntrpTable, IntrpTable, IntrpTable, IntrpTable, IntrpTable, const uint16_t* grid) {   \
        evenKernel(3, pixels, count, grid, outputs, (gridPoints - 1) * cell, shift);                \
    }

KERNEL_3D(tetraIntrp3x1DHQ_RunTime, 1)
KERNEL_3D(tetraIntrp3x3DHQ_RunTime, 3)
KERNEL_3D(tetraIntrp3x4DHQ_RunTime, 4)

void tetraIntrp3xNDHQ_RunTime(uint16_t* pixels, uint16_t count, uint32_t gridPoints, uint32_t cell,
                              uint32_t shift, IntrpTable, IntrpTable, IntrpTable, IntrpTable, IntrpTable,
                              const uint16_t* grid, uint32_t outputs) {
    evenKernel(3, pixels, count, grid, outputs, (gridPoints - 1) * cell, shift);
}

#define KERNEL_4D(name, outputs)                                                                    \
    void name(uint16_t* pixels, uint16_t count, uint32_t gridPoints, uint32_t cell, uint32_t shift, \
              IntrpTable, IntrpTable, IntrpTable, IntrpTable, IntrpTable, IntrpTable,               \
              const uint16_t* grid) {                                                               \
        evenKernel(4, pixels, count, grid, outputs, (gridPoints - 1) * cell, shift);                \
    }

KERNEL_4D(tetraIntrp4x1DHQ_RunTime, 1)
KERNEL_4D(tetraIntrp4x3DHQ_RunTime, 3)
KERNEL_4D(tetraIntrp4x4DHQ_RunTime, 4)

void tetraIntrp4xNDHQ_RunTime(uint16_t* pixels, uint16_t count, uint32_t gridPoints, uint32_t cell,
                              uint32_t shift, IntrpTable, IntrpTable, IntrpTable, IntrpTable, IntrpTable,
                              IntrpTable, const uint16_t* grid, uint32_t outputs) {
    evenKernel(4, pixels, count, grid, outputs, (gridPoints - 1) * cell, shift);
}

#define WIDE_KERNEL(name, inputs)                                                               \
    void name(uint16_t* pixels, uint16_t count, uint32_t, uint32_t, uint32_t shift, IntrpTable, \
              uint32_t codes, IntrpTable, IntrpTable, const uint16_t* grid, uint32_t outputs) { \
        evenKernel(inputs, pixels, count, grid, outputs, codes, shift);                         \
    }

WIDE_KERNEL(tetraIntrp5xNDHQ, 5)
WIDE_KERNEL(tetraIntrp6xNDHQ, 6)
WIDE_KERNEL(tetraIntrp7xNDHQ, 7)
WIDE_KERNEL(tetraIntrp8xNDHQ, 8)
WIDE_KERNEL(tetraIntrp9xNDHQ, 9)
WIDE_KERNEL(tetraIntrp10xNDHQ, 10)

#define PER_AXIS_KERNEL(name, inputs)                                                                   \
    void name(uint16_t* pixels, uint16_t count, uint32_t outputs, const uint32_t* shifts, uint32_t,     \
              IntrpTable, uint32_t codes, IntrpTable, IntrpTable, const uint16_t* grid) {               \
        simplexKernel(pixels, count, grid, {shifts, inputs}, bitsOf(codes), outputs, perAxisHqLeading); \
    }

PER_AXIS_KERNEL(tetraIntrp3xNDCrvHQ, 3)
PER_AXIS_KERNEL(tetraIntrp4xNDCrvHQ, 4)
PER_AXIS_KERNEL(tetraIntrp5xNDCrvHQ, 5)
PER_AXIS_KERNEL(tetraIntrp6xNDCrvHQ, 6)
PER_AXIS_KERNEL(tetraIntrp7xNDCrvHQ, 7)
PER_AXIS_KERNEL(tetraIntrp8xNDCrvHQ, 8)
PER_AXIS_KERNEL(tetraIntrp9xNDCrvHQ, 9)
PER_AXIS_KERNEL(tetraIntrp10xNDCrvHQ, 10)

#define PYRAMID_KERNEL(name)                                                                                \
    void name(uint16_t* pixels, uint16_t count, const uint16_t*, const uint16_t* grid,                      \
              const uint16_t* centre, IntrpTable, IntrpTable, IntrpTable, IntrpTable, IntrpTable, uint32_t, \
              uint32_t precision, uint32_t outputs, uint32_t shift, uint32_t, uint32_t, uint32_t,           \
              uint32_t) {                                                                                   \
        pyramidKernel(pixels, count, grid, centre, outputs, precision, shift);                              \
    }

PYRAMID_KERNEL(pyrIntrpHQ)
PYRAMID_KERNEL(pyrIntrp3x3DHQ)
PYRAMID_KERNEL(pyrIntrp3x4DHQ)
PYRAMID_KERNEL(pyrIntrp3xMultiHQ)

// NOLINTEND(bugprone-macro-parentheses)
