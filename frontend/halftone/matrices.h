// Threshold matrices: the block in which a context keeps them, and the one copy that turns and repeats them.
#pragma once

#include <zoepcm/halftone.h>

#include <array>
#include <optional>
#include <span>

#include "frontend/common/heap.h"

namespace zoepcm::halftone {

inline constexpr uint32_t kPlanes = 4;
inline constexpr uint32_t kNoRotation = 0;

// The bits that count in a threshold of one byte, and by default in one of two.
inline constexpr uint32_t kByteDepth = 8;
inline constexpr uint32_t kWordDepth = 10;

constexpr uint32_t thresholdsPerCell(uint32_t bits) {
    return (1U << bits) - 1;
}

// A threshold is as wide as the samples that are compared with it.
constexpr uint32_t sampleBytesOf(uint16_t planeFlags) {
    return planeFlags & HT_PLANES_HQ ? sizeof(uint16_t) : sizeof(uint8_t);
}

struct CellFormat {
    uint32_t thresholds;
    uint32_t thresholdBytes;

    size_t bytes() const { return size_t{thresholds} * thresholdBytes; }
};

// size x size cells, row by row.
struct Matrix {
    const uint8_t* cells;
    uint32_t size;
};

using PlaneMatrices = std::array<Matrix, kPlanes>;

// The bytes of so many matrices; nothing if that is more than a block can hold.
std::optional<uint32_t> matrixBytes(uint64_t width, uint64_t height, CellFormat format, uint64_t planes = 1);

// The smallest tile that all four fill evenly; nothing if it is absurdly large.
std::optional<uint32_t> commonTile(const PlaneMatrices& matrices);

// Fills tile x tile cells with repeats of the turned source, and returns their end.
uint8_t* copyMatrix(uint8_t* destination, uint32_t tile, Matrix source, CellFormat format, uint32_t rotation);

struct ThresholdBlock {
    HeapOwned<uint8_t[]> bytes;
    uint32_t size = 0;
};

// The matrices, turned, one after another: each at its own size, or repeated to fill `tile`. No block for a
// missing or empty matrix, or when memory runs out.
ThresholdBlock packMatrices(std::span<const Matrix> matrices, CellFormat format, uint32_t rotation,
                            std::optional<uint32_t> tile = {});

// Where a plane's matrix lies in a block; the offset counts thresholds.
struct PlaneLayout {
    uint32_t width;
    uint32_t height;
    uint32_t offset;
};

// A context's matrices.
struct Screen {
    static constexpr int32_t kOwnSizes = -1;

    int32_t tile = 0;  // the size of every plane's matrix, or kOwnSizes; 0 before there are any
    std::array<PlaneLayout, kPlanes> planes{};  // with kOwnSizes
    uint32_t depth = 0;
    ThresholdBlock block;

    // Notes the layout that packMatrices gives matrices of their own sizes.
    void layOut(const PlaneMatrices& matrices, uint32_t perCell);

    // A plane that the block does not hold uses the first one's matrix. Nothing if it does not hold that.
    std::optional<Matrix> matrix(uint32_t plane, CellFormat format) const;
};

// Gives the screen a copy of the default matrices. False when memory runs out.
bool loadBuiltInMatrices(Screen& screen, uint32_t bits, uint16_t planeFlags);

}  // namespace zoepcm::halftone
