// The writers of matrix, curve and gray entries.
#include "postscript/procedures.h"

#include <zoepcm/lowlevel/postscript_generators.h>

#include "engine/core/pixel.h"
#include "postscript/parametric_curve.h"
#include "postscript/sampled_curve.h"
#include "postscript/stages.h"

namespace zoepcm::postscript {
namespace {

constexpr unsigned kComponents = 3;

// Only a colour space has a form for one channel; a dictionary repeats the curve.
bool takesOneCurve(Direction direction, unsigned channels) {
    // A one-channel colour space is of the family /CIEBasedA, whose key is /DecodeA and takes a
    // bare procedure instead of an array of three.
    return direction == Direction::ColorSpace && channels == 1;
}

Text& openCurves(Text& text, Direction direction) {
    return text.key(direction == Direction::ColorSpace ? "/DecodeABC" : "/EncodeABC") << "[ ";
}

// `Entry` is a gamma or a matrix entry. A curve type that lacks the bits of `typeMark` counts as unknown.
template <typename Entry>
EngineError writeParametricCurves(Text& text, const Entry& entry, unsigned channels, uint16_t typeMark,
                                  Direction direction) {
    const auto writeCurve = [&](unsigned c) {
        // The exclusive or removes the mark where it is present and sets it where it is missing. A
        // type without the expected mark therefore ends above the known range, and
        // writeParametricCurve refuses it.
        const unsigned type = entry.curveType[c] ^ typeMark;
        return writeParametricCurve(text, {type, entry.gamma[c], entry.curveParams[c]}, direction);
    };
    if (takesOneCurve(direction, channels)) {
        text.key("/DecodeA");
        TRY(writeCurve(0));
    } else {
        openCurves(text, direction);
        // Slots 0 to 2 are read whatever `channels` says, so a one-channel entry bound for a
        // dictionary needs all three filled. A curve that is refused ends the loop with the array
        // still open in `text`, so the text is of use only after MOX_OK.
        for (unsigned c = 0; c < kComponents; ++c) TRY(writeCurve(c));
        text << "] ";
    }
    text << "def \r";
    return MOX_OK;
}

EngineError writeTableCurves(Text& text, const uint16_t* tables, unsigned bits, unsigned channels,
                             Direction direction) {
    // Also keeps the shift that finds the second and third table within a sensible range.
    if (bits < kNormalBits || bits > kWordBits) return MOX_ERR_CONFIGURATION;
    if (takesOneCurve(direction, channels)) {
        writeTableCurve(text.key("/DecodeA"), tables);
    } else {
        openCurves(text, direction);
        // Counted in 16-bit samples. With three channels and 8 bits the tables start at 0, 256 and
        // 512. With one channel the distance is 0, so the loop writes the same table three times.
        const size_t apart = channels == 1 ? 0 : size_t{1} << bits;
        for (unsigned c = 0; c < (channels == 1 ? kComponents : channels); ++c)
            writeTableCurve(text, tables + c * apart) << "\r";
        text << "] ";
    }
    text << "def \r";
    return MOX_OK;
}

// An exponent of -1 stands for none.
bool hasParametricCurves(const MatrixEntry& entry) {
    // Only the first channel decides for all three. The margin absorbs rounding: -1.0005 still
    // means no curve, while 2.2 means there is one.
    return !(entry.gamma[0] >= -1.001 && entry.gamma[0] <= -0.999);
}

// Curves come first, as parameters or as a table, then the matrix and the LMN range. An entry
// without curves gives the matrix and the range alone.
EngineError writeMatrix(Text& text, const MatrixEntry* entry, Direction direction) {
    if (!entry) return MOX_ERR_MISSING_ARGUMENT;
    if (hasParametricCurves(*entry)) TRY(writeParametricCurves(text, *entry, kComponents, 0, direction));
    if (entry->curveTable)
        TRY(writeTableCurves(text, entry->curveTable, entry->inBits, kComponents, direction));

    // PostScript lists a matrix column by column.
    text.key("/MatrixABC") << "[ ";
    // The entry stores its matrix row by row, so the elements go out in the order 0, 3, 6, 1, 4,
    // 7, 2, 5, 8.
    for (unsigned column = 0; column < kComponents; ++column) {
        for (unsigned row = 0; row < kComponents; ++row)
            text << Decimal{entry->matrix[row * kComponents + column]} << " ";
    }
    text << "] def \r";
    writeRangeLmn(text);
    return MOX_OK;
}

EngineError writeGamma(Text& text, const GammaParams* entry, Direction direction) {
    if (!entry) return MOX_ERR_MISSING_ARGUMENT;
    // In a gamma entry for a dictionary, each curve type must carry the inverse mark. Matrix
    // entries pass 0 instead, so their types are taken as they stand in both directions.
    const uint16_t typeMark = direction == Direction::Rendering ? MOX_CURVE_INVERSE : 0;
    return writeParametricCurves(text, *entry, entry->channels, typeMark, direction);
}

EngineError writeCurves(Text& text, const CurveEntry* entry, Direction direction) {
    // A missing entry and an entry without its table give the same layout error, whereas the
    // matrix and gamma writers report a missing argument.
    if (!entry || !entry->table) return MOX_ERR_LAYOUT;
    return writeTableCurves(text, static_cast<const uint16_t*>(entry->table), entry->inBits, entry->channels,
                            direction);
}

// The entry's contents play no part, so a null block is accepted here. The direction alone picks
// the text.
EngineError writeGray(Text& text, const GrayParams*, Direction direction) {
    if (direction == Direction::ColorSpace) {
        writeGrayToXyz(text);
    } else {
        writeLuminanceMatrix(text);
        writeRangeLmn(text);
    }
    return MOX_OK;
}

// The error for an entry without a writer: one for the steps that a table could stand for, another for the
// kinds that PostScript output does not know.
EngineError refusalOf(uint32_t kind) {
    // The tests rely on the numeric order of the entry kinds. A kind inserted into one of these
    // ranges would be reported as a layout error without further change.
    const bool known = kind <= MOX_ENTRY_FUDGE ||
                       (kind >= MOX_ENTRY_MASK_PRODUCT && kind <= MOX_ENTRY_UCR_MINIMUM) ||
                       (kind >= MOX_ENTRY_CAT && kind <= MOX_ENTRY_CAM);
    return known ? MOX_ERR_LAYOUT : MOX_ERR_NOT_SUPPORTED;
}

// `Entry` is deduced from the writer, and the block is cast to it unchecked, so the caller must
// pass the block that belongs to the writer. A null block stays null through the cast and is left
// to the writer to judge.
template <typename Entry>
EngineError deliverEntry(const EngineContext* context, EngineError (*write)(Text&, const Entry*, Direction),
                         const void* block, Output output, uint32_t isColorSpace) {
    return deliver(context, output, [&](Text& text) {
        return write(text, static_cast<const Entry*>(block), directionOf(isColorSpace));
    });
}

}  // namespace

// The blocks are members of the entry, so their addresses are never null. The null checks in the
// writers serve the calls that take a bare block.
EngineError writeEntry(Text& text, const XformListEntry& entry, Direction direction) {
    switch (entry.kind) {
    case MOX_ENTRY_MATRIX: return writeMatrix(text, &entry.block.matrix, direction);
    case MOX_ENTRY_GAMMA: return writeGamma(text, &entry.block.gamma, direction);
    case MOX_ENTRY_CURVES: return writeCurves(text, &entry.block.curves, direction);
    case MOX_ENTRY_GRAY: return writeGray(text, &entry.block.gray, direction);
    default: return refusalOf(entry.kind);
    }
}

}  // namespace zoepcm::postscript

using namespace zoepcm::postscript;

// Takes a whole list entry and lets its kind choose the writer. The four calls below take only the
// block, and the choice of function fixes the kind.
EngineError genPS2FromXformList(EngineContext* context, const XformListEntry* entry, uint8_t** text,
                                uint32_t* length, uint32_t* keys, uint32_t isColorSpace) {
    return deliver(context, {text, length, keys}, [&](Text& out) {
        return entry ? writeEntry(out, *entry, directionOf(isColorSpace)) : MOX_ERR_MISSING_ARGUMENT;
    });
}

EngineError createPS2MtrxModel(EngineContext* context, const void* block, uint8_t** text, uint32_t* length,
                               uint32_t* keys, uint32_t isColorSpace) {
    return deliverEntry(context, writeMatrix, block, {text, length, keys}, isColorSpace);
}

EngineError createPS2GammaModel(EngineContext* context, const void* block, uint8_t** text, uint32_t* length,
                                uint32_t* keys, uint32_t isColorSpace) {
    return deliverEntry(context, writeGamma, block, {text, length, keys}, isColorSpace);
}

EngineError createPS2UpdtModel(EngineContext* context, const void* block, uint8_t** text, uint32_t* length,
                               uint32_t* keys, uint32_t isColorSpace) {
    return deliverEntry(context, writeCurves, block, {text, length, keys}, isColorSpace);
}

EngineError createPS2GrayModel(EngineContext* context, const void* block, uint8_t** text, uint32_t* length,
                               uint32_t* keys, uint32_t isColorSpace) {
    return deliverEntry(context, writeGray, block, {text, length, keys}, isColorSpace);
}
