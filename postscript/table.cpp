// Reading a folded grid as bytes, and writing it as an array of strings.
#include "postscript/table.h"

#include <zoepcm/lowlevel/postscript_generators.h>

#include <algorithm>

#include "engine/core/checked_size.h"
#include "engine/core/pixel.h"
#include "engine/transform_builder/sampling/sampler.h"
#include "kernels/inspection.h"
#include "kernels_hq/inspection.h"
#include "postscript/binary_flag.h"
#include "postscript/sampled_curve.h"

namespace zoepcm::postscript {
namespace {

// Turns the grid of a folded transform into the array of a PostScript /Table or /RenderTable. The
// exports fix the precision and the number of inputs, then share one path: the grid is checked and
// copied to bytes once, and the writer runs over that copy twice, first to measure and then to
// fill the block. The bytes stay in grid order, so cutting them into equal parts again and again
// yields cubes, planes and rows.
uint8_t byteOf(uint8_t value) {
    return value;
}

// An 11-bit code, rounded.
uint8_t byteOf(uint16_t code) {
    constexpr unsigned kShift = kHighBits - kNormalBits;
    // The top codes would round past a byte: 2047 + 4, shifted by 3, is 256, which the limit
    // brings back to 255.
    return std::min((code + (1u << (kShift - 1))) >> kShift, maxCode(kNormalBits));
}

// A grid larger than `count` is accepted, and its first `count` values are used. A count of 0 is
// refused before anything is allocated.
template <typename Value>
Result<Block<uint8_t>> bytesOf(const EngineContext* context, std::span<Value> values, uint64_t count) {
    if (values.empty()) return MOX_ERR_MISSING_ARGUMENT;
    if (count == 0 || values.size() < count) return MOX_ERR_CONFIGURATION;
    Block<uint8_t> bytes = allocateForOverwrite<uint8_t>(context, count);
    if (!bytes) return MOX_ERR_NO_MEMORY;
    std::ranges::transform(values.first(bytes.size()), bytes.begin(),
                           [](Value value) { return byteOf(value); });
    return bytes;
}

// Calls `action` for each of `parts` equal parts.
template <typename Action>
void forEachPart(Bytes bytes, unsigned parts, Action action) {
    // A remainder would be left out silently, so the size must be a multiple of `parts`. Grids
    // meet this, being a power of the points times the outputs.
    const size_t size = bytes.size() / parts;
    for (size_t part = 0; part < parts; ++part) action(bytes.subspan(part * size, size));
}

// A grid of three axes: one string for each step along the first, and one line for each along the second.
void writeStrings(Text& text, Bytes cube, unsigned points, bool binary) {
    // With 17 points and 3 outputs a cube has 14739 bytes: 17 strings of 867 bytes, each in
    // hexadecimal on 17 lines of 51 bytes.
    text << "[ ";
    forEachPart(cube, points, [&](Bytes plane) {
        if (binary) {
            // The token has a 16-bit length, so a plane, which is points * points * outputs bytes,
            // must stay below 65536.
            text.binaryString(plane);
        } else {
            text << "< ";
            forEachPart(plane, points, [&](Bytes row) { text.hexLine(row); });
            text << "> \r";
        }
    });
    text << "] ";
}

EngineError deliverTable(const EngineContext* context, const FoldedGrid& grid, uint32_t axesListed,
                         Output output, uint32_t isColorSpace, BinaryFlag binary) {
    // Checked here as well as in deliver, because the grid is copied before deliver runs.
    if (!context) return MOX_ERR_NO_CONTEXT;
    TRY_ASSIGN(const Table table, readTable(context, grid));
    TRY(deliver(context, output, [&](Text& text) {
        writeTable(text, table, axesListed, directionOf(isColorSpace), binary.asked());
    }));
    // Comes after both passes, since the flag chooses the form of the strings and the measured
    // length must match the written one. A failure returns earlier and leaves this undone.
    binary.answer(binary.asked());
    return MOX_OK;
}

}  // namespace

Result<Table> readTable(const EngineContext* context, const FoldedGrid& grid) {
    const unsigned points = samplePoints(grid.inputs, grid.inputs == 3, grid.flags);
    // For example, 17 points, 4 inputs and 3 outputs need 83521 * 3 = 250563 values.
    const uint64_t count = checkedPower(points, grid.inputs) * grid.outputs;
    TRY_ASSIGN(Block<uint8_t> nodes, grid.bits == kHighBits
                                         ? bytesOf(context, kernels::gridOfHq(grid.state), count)
                                         : bytesOf(context, kernels::gridOf(grid.state), count));
    return Table{std::move(nodes), grid.inputs, grid.outputs, points};
}

void writeTable(Text& text, const Table& table, unsigned axesListed, Direction direction, bool binary) {
    text.key(direction == Direction::ColorSpace ? "/Table" : "/RenderTable") << "[ ";
    // `axesListed` comes from the caller and is independent of table.inputs, which alone decides
    // the nesting below.
    for (unsigned axis = 0; axis < axesListed; ++axis) text.integer(table.points) << " ";
    text << "\r";

    // Four axes are an array of such cubes.
    if (table.inputs == 4) {
        text << "[ ";
        forEachPart(table.nodes.span(), table.points,
                    [&](Bytes cube) { writeStrings(text, cube, table.points, binary); });
        text << "] ";
    } else {
        writeStrings(text, table.nodes.span(), table.points, binary);
    }

    // A dictionary sends each output through a procedure of its own.
    if (direction == Direction::Rendering) {
        // The array must state the number of outputs before their procedures. These are
        // identities, so the table's values pass through unchanged.
        text.integer(table.outputs) << " ";
        for (unsigned output = 0; output < table.outputs; ++output) writeIdentityCurve(text) << "\r";
    }
    text << "] def \r";
}

}  // namespace zoepcm::postscript

using namespace zoepcm;
using namespace zoepcm::postscript;

// `inputs` just sets how often the number of points is listed; the grid is read with 3 inputs
// whatever it says.
EngineError genPS2fromXform(EngineContext* context, void* state, XformFlags flags, uint32_t inputs,
                            uint8_t outputs, uint8_t** text, uint32_t* length, uint32_t* keys,
                            uint32_t isColorSpace, uint32_t* binary) {
    return deliverTable(context, {state, flags, kNormalBits, 3, outputs}, inputs, {text, length, keys},
                        isColorSpace, {binary});
}

EngineError genPS2fromXformHQ(EngineContext* context, void* state, XformFlags flags, uint32_t inputs,
                              uint8_t outputs, uint8_t** text, uint32_t* length, uint32_t* keys,
                              uint32_t isColorSpace, uint32_t* binary) {
    return deliverTable(context, {state, flags, kHighBits, 3, outputs}, inputs, {text, length, keys},
                        isColorSpace, {binary});
}

// Reads the grid with 4 inputs, so the strings are nested one array deeper. `inputs` again affects
// the listing alone.
EngineError genPS2fromXform4D(EngineContext* context, void* state, XformFlags flags, uint32_t inputs,
                              uint8_t outputs, uint8_t** text, uint32_t* length, uint32_t* keys,
                              uint32_t isColorSpace, uint32_t* binary) {
    return deliverTable(context, {state, flags, kNormalBits, 4, outputs}, inputs, {text, length, keys},
                        isColorSpace, {binary});
}

EngineError genPS2fromXform4DHQ(EngineContext* context, void* state, XformFlags flags, uint32_t inputs,
                                uint8_t outputs, uint8_t** text, uint32_t* length, uint32_t* keys,
                                uint32_t isColorSpace, uint32_t* binary) {
    return deliverTable(context, {state, flags, kHighBits, 4, outputs}, inputs, {text, length, keys},
                        isColorSpace, {binary});
}
