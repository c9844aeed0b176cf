// Matrix descriptions: their six kinds are brought to one form, which is checked, copied and then installed.
#include "base/abi.h"
#include "base/bytes.h"
#include "frontend/halftone/context.h"

using zoepcm::perTarget;

// ht_SetDitherInfo turns a caller's matrix record into the context's screen in two steps:
// readDescription picks a reader by the record's first word, then install copies the matrices and
// updates the context. Until that copy is made, a Description merely points at the caller's
// thresholds, so they must stay readable during the call. The context is written in install alone
// and after the copy has succeeded, so a refused record leaves the old screen in force. The
// asserts pin the record layouts on both targets, because records are read from raw memory.
static_assert(offsetof(HtDither1, thresholds) == 24 && offsetof(HtDither2, thresholds) == perTarget(44, 48));
static_assert(offsetof(HtDither3, thresholds) == perTarget(28, 32) && offsetof(HtDither4, thresholds) == 48);
static_assert(offsetof(HtDither5, thresholds) == perTarget(36, 40) && offsetof(HtDither6, thresholds) == 96);
static_assert(sizeof(HtDither) == perTarget(112, 128));

namespace zoepcm::halftone {
namespace {

// The kinds without a depth are older than 16-bit samples.
template <typename Record>
constexpr bool kKnowsHighPrecision = requires(Record record) {
    record.depth;
};

struct Description {
    uint16_t planeFlags;
    uint32_t bits;
    uint32_t rotation;
    uint32_t depth;
    PlaneMatrices matrices = {};
    uint32_t planes = kPlanes;
    bool ownSizes = false;

    CellFormat format() const { return {thresholdsPerCell(bits), sampleBytesOf(planeFlags)}; }
};

template <typename Record>
Description readSettings(const HtContext& context, const Record& record, bool fourPlanes) {
    // Any bit count but 2 or 4 counts as 1. The depth starts as the screen's present one and is
    // replaced when the record names one of its own.
    Description description{
        .planeFlags = 0,
        .bits = record.bits == 2 || record.bits == 4 ? record.bits : 1,
        .rotation = context.params.methodFlags & HT_NO_ROTATION ? kNoRotation : record.rotation,
        .depth = context.screen.depth};
    // For a kind without a depth the plane flags stay 0 here, and install later writes them over
    // the context's flags.
    if constexpr (kKnowsHighPrecision<Record>) {
        description.planeFlags = context.params.planeFlags;
        if (record.depth != 0) description.depth = record.depth;
    }
    if (fourPlanes) description.planeFlags |= HT_PLANES_COLOR;
    return description;
}

template <typename Record>
std::optional<Description> readCommonTile(const HtContext& context, const Record& record) {
    Description description = readSettings(context, record, record.planes == kPlanes);
    const CellFormat format = description.format();
    // Thresholds are addressed as width x width cells, so a tile lower than it is wide would be
    // read past its end. A taller one passes, and its extra rows are ignored.
    if (!record.thresholds || record.planes == 0 || record.height < record.width) return std::nullopt;
    if (!matrixBytes(record.width, record.height, format, record.planes)) return std::nullopt;

    // The planes are a square apart, whatever the height says.
    const size_t planeBytes = format.bytes() * record.width * record.width;
    description.planes = std::min(record.planes, kPlanes);
    for (uint32_t plane = 0; plane < description.planes; ++plane) {
        // With one 8-bit threshold per cell and a width of 16, plane 1 starts 256 bytes after
        // plane 0. With three per cell it starts 768 bytes after.
        description.matrices[plane] = {static_cast<const uint8_t*>(record.thresholds) + plane * planeBytes,
                                       record.width};
    }
    return description;
}

template <typename Record>
Description readOwnSizes(const HtContext& context, const Record& record) {
    Description description = readSettings(context, record, true);
    description.ownSizes = true;
    for (uint32_t plane = 0; plane < kPlanes; ++plane) {
        description.matrices[plane] = {static_cast<const uint8_t*>(record.thresholds[plane]),
                                       record.planes[plane].size};
    }
    return description;
}

std::optional<Description> readDescription(const HtContext& context, const void* record) {
    // The first 32-bit word is the kind: odd kinds share one tile size, even kinds give a size per
    // plane. The record is copied out, so it need not be aligned.
    switch (loadUnaligned<uint32_t>(record)) {
    case 1: return readCommonTile(context, loadUnaligned<HtDither1>(record));
    case 2: return readOwnSizes(context, loadUnaligned<HtDither2>(record));
    case 3: return readCommonTile(context, loadUnaligned<HtDither3>(record));
    case 4: return readOwnSizes(context, loadUnaligned<HtDither4>(record));
    case 5: return readCommonTile(context, loadUnaligned<HtDither5>(record));
    case 6: return readOwnSizes(context, loadUnaligned<HtDither6>(record));
    default: return std::nullopt;
    }
}

uint16_t withOutputBits(uint16_t methodFlags, uint32_t bits) {
    // Both flags are cleared first, or going from 4 bits to 2 would leave both set. One bit is
    // shown by neither flag.
    return (methodFlags & ~(HT_2_BIT | HT_4_BIT)) | (bits == 4 ? HT_4_BIT : bits == 2 ? HT_2_BIT : 0);
}

bool install(HtContext& context, const Description& description) {
    const CellFormat format = description.format();
    ThresholdBlock block =
        packMatrices(std::span(description.matrices).first(description.planes), format, description.rotation);
    if (!block.bytes) return false;

    Screen& screen = context.screen;
    screen.block = std::move(block);
    screen.depth = description.depth;
    screen.tile = static_cast<int32_t>(description.matrices[0].size);
    if (description.ownSizes) screen.layOut(description.matrices, format.thresholds);
    context.params.planeFlags = description.planeFlags;
    // The line routine depends on these flags, so HT_SetMatrixEx has to fetch it anew after this.
    context.params.methodFlags = withOutputBits(context.params.methodFlags, description.bits);
    context.ready = true;
    return true;
}

}  // namespace
}  // namespace zoepcm::halftone

using namespace zoepcm::halftone;

int32_t ht_SetDitherInfo(HtContext* context, const void* description) {
    if (!context || !description || context->method() != Method::Ordered) return 0;
    const std::optional<Description> read = readDescription(*context, description);
    return read && install(*context, *read);
}
