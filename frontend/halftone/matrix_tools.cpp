// The exported tools for turning, repeating and copying a caller's matrices.
#include <zoepcm/lowlevel/frontend.h>

#include <cstring>
#include <numeric>

#include "frontend/halftone/context.h"

namespace zoepcm::halftone {
namespace {

// Wraps the shared matrix packing for callers that hold plain threshold arrays, in a byte and a
// two-byte variant. matrixAt views either type as bytes, and packMatrices does the turning and
// repeating. The packing functions return heap memory that passes to the caller, and note in an
// optional context only how that memory is laid out. The remaining functions copy arrays or do
// arithmetic and leave the contexts alone.
template <typename Threshold>
Matrix matrixAt(const Threshold* cells, uint32_t size) {
    return {reinterpret_cast<const uint8_t*>(cells), size};
}

template <typename Threshold>
void turnInPlace(Threshold* block, uint32_t size, uint32_t perCell, uint32_t planes, uint32_t rotation) {
    if (!block) return;
    // The step counts thresholds, so it is right for both widths.
    for (uint32_t plane = 0; plane < planes; ++plane, block += size_t{size} * size * perCell) {
        const Matrix matrix = matrixAt(block, size);
        // Turning reads cells in a different order from that in which it writes them, so it needs
        // a second block. If that block cannot be made, this plane stays unturned while the loop
        // goes on with the others.
        const ThresholdBlock turned = packMatrices({&matrix, 1}, {perCell, sizeof(Threshold)}, rotation);
        if (turned.bytes) std::memcpy(block, turned.bytes.get(), turned.size);
    }
}

template <typename Threshold>
Threshold* packAtOwnSizes(HtContext* context, uint32_t rotation, uint32_t perCell,
                          const PlaneMatrices& matrices) {
    ThresholdBlock block = packMatrices(matrices, {perCell, sizeof(Threshold)}, rotation);
    // The layout changes only once packing has succeeded, so a failure leaves the context's old
    // one in force. The block itself is not stored in the context.
    if (context && block.bytes) context->screen.layOut(matrices, perCell);
    // Ownership goes to the caller; the result is null when no block was made.
    return reinterpret_cast<Threshold*>(block.bytes.release());
}

}  // namespace
}  // namespace zoepcm::halftone

using namespace zoepcm;
using namespace zoepcm::halftone;

void ht_RotateDither2(uint8_t* block, uint32_t size, uint32_t perCell, uint32_t planes, uint32_t rotation) {
    turnInPlace(block, size, perCell, planes, rotation);
}

void ht_RotateDither2HQ(uint16_t* block, uint32_t size, uint32_t perCell, uint32_t planes,
                        uint32_t rotation) {
    turnInPlace(block, size, perCell, planes, rotation);
}

uint8_t* ht_NoExpandWithRotate(HtContext* context, uint32_t rotation, uint32_t perCell, const uint8_t* m0,
                               uint32_t s0, const uint8_t* m1, uint32_t s1, const uint8_t* m2, uint32_t s2,
                               const uint8_t* m3, uint32_t s3) {
    return packAtOwnSizes<uint8_t>(context, rotation, perCell, {{{m0, s0}, {m1, s1}, {m2, s2}, {m3, s3}}});
}

uint16_t* ht_NoExpandWithRotateHQ(HtContext* context, uint32_t rotation, uint32_t perCell, const uint16_t* m0,
                                  uint32_t s0, const uint16_t* m1, uint32_t s1, const uint16_t* m2,
                                  uint32_t s2, const uint16_t* m3, uint32_t s3) {
    return packAtOwnSizes<uint16_t>(context, rotation, perCell,
                                    {matrixAt(m0, s0), matrixAt(m1, s1), matrixAt(m2, s2), matrixAt(m3, s3)});
}

uint8_t* ht_expandWithRotate2(HtContext* context, uint32_t rotation, uint32_t perCell, const uint8_t* m0,
                              uint32_t s0, const uint8_t* m1, uint32_t s1, const uint8_t* m2, uint32_t s2,
                              const uint8_t* m3, uint32_t s3) {
    const PlaneMatrices matrices = {{{m0, s0}, {m1, s1}, {m2, s2}, {m3, s3}}};
    const std::optional<uint32_t> tile = commonTile(matrices);
    if (!tile) return nullptr;
    // Each plane fills tile x tile cells, so Screen::matrix can find one by multiplying its number
    // by a single size. Sizes 4, 6, 8 and 8 with one threshold per cell give four planes of 24 *
    // 24 = 576 bytes.
    ThresholdBlock block = packMatrices(matrices, {perCell, 1}, rotation, tile);
    // Set only when there is a block, so that the tile never describes a failed packing.
    if (context && block.bytes) context->screen.tile = static_cast<int32_t>(*tile);
    return block.bytes.release();
}

uint8_t* ht_GetDither(UserWord, const uint8_t* source, uint32_t count) {
    // The copy belongs to the caller.
    return source ? heapCopy(source, count).release() : nullptr;
}

uint16_t* ht_GetDitherHQ(UserWord, const uint16_t* source, uint32_t count) {
    // The count is in two-byte thresholds, not bytes.
    return source ? heapCopy(source, count).release() : nullptr;
}

void ht_fmemcpy(uint8_t* destination, const uint8_t* source, uint32_t count) {
    // The destination must not start inside the source range.
    std::copy_n(source, count, destination);
}

void ht_fmemcpyHQ(uint16_t* destination, const uint16_t* source, uint32_t count) {
    std::copy_n(source, count, destination);
}

void ht_fmemcpyHQ2(uint16_t* destination, const uint16_t* source, uint32_t count) {
    // Each word goes through CMDF_REVWORDDATA on its way. Source and destination may be the same
    // array.
    std::transform(source, source + count, destination, CMDF_REVWORDDATA);
}

uint32_t ht_GCD(uint32_t a, uint32_t b) {
    // If one argument is 0 the result is the other; 12 and 18 give 6.
    return std::gcd(a, b);
}
