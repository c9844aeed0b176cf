// The line routines of ordered dither, and of no dither at all.
#include "frontend/halftone/dither.h"

#include "base/processor.h"
#include "frontend/halftone/context.h"

namespace zoepcm::halftone {
namespace {

// These routines turn one line of samples into packed output pixels. The exported functions fix
// the bits per pixel and the sample width as template arguments and hand over to ditherLine or
// undithered. ditherLine finds the matrix row for the line, describes the work in a DitherRun and
// passes it to the plain or the vector loop, while undithered reads the output bits from the
// context and goes to solidLine. The context is read and not changed, so its geometry and matrix
// have to be set up beforehand; when a check fails, the line is left unwritten.
template <uint32_t Bits, typename Sample>
void ditherLine(const HtContext& context, const void* source, uint8_t* destination, uint32_t plane,
                int32_t line) {
    constexpr uint32_t kPerByte = 8 / Bits;
    constexpr CellFormat kFormat = {thresholdsPerCell(Bits), sizeof(Sample)};
    const Geometry& geometry = context.geometry;
    if (!source || !destination || geometry.count == 0 || !context.accepts(plane, line)) return;
    // The matrix is asked for in the format that this routine was compiled for, as the loops step
    // through its cells by that size. Without one, nothing is written.
    const std::optional<Matrix> matrix = context.screen.matrix(plane, kFormat);
    if (!matrix) return;

    const DitherRun run{.source = static_cast<const uint8_t*>(source),
                        .step = context.sourceStep(),
                        .row = matrix->cells + line % matrix->size * matrix->size * kFormat.bytes(),
                        .width = matrix->size,
                        .column = geometry.xOrigin % matrix->size,
                        .count = geometry.count,
                        .destination = std::fill_n(destination, geometry.leftPad / kPerByte, 0),
                        .skip = geometry.leftPad % kPerByte};
    // The vector loop knows 8-bit samples only, so 16-bit lines take the plain one on any
    // processor.
    if (sizeof(Sample) == 1 && hasAvx2()) return ditherAvx2<Bits>(run);
    dither<Bits, Sample>(run);
}

template <uint32_t Bits, typename Sample>
void solidLine(const HtContext& context, const uint8_t* source, uint8_t* destination) {
    constexpr uint32_t kPerByte = 8 / Bits;
    const Geometry& geometry = context.geometry;
    // The sum is made in 64 bits, since three 32-bit numbers may overflow 32.
    const uint64_t pixels = uint64_t{geometry.leftPad} + geometry.count + geometry.rightPad;
    // Taken before destination moves, because it counts from the start of the line. With 1 bit,
    // pads of 11 and 5 around 100 pixels make 116 pixels, so 15 bytes.
    uint8_t* const end = destination + (pixels + kPerByte - 1) / kPerByte;

    const auto nextLevel = [source, stride = context.sourceStep() * sizeof(Sample),
                            pixel = size_t{0}]() mutable {
        // Any sample but 0 gets the highest level: 1, 3 or 15 for 1, 2 or 4 bits.
        return loadUnaligned<Sample>(source + pixel++ * stride) != 0 ? thresholdsPerCell(Bits) : 0;
    };
    destination = std::fill_n(destination, geometry.leftPad / kPerByte, 0);
    destination = packLevels<Bits>(destination, geometry.leftPad % kPerByte, geometry.count, nextLevel);
    // Clears the right pad's remaining bytes, which ditherLine leaves to others.
    std::fill(destination, end, 0);
}

template <typename Sample>
void undithered(const HtContext& context, const void* source, uint8_t* destination, uint32_t plane,
                int32_t line) {
    if (!source || !destination || context.geometry.count == 0 || !context.accepts(plane, line)) return;
    const auto* samples = static_cast<const uint8_t*>(source);
    switch (context.outputBits()) {
    case 4: return solidLine<4, Sample>(context, samples, destination);
    case 2: return solidLine<2, Sample>(context, samples, destination);
    default: return solidLine<1, Sample>(context, samples, destination);
    }
}

}  // namespace
}  // namespace zoepcm::halftone

using namespace zoepcm::halftone;

void ht1R_1bitEx(HtContext* context, const void* source, uint8_t* destination, uint32_t plane, int32_t line) {
    ditherLine<1, uint8_t>(*context, source, destination, plane, line);
}

// The size in the name selects nothing: the width comes from the installed matrix, as in
// ht1R_1bitEx.
void ht1R_1bit_8x8(HtContext* context, const void* source, uint8_t* destination, uint32_t plane,
                   int32_t line) {
    ditherLine<1, uint8_t>(*context, source, destination, plane, line);
}

void ht1R_1bit_16x16(HtContext* context, const void* source, uint8_t* destination, uint32_t plane,
                     int32_t line) {
    ditherLine<1, uint8_t>(*context, source, destination, plane, line);
}

void ht1R_2bitEx(HtContext* context, const void* source, uint8_t* destination, uint32_t plane, int32_t line) {
    ditherLine<2, uint8_t>(*context, source, destination, plane, line);
}

void ht1R_2bit_16x16(HtContext* context, const void* source, uint8_t* destination, uint32_t plane,
                     int32_t line) {
    ditherLine<2, uint8_t>(*context, source, destination, plane, line);
}

void ht1R_4bitEx(HtContext* context, const void* source, uint8_t* destination, uint32_t plane, int32_t line) {
    ditherLine<4, uint8_t>(*context, source, destination, plane, line);
}

void ht1R_NoDither(HtContext* context, const void* source, uint8_t* destination, uint32_t plane,
                   int32_t line) {
    undithered<uint8_t>(*context, source, destination, plane, line);
}

void ht1R_1bitExHQ(HtContext* context, const void* source, uint8_t* destination, uint32_t plane,
                   int32_t line) {
    ditherLine<1, uint16_t>(*context, source, destination, plane, line);
}

void ht1R_2bitExHQ(HtContext* context, const void* source, uint8_t* destination, uint32_t plane,
                   int32_t line) {
    ditherLine<2, uint16_t>(*context, source, destination, plane, line);
}

void ht1R_4bitExHQ(HtContext* context, const void* source, uint8_t* destination, uint32_t plane,
                   int32_t line) {
    ditherLine<4, uint16_t>(*context, source, destination, plane, line);
}

void ht1R_NoDitherHQ(HtContext* context, const void* source, uint8_t* destination, uint32_t plane,
                     int32_t line) {
    undithered<uint16_t>(*context, source, destination, plane, line);
}
