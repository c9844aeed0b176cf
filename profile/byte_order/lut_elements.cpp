// Byte order of lutAtoB and lutBtoA tags.
//
// Their five elements lie wherever five offsets say. Writers share curves between elements, and some real
// profiles let a matrix run into the curves. So the tag is converted front to back, one curve, matrix or grid
// at a time, and each of these ends where the next begins.
#include <zoepcm/lowlevel/byte_order.h>

#include <array>

#include "engine/core/checked_size.h"
#include "profile/byte_order/convert.h"
#include "profile/layout.h"

namespace zoepcm {
namespace {

using namespace layout::modular;

constexpr unsigned kMaxGridAxes = 16;

// Answers the distance to the next curve, or 0 when there is no curve here.
uint64_t convertCurve(Converter curve) {
    using namespace layout::curve;
    const bool isTable = isTypeInEitherOrder(curve.peek32(0), IC_TYPE_CURVE);
    if (!isTable && !isTypeInEitherOrder(curve.peek32(0), IC_TYPE_PARAMETRIC_CURVE)) return 0;
    curve.convert32(0);
    if (curve.size() < kEntries) return kEntries;

    if (isTable) {
        const uint64_t entries = curve.convert32(kCount);
        curve.convert16s(kEntries, entries);
        return layout::padded(kEntries + entries * sizeof(uint16_t));
    }
    const uint16_t function = curve.convert16(kCount);
    const unsigned parameters = function < kNumbersByFunction.size() ? kNumbersByFunction[function] : 0;
    curve.convert32s(kEntries, parameters);
    return kEntries + parameters * sizeof(uint32_t);
}

void convertGrid(Converter grid, unsigned inputs, unsigned outputs) {
    if (grid.bytes().u8(kGridPrecision) != sizeof(uint16_t)) return;
    uint64_t entries = outputs;
    for (const uint8_t points : grid.bytes().from(0, std::min(inputs, kMaxGridAxes))) {
        entries = checkedProduct(entries, points);
    }
    grid.convert16s(kGridHeadSize, entries);
}

// An element, or what is still to be converted of a set of curves.
struct Pending {
    Element kind;
    unsigned pieces;
    uint64_t offset = 0;
};

// The B, M and A curves, the matrix and the grid, in that order.
using Elements = std::array<Pending, kElementCount>;

// The least offset from `first` on at which a piece begins, or the end of the tag.
uint64_t nextPiece(const Elements& elements, uint64_t first, uint64_t tagSize) {
    uint64_t next = tagSize;
    for (const Pending& element : elements) {
        if (element.pieces > 0 && element.offset >= first) next = std::min(next, element.offset);
    }
    return next;
}

// Converts the piece at `offset` once, and steps over it in every element that begins there. When several do,
// a curve's signature settles what the piece is. A set of curves ends where there is no curve.
void convertPiece(Converter tag, Elements& elements, uint64_t offset) {
    const Converter piece = tag.part(offset, nextPiece(elements, offset + 1, tag.size()) - offset);
    const auto beginsHere = [&](const Pending& element) {
        return element.pieces > 0 && element.offset == offset;
    };
    const auto& [bCurves, mCurves, aCurves, matrix, grid] = elements;

    const bool mayBeCurve = beginsHere(bCurves) || beginsHere(mCurves) || beginsHere(aCurves);
    const uint64_t curveSize = mayBeCurve ? convertCurve(piece) : 0;
    if (curveSize == 0 && beginsHere(matrix)) {
        piece.convert32s(0, kMatrixWords);
    } else if (curveSize == 0 && beginsHere(grid)) {
        convertGrid(piece, tag.bytes().u8(layout::lut::kInputs), tag.bytes().u8(layout::lut::kOutputs));
    }

    for (Pending& element : elements) {
        if (!beginsHere(element)) continue;
        element.pieces = curveSize == 0 ? 0 : element.pieces - 1;
        element.offset += curveSize;
    }
}

void convertElements(Converter tag, unsigned aChannels, unsigned bChannels) {
    Elements elements = {
        {{kBCurves, bChannels}, {kMCurves, bChannels}, {kACurves, aChannels}, {kMatrix, 1}, {kGrid, 1}}};
    for (Pending& element : elements) {
        element.offset = tag.convert32(kOffsets + element.kind * sizeof(uint32_t));
    }

    for (uint64_t offset = nextPiece(elements, kHeadSize, tag.size()); offset < tag.size();
         offset = nextPiece(elements, offset + 1, tag.size())) {
        convertPiece(tag, elements, offset);
    }
}

}  // namespace

void convertLutAToB(Converter tag) {
    convertElements(tag, tag.bytes().u8(layout::lut::kInputs), tag.bytes().u8(layout::lut::kOutputs));
}

void convertLutBToA(Converter tag) {
    convertElements(tag, tag.bytes().u8(layout::lut::kOutputs), tag.bytes().u8(layout::lut::kInputs));
}

}  // namespace zoepcm

using namespace zoepcm;

void SwapCurveType(EngineContext*, void* curves, uint8_t count, int32_t inward, uint32_t size) {
    Converter rest(curves, size, inward != 0);
    for (; count > 0; --count) rest = rest.part(convertCurve(rest));
}
