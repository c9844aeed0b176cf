// The two records in which a driver can read back the matrices in use.
#include "base/bytes.h"
#include "frontend/halftone/context.h"

// Reports a context's ordered-dither matrices to a caller in two layouts, both fed by matricesOf,
// which prepares the context and looks up four planes. HT_GetMatrix2 writes a header and one
// padded record per plane, each at its own size and in the stored threshold width. HT_GetMatrix
// writes a short header and byte thresholds, with the planes repeated to one common tile. Both
// work in two calls: a null buffer returns the length needed, and a second call with a buffer that
// large fills it and returns 0. Failure is -1 in either call.
static_assert(sizeof(HtExportHeader) == 16 && sizeof(HtExportPlane) == 28);

namespace zoepcm::halftone {
namespace {

constexpr int32_t kFailed = -1;
constexpr int32_t kWritten = 0;
constexpr uint32_t kRecordVersion = 1;
constexpr uint32_t kNoDitherTile = 16;

// Nothing for a diffusion, or when memory runs out.
std::optional<PlaneMatrices> matricesOf(HtContext* context) {
    // The screen is read only after prepare has succeeded. The matrices returned are views into
    // the context's block, not copies.
    if (!context || context->method() != Method::Ordered || !context->prepare()) return std::nullopt;
    PlaneMatrices matrices{};
    for (uint32_t plane = 0; plane < kPlanes; ++plane) {
        const std::optional<Matrix> matrix = context->screen.matrix(plane, context->cellFormat());
        if (!matrix) return std::nullopt;
        matrices[plane] = *matrix;
    }
    return matrices;
}

// A description's depth is reported only if it fits the width in which the thresholds are stored.
uint32_t depthOf(const HtContext& context) {
    if (!context.isHighPrecision()) return kByteDepth;
    const uint32_t depth = context.screen.depth;
    // Depths 9 to 16 are reported as they are; a depth of 8, say, is reported as 10.
    return depth > kByteDepth && depth <= 2 * kByteDepth ? depth : kWordDepth;
}

HtExportPlane planeHeader(const HtContext& context, const Matrix& matrix) {
    const uint32_t size = context.skipsDither() ? kNoDitherTile : matrix.size;
    const auto bytesPerCell = static_cast<uint32_t>(context.cellFormat().bytes());
    // The thresholds are padded to a multiple of four bytes: 3 x 3 cells of one byte take 12,
    // which makes a length of 40. Writing and measuring both use this length, so they cannot
    // disagree.
    return {.length = uint32_t{sizeof(HtExportPlane)} + (size * size * bytesPerCell + 3) / 4 * 4,
            .version = kRecordVersion,
            .bits = context.outputBits(),
            .depth = depthOf(context),
            .bytesPerCell = bytesPerCell,
            .width = size,
            .height = size};
}

uint8_t* writePlane(const HtContext& context, const Matrix& matrix, uint32_t rotation, uint8_t* record) {
    const HtExportPlane header = planeHeader(context, matrix);
    // Clearing the whole record first zeroes the padding, and also the thresholds when dither is
    // skipped and no matrix is copied.
    std::fill_n(record, header.length, 0);
    storeUnaligned(record, header);
    if (!context.skipsDither()) {
        // The rotation turns only this copy; the screen's own cells stay as they are.
        copyMatrix(record + sizeof header, matrix.size, matrix, context.cellFormat(), rotation);
    }
    return record + header.length;
}

constexpr uint8_t kTopThreshold = 254;
constexpr uint16_t kLegacyColorPlanes = 3;

struct LegacyHeader {
    uint16_t planes;
    uint16_t width;
    uint16_t height;
};

// The older record has room only for bytes, so a wider threshold gives its top eight bits.
uint8_t byteThreshold(const HtContext& context, const Matrix& matrix, size_t index) {
    if (!context.isHighPrecision()) return matrix.cells[index];
    // The index counts thresholds, not bytes, so it is doubled for two-byte ones.
    const uint32_t threshold = loadUnaligned<uint16_t>(matrix.cells + index * sizeof(uint16_t));
    // At depth 10 the shift is 2, so 512 gives 128 and 1023 gives 255. The cap holds values that
    // exceed the stated depth: 1024 would give 256.
    return static_cast<uint8_t>(std::min<uint32_t>(threshold >> (depthOf(context) - kByteDepth), UINT8_MAX));
}

// Repeats the matrix over tile x tile cells, and returns their end.
uint8_t* writeLegacyPlane(const HtContext& context, const Matrix& matrix, size_t tile, uint8_t* next) {
    const size_t perCell = context.cellFormat().thresholds;
    if (context.skipsDither()) return std::fill_n(next, tile * tile * perCell, 0);
    const size_t perRow = matrix.size * perCell;
    for (size_t y = 0; y < tile; ++y) {
        // Both indexes wrap at the matrix's own size, so a matrix of 4 fills a tile of 12 three
        // times each way.
        for (size_t i = 0; i < tile * perCell; ++i) {
            *next++ = byteThreshold(context, matrix, y % matrix.size * perRow + i % perRow);
        }
    }
    return next;
}

}  // namespace
}  // namespace zoepcm::halftone

using namespace zoepcm;
using namespace zoepcm::halftone;

int32_t HT_GetMatrix2(HtContext* context, void* buffer, uint32_t rotation) {
    const std::optional<PlaneMatrices> all = matricesOf(context);
    if (!all) return kFailed;
    // A null context has already failed in matricesOf, so it can be used from here on.
    const uint32_t planes = context->isColor() ? kPlanes : 1;
    const auto matrices = std::span(*all).first(planes);

    // Summed in 64 bits so that the test against INT32_MAX sees the true length.
    uint64_t length = sizeof(HtExportHeader);
    for (const Matrix& matrix : matrices) length += planeHeader(*context, matrix).length;
    if (length > INT32_MAX) return kFailed;
    if (!buffer) return static_cast<int32_t>(length);

    storeUnaligned(buffer, HtExportHeader{kRecordVersion, sizeof(HtExportHeader), planes, 1});
    uint8_t* next = static_cast<uint8_t*>(buffer) + sizeof(HtExportHeader);
    for (const Matrix& matrix : matrices) next = writePlane(*context, matrix, rotation, next);
    return kWritten;
}

int32_t HT_GetMatrix(HtContext* context, void* buffer, uint32_t mode) {
    const std::optional<PlaneMatrices> matrices = matricesOf(context);
    // The tile covers all four planes, even when only the first is written.
    const std::optional<uint32_t> tile = matrices ? commonTile(*matrices) : std::nullopt;
    if (!tile) return kFailed;
    const bool fourPlanes = mode == HT_EXPORT_FOUR_PLANES;
    const uint16_t planes = fourPlanes ? kPlanes : context->isColor() ? kLegacyColorPlanes : 1;
    const CellFormat format = {context->cellFormat().thresholds, 1};

    // Without dither the length is that of a fixed tile, whatever the header says.
    const uint32_t reportedTile = context->skipsDither() ? kNoDitherTile : *tile;
    // If the size overflows, INT32_MAX stands in for it; adding the header then pushes the length
    // over the limit tested next.
    const uint64_t length =
        sizeof(LegacyHeader) + matrixBytes(reportedTile, reportedTile, format, planes).value_or(INT32_MAX);
    if (length > INT32_MAX) return kFailed;
    if (!buffer) return static_cast<int32_t>(length);

    // The narrowing loses nothing, because commonTile gives no tile above UINT16_MAX.
    storeUnaligned(buffer, LegacyHeader{planes, static_cast<uint16_t>(*tile), static_cast<uint16_t>(*tile)});
    uint8_t* const thresholds = static_cast<uint8_t*>(buffer) + sizeof(LegacyHeader);
    uint8_t* end = thresholds;
    for (uint32_t plane = 0; plane < planes; ++plane) {
        // Outside the four-plane mode each plane written is a copy of the first plane's matrix.
        const Matrix& matrix = (*matrices)[fourPlanes ? plane : 0];
        // The smaller tile keeps the write within the reported length when dither is skipped;
        // otherwise the two are equal.
        end = writeLegacyPlane(*context, matrix, std::min(*tile, reportedTile), end);
    }
    if (!fourPlanes) {
        // This mode counts thresholds from the other end: 0 becomes 254 and 100 becomes 154.
        for (uint8_t& threshold : std::span(thresholds, end)) threshold = kTopThreshold - threshold;
    }
    return kWritten;
}
