// Sampling the folded grids of a gray device.
#include "postscript/gray_table.h"

#include <zoepcm/lowlevel/factories.h>
#include <zoepcm/lowlevel/interpolation_hq.h>
#include <zoepcm/lowlevel/mappers.h>
#include <zoepcm/lowlevel/postscript_generators.h>

#include <algorithm>
#include <cmath>

#include "engine/core/lightness.h"
#include "kernels/inspection.h"
#include "kernels_hq/inspection.h"
#include "postscript/binary_flag.h"
#include "postscript/lists.h"
#include "postscript/sampled_curve.h"

namespace zoepcm::postscript {
namespace {

constexpr unsigned kConnectionChannels = 3;
constexpr unsigned kUnfoldedSamples = 17;  // of an 8-bit grid that did not come from a fold

// The table's luminances have 10 bits. Of a 16-bit value, only the low byte is replaced.
template <typename Value>
void lightnessToLuminance(Value* grid, const uint16_t* lightnessToY, size_t count) {
    // A node is three values, of which only the first changes. That value is an index that is not
    // checked here, so the table must reach it.
    for (size_t node = 0; node < count; ++node) {
        Value& first = grid[node * kConnectionChannels];
        // Dropping two bits turns 700 into 175. The limit catches 1024, which would give 256 and
        // spill out of the byte. A 16-bit 0x0312 whose luminance is 0xAF becomes 0x03AF.
        first = (first & ~0xFFu) | std::min<unsigned>(lightnessToY[first] >> 2, maxCode(kNormalBits));
    }
}

// Takes the first channel of each node as a gray curve. For Lab the luminance is written back into
// the grid itself, so a grid must not be read this way twice: the second pass would look up
// luminance as if it were lightness.
template <typename Value>
Result<GraySamples> firstOutputs(std::span<Value> grid, unsigned count,
                                 std::span<const uint16_t> lightnessToY, bool isLab) {
    if (grid.empty()) return MOX_ERR_MISSING_ARGUMENT;
    // A larger grid is accepted, but a smaller one would be read past its end.
    if (grid.size() < count * kConnectionChannels) return MOX_ERR_CONFIGURATION;
    GraySamples samples{{}, count};
    for (unsigned node = 0; node < count; ++node) {
        Value* first = &grid[node * kConnectionChannels];
        if (isLab) {
            *first = std::min<size_t>(*first, lightnessToY.size() - 1);
            lightnessToLuminance(first, lightnessToY.data(), 1);
        }
        samples.values[node] = *first & 0xFF;
    }
    return samples;
}

// With the room for wide pixels that every operator may count on.
using Pixels = std::array<uint16_t, kGraySamples * kWideSlots>;

// From black to D50 in XYZ codes, evenly spaced in Y.
Pixels neutralRamp() {
    // Each component runs from 0 to its own D50 value, so X, Y and Z keep the white's proportions
    // throughout. The last sample is the white itself, and slots that are not written stay 0.
    Pixels pixels{};
    for (unsigned i = 0; i < kGraySamples; ++i) {
        for (unsigned c = 0; c < kConnectionChannels; ++c) {
            const double percent = i * double{kD50White[c] / (kGraySamples - 1)};
            pixels[i * kNarrowSlots + firstSlot(kConnectionChannels) + c] =
                std::lround(percent * kXyzCodesPerValue);
        }
    }
    return pixels;
}

EngineError xyzToLab(EngineContext* context, Pixels& pixels, unsigned labBits) {
    XformListEntry entry{};
    uint32_t entries = 0;
    TRY(mappingXYZ2LabModel(&entry, kD50White.data(), &entries));
    // The width is set by hand to match the grid that takes these codes next.
    entry.block.lab.outBits = labBits;

    Xform step{};
    uint32_t slot = 0;
    TRY(labBits == kHighBits ? createXYZ2LabHQModel(context, &entry.block, &slot, &step)
                             : createXYZ2LabModel(context, &entry.block, &slot, &step, 0));
    // The result is held and not returned at once, so that the step is disposed of even if the run
    // fails.
    const EngineError result = step.run[0](context, pixels.data(), step.state[0], kGraySamples);
    disposeXformOper(context, &step);
    return result;
}

EngineError deliverGray(EngineContext* context, const FoldedGrid& grid, Output output, uint32_t isColorSpace,
                        BinaryFlag binary, ICSignature space, const Mapping* mapping) {
    if (!context) return MOX_ERR_NO_CONTEXT;
    if (isColorSpace) {
        TRY_ASSIGN(const GraySamples samples, readDecodingSamples(grid, space));
        TRY(deliver(context, output, [&](Text& text) { writeDecodeA(text, samples.bytes()); }));
    } else {
        // The mapping only has to be present, as the curves are made from the grid alone.
        if (!mapping) return MOX_ERR_MISSING_ARGUMENT;
        TRY_ASSIGN(const GraySamples samples, readEncodingSamples(context, grid));
        TRY(deliver(context, output, [&](Text& text) { writeEncodingCurves(text, samples); }));
    }
    // A failed delivery has returned by now and leaves the caller's word as it was.
    binary.answer(!isColorSpace && binary.asked());
    return MOX_OK;
}

}  // namespace

// Reads nodes directly, without interpolating, so the count must suit the grid. A high-precision
// grid is taken to have kGraySamples nodes, and an 8-bit one only if its flags say it was folded.
Result<GraySamples> readDecodingSamples(const FoldedGrid& grid, ICSignature outSpace) {
    const bool isLab = outSpace == IC_SPACE_LAB;
    if (grid.bits == kHighBits)
        return firstOutputs(kernels::gridOfHq(grid.state), kGraySamples, kernels::lightnessToYHq(), isLab);
    const unsigned count = grid.flags & XFORM_COMPOSE ? kGraySamples : kUnfoldedSamples;
    return firstOutputs(kernels::gridOf(grid.state), count, kernels::lightnessToY(), isLab);
}

Result<GraySamples> readEncodingSamples(EngineContext* context, const FoldedGrid& grid) {
    if (!grid.state) return MOX_ERR_MISSING_ARGUMENT;
    // One buffer passes through every stage: the XYZ ramp, then Lab at the grid's width, then the
    // device's gray. Each stage overwrites the codes of the one before, so the order is fixed.
    Pixels pixels = neutralRamp();
    TRY(xyzToLab(context, pixels, grid.bits));
    // The fold's own kernel may want byte slots, but it shares its state with the one for 16-bit slots.
    const XformOperRun interpolate = grid.bits == kHighBits ? MOX_3DtoNDTetraInterpHQ : MOX_3DtoNDTetraInterp;
    TRY(interpolate(context, pixels.data(), grid.state, kGraySamples));

    GraySamples samples{{}, kGraySamples};
    // Sample i is the gray for i / (kGraySamples - 1) of the white's luminance, so the samples in
    // order are the curve.
    for (unsigned i = 0; i < kGraySamples; ++i) samples.values[i] = grayOfPixel(pixels.data(), i, grid.bits);
    return samples;
}

void writeEncodingCurves(Text& text, const GraySamples& samples) {
    // The ramp raises X, Y and Z together, each as a share of its own white, so the same samples
    // serve all three.
    for (unsigned c = 0; c < kConnectionChannels; ++c) {
        closeSampledCurve(openSampledCurve(text).hexLine(samples.bytes())) << "\r";
    }
}

}  // namespace zoepcm::postscript

using namespace zoepcm;
using namespace zoepcm::postscript;

// `count` is in nodes, so the grid must hold three times as many values. They are changed in
// place.
void genPS2L2y(uint8_t* grid, const uint16_t* lightnessToY, uint32_t count) {
    lightnessToLuminance(grid, lightnessToY, count);
}

void genPS2L2yHQ(uint16_t* grid, const uint16_t* lightnessToY, uint32_t count) {
    lightnessToLuminance(grid, lightnessToY, count);
}

EngineError genPS2fromXform1D(EngineContext* context, void* state, XformFlags flags, uint32_t inputs,
                              uint8_t outputs, uint8_t** text, uint32_t* length, uint32_t* keys,
                              uint32_t isColorSpace, uint32_t* binary, ICSignature space,
                              const Mapping* mapping) {
    // The entry point fixes the precision, which then selects the grid's reader and the kernel.
    return deliverGray(context, {state, flags, kNormalBits, inputs, outputs}, {text, length, keys},
                       isColorSpace, {binary}, space, mapping);
}

EngineError genPS2fromXform1DHQ(EngineContext* context, void* state, XformFlags flags, uint32_t inputs,
                                uint8_t outputs, uint8_t** text, uint32_t* length, uint32_t* keys,
                                uint32_t isColorSpace, uint32_t* binary, ICSignature space,
                                const Mapping* mapping) {
    return deliverGray(context, {state, flags, kHighBits, inputs, outputs}, {text, length, keys},
                       isColorSpace, {binary}, space, mapping);
}
