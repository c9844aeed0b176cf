#include "frontend/halftone/matrices.h"

#include <zoepcm/lowlevel/frontend.h>

#include <cstring>
#include <numeric>

#include "frontend/halftone/context.h"

namespace zoepcm::halftone {
namespace {

// The index of the cell that a turn brings to row y, column x.
size_t cellBeforeTurning(size_t y, size_t x, size_t size, uint32_t rotation) {
    const size_t last = size - 1;
    switch (rotation) {
    case HT_ROTATE_90: return (last - x) * size + y;
    case HT_ROTATE_180: return (last - y) * size + (last - x);
    case HT_ROTATE_270: return x * size + (last - y);
    default: return y * size + x;
    }
}

template <typename Threshold>
Matrix matrixAt(const Threshold* cells, uint32_t size) {
    return {reinterpret_cast<const uint8_t*>(cells), size};
}

template <typename Threshold>
void turnInPlace(Threshold* block, uint32_t size, uint32_t perCell, uint32_t planes, uint32_t rotation) {
    if (!block) return;
    for (uint32_t plane = 0; plane < planes; ++plane, block += size_t{size} * size * perCell) {
        const Matrix matrix = matrixAt(block, size);
        const ThresholdBlock turned = packMatrices({&matrix, 1}, {perCell, sizeof(Threshold)}, rotation);
        if (turned.bytes) std::memcpy(block, turned.bytes.get(), turned.size);
    }
}

template <typename Threshold>
Threshold* packAtOwnSizes(HtContext* context, uint32_t rotation, uint32_t perCell,
                          const PlaneMatrices& matrices) {
    ThresholdBlock block = packMatrices(matrices, {perCell, sizeof(Threshold)}, rotation);
    if (context && block.bytes) context->screen.layOut(matrices, perCell);
    return reinterpret_cast<Threshold*>(block.bytes.release());
}

}  // namespace

std::optional<uint32_t> matrixBytes(uint64_t width, uint64_t height, CellFormat format, uint64_t planes) {
    int32_t bytes = 1;
    for (const uint64_t factor :
         {width, height, planes, uint64_t{format.thresholds} * format.thresholdBytes}) {
        if (__builtin_mul_overflow(bytes, factor, &bytes)) return std::nullopt;
    }
    return bytes;
}

std::optional<uint32_t> commonTile(const PlaneMatrices& matrices) {
    uint64_t tile = 1;
    for (const Matrix& matrix : matrices) {
        tile = std::lcm(tile, uint64_t{matrix.size});
        if (tile > UINT16_MAX) return std::nullopt;
    }
    return static_cast<uint32_t>(tile);
}

uint8_t* copyMatrix(uint8_t* destination, uint32_t tile, Matrix source, CellFormat format,
                    uint32_t rotation) {
    for (uint32_t y = 0; y < tile; ++y) {
        for (uint32_t x = 0; x < tile; ++x) {
            const size_t cell = cellBeforeTurning(y % source.size, x % source.size, source.size, rotation);
            destination = std::copy_n(source.cells + cell * format.bytes(), format.bytes(), destination);
        }
    }
    return destination;
}

ThresholdBlock packMatrices(std::span<const Matrix> matrices, CellFormat format, uint32_t rotation,
                            std::optional<uint32_t> tile) {
    uint64_t total = 0;
    for (const Matrix& matrix : matrices) {
        const uint32_t size = tile.value_or(matrix.size);
        const uint32_t bytes = matrixBytes(size, size, format).value_or(0);
        if (!matrix.cells || bytes == 0) return {};
        total += bytes;
    }
    HeapOwned<uint8_t[]> bytes = heapArray<uint8_t>(total);
    if (!bytes) return {};
    uint8_t* next = bytes.get();
    for (const Matrix& matrix : matrices)
        next = copyMatrix(next, tile.value_or(matrix.size), matrix, format, rotation);
    return {std::move(bytes), static_cast<uint32_t>(total)};
}

void Screen::layOut(const PlaneMatrices& matrices, uint32_t perCell) {
    tile = kOwnSizes;
    uint32_t offset = 0;
    for (uint32_t plane = 0; plane < kPlanes; ++plane) {
        const uint32_t size = matrices[plane].size;
        planes[plane] = {size, size, offset};
        offset += size * size * perCell;
    }
}

std::optional<Matrix> Screen::matrix(uint32_t plane, CellFormat format) const {
    for (const uint32_t candidate : {plane, 0U}) {
        const uint32_t size = tile == kOwnSizes ? planes[candidate].width : tile;
        const uint64_t bytes = matrixBytes(size, size, format).value_or(0);
        const uint64_t start = tile == kOwnSizes ? uint64_t{planes[candidate].offset} * format.thresholdBytes
                                                 : candidate * bytes;
        if (bytes != 0 && start + bytes <= block.size) return Matrix{block.bytes.get() + start, size};
    }
    return std::nullopt;
}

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
    ThresholdBlock block = packMatrices(matrices, {perCell, 1}, rotation, tile);
    if (context && block.bytes) context->screen.tile = static_cast<int32_t>(*tile);
    return block.bytes.release();
}

uint8_t* ht_GetDither(UserWord, const uint8_t* source, uint32_t count) {
    return source ? heapCopy(source, count).release() : nullptr;
}

uint16_t* ht_GetDitherHQ(UserWord, const uint16_t* source, uint32_t count) {
    return source ? heapCopy(source, count).release() : nullptr;
}

void ht_fmemcpy(uint8_t* destination, const uint8_t* source, uint32_t count) {
    std::copy_n(source, count, destination);
}

void ht_fmemcpyHQ(uint16_t* destination, const uint16_t* source, uint32_t count) {
    std::copy_n(source, count, destination);
}

void ht_fmemcpyHQ2(uint16_t* destination, const uint16_t* source, uint32_t count) {
    std::transform(source, source + count, destination, CMDF_REVWORDDATA);
}

uint32_t ht_GCD(uint32_t a, uint32_t b) {
    return std::gcd(a, b);
}
