// Sizing, turning and packing threshold matrices, and finding a plane's matrix in its block.
#include "frontend/halftone/matrices.h"

#include <numeric>

namespace zoepcm::halftone {
namespace {

// The index of the cell that a turn brings to row y, column x.
size_t cellBeforeTurning(size_t y, size_t x, size_t size, uint32_t rotation) {
    // A 90 degree turn goes clockwise: the 2 x 2 cells 0 1 / 2 3 become 2 0 / 3 1, because row 0,
    // column 0 takes cell (1 - 0) * 2 + 0 = 2. A 270 degree turn gives 1 3 / 0 2. An unknown
    // rotation value leaves the cells in place.
    const size_t last = size - 1;
    switch (rotation) {
    case HT_ROTATE_90: return (last - x) * size + y;
    case HT_ROTATE_180: return (last - y) * size + (last - x);
    case HT_ROTATE_270: return x * size + (last - y);
    default: return y * size + x;
    }
}

}  // namespace

std::optional<uint32_t> matrixBytes(uint64_t width, uint64_t height, CellFormat format, uint64_t planes) {
    // The product is kept in a signed 32-bit value, so the limit is INT32_MAX although the result
    // is unsigned. A zero factor gives 0 rather than nothing, so callers have to treat both as
    // unusable.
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
        // Sizes 4, 6, 8 and 8 take the tile through 4, 12, 24 and 24. A size of 0 makes it 0, for
        // which packMatrices gives no block.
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
            // A cell's thresholds move together and keep their order; only whole cells change
            // place.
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
    for (const Matrix& matrix : matrices) {
        next = copyMatrix(next, tile.value_or(matrix.size), matrix, format, rotation);
    }
    return {std::move(bytes), static_cast<uint32_t>(total)};
}

void Screen::layOut(const PlaneMatrices& matrices, uint32_t perCell) {
    tile = kOwnSizes;
    uint32_t offset = 0;
    for (uint32_t plane = 0; plane < kPlanes; ++plane) {
        const uint32_t size = matrices[plane].size;
        planes[plane] = {size, size, offset};
        // With three thresholds per cell, sizes 4 and 6 put the second plane at 48 and the third
        // at 48 + 108 = 156. The planes must follow each other as in packMatrices.
        offset += size * size * perCell;
    }
}

std::optional<Matrix> Screen::matrix(uint32_t plane, CellFormat format) const {
    for (const uint32_t candidate : {plane, 0U}) {
        // A tile of 0 makes bytes 0, so both candidates fail.
        const uint32_t size = tile == kOwnSizes ? planes[candidate].width : tile;
        const uint64_t bytes = matrixBytes(size, size, format).value_or(0);
        const uint64_t start = tile == kOwnSizes ? uint64_t{planes[candidate].offset} * format.thresholdBytes
                                                 : candidate * bytes;
        // The result points into the block and is valid only while the block lives.
        if (bytes != 0 && start + bytes <= block.size) return Matrix{block.bytes.get() + start, size};
    }
    return std::nullopt;
}

}  // namespace zoepcm::halftone
