// The two records in which a driver can read back the matrices in use.
#include "base/bytes.h"
#include "frontend/halftone/context.h"

static_assert(sizeof(HtExportHeader) == 16 && sizeof(HtExportPlane) == 28);

namespace zoepcm::halftone {
namespace {

constexpr int32_t kFailed = -1;
constexpr int32_t kWritten = 0;
constexpr uint32_t kRecordVersion = 1;
constexpr uint32_t kNoDitherTile = 16;
constexpr uint8_t kTopThreshold = 254;

// Nothing for a diffusion, or when memory runs out.
std::optional<PlaneMatrices> matricesOf(HtContext* context) {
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
    return depth > kByteDepth && depth <= 2 * kByteDepth ? depth : kWordDepth;
}

HtExportPlane planeHeader(const HtContext& context, const Matrix& matrix) {
    const uint32_t size = context.skipsDither() ? kNoDitherTile : matrix.size;
    const auto bytesPerCell = static_cast<uint32_t>(context.cellFormat().bytes());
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
    std::fill_n(record, header.length, 0);
    storeUnaligned(record, header);
    if (!context.skipsDither())
        copyMatrix(record + sizeof header, matrix.size, matrix, context.cellFormat(), rotation);
    return record + header.length;
}

struct LegacyHeader {
    uint16_t planes;
    uint16_t width;
    uint16_t height;
};

// The older record has room only for bytes, so a wider threshold gives its top eight bits.
uint8_t legacyThreshold(const HtContext& context, const Matrix& matrix, uint32_t tile, size_t index) {
    if (context.skipsDither()) return 0;
    const uint32_t perCell = context.cellFormat().thresholds;
    const size_t cell = index / perCell;
    const size_t stored =
        (cell / tile % matrix.size * matrix.size + cell % matrix.size) * perCell + index % perCell;
    if (!context.isHighPrecision()) return matrix.cells[stored];
    const uint32_t top =
        loadUnaligned<uint16_t>(matrix.cells + 2 * stored) >> (depthOf(context) - kByteDepth);
    return static_cast<uint8_t>(std::min<uint32_t>(top, UINT8_MAX));
}

}  // namespace
}  // namespace zoepcm::halftone

using namespace zoepcm;
using namespace zoepcm::halftone;

int32_t HT_GetMatrix2(HtContext* context, void* buffer, uint32_t rotation) {
    const std::optional<PlaneMatrices> all = matricesOf(context);
    if (!all) return kFailed;
    const uint32_t planes = context->isColor() ? kPlanes : 1;
    const auto matrices = std::span(*all).first(planes);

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
    const std::optional<uint32_t> tile = matrices ? commonTile(*matrices) : std::nullopt;
    if (!tile) return kFailed;
    const bool fourPlanes = mode == HT_EXPORT_FOUR_PLANES;
    const uint16_t planes = fourPlanes ? kPlanes : context->isColor() ? 3 : 1;
    const CellFormat format = {context->cellFormat().thresholds, 1};

    // Without dither the length is that of a fixed tile, whatever the header says.
    const uint32_t reportedTile = context->skipsDither() ? kNoDitherTile : *tile;
    const uint64_t length =
        sizeof(LegacyHeader) + matrixBytes(reportedTile, reportedTile, format, planes).value_or(INT32_MAX);
    if (length > INT32_MAX) return kFailed;
    if (!buffer) return static_cast<int32_t>(length);

    storeUnaligned(buffer, LegacyHeader{planes, static_cast<uint16_t>(*tile), static_cast<uint16_t>(*tile)});
    uint8_t* next = static_cast<uint8_t*>(buffer) + sizeof(LegacyHeader);
    const size_t writtenTile = std::min(*tile, reportedTile);
    for (uint32_t plane = 0; plane < planes; ++plane) {
        for (size_t index = 0; index < writtenTile * writtenTile * format.thresholds; ++index) {
            const uint8_t threshold =
                legacyThreshold(*context, (*matrices)[fourPlanes ? plane : 0], *tile, index);
            *next++ = fourPlanes ? threshold : kTopThreshold - threshold;
        }
    }
    return kWritten;
}
