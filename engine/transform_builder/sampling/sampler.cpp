// Lays the nodes of a grid out as a line of pixels, and has the matching runtime convert it in place.
#include "engine/transform_builder/sampling/sampler.h"

#include <zoepcm/lowlevel/sampling.h>
#include <zoepcm/match.h>

#include <algorithm>

#include "engine/core/checked_size.h"
#include "engine/core/pixel.h"

namespace zoepcm {
namespace {

// The first input varies slowest. From the last axis on, the nodes written so far are copied once for each
// further point of the axis, and only that input is changed in the copies.
template <typename Sample>
void writeNodes(Sample* buffer, unsigned inputs, const SampleAxis& axis, size_t nodes) {
    // The clamp acts before the cast: 17 points over 8 bits step by 16, so point 16 comes to 256
    // and is held at the largest code instead of wrapping to 0 in a byte.
    const auto valueAt = [&](uint32_t point) {
        return static_cast<Sample>(std::min(axis.start + point * axis.step, axis.largest));
    };
    if (nodes == 0) return;
    // The first node has the start value on every axis, and all others are copied from it. With no
    // nodes there may be no room even for this one, hence the return above.
    std::fill_n(buffer, inputs, valueAt(0));
    size_t written = 1;
    // With two inputs and axis values a and b, the last axis gives (a,a) (a,b). The first axis
    // then copies both as (b,a) (b,b).
    for (unsigned input = inputs; input-- > 0;) {
        const size_t original = written;
        for (uint32_t point = 1; point < axis.count && written < nodes; ++point) {
            // The caller may want fewer nodes than the full grid, so the last block copied can be
            // a partial one.
            const size_t copied = std::min(original, nodes - written);
            const Sample value = valueAt(point);
            Sample* copy = buffer + written * inputs;
            std::copy_n(buffer, copied * inputs, copy);
            for (size_t node = 0; node < copied; ++node) copy[node * inputs + input] = value;
            written += copied;
        }
    }
}

template <typename Sample>
PixmapExt lineOf(Sample* buffer, uint16_t channels, uint32_t nodes) {
    PixmapExt line = {};
    line.version = MOX_PIXMAP_VERSION;
    line.channelCount = channels;
    line.pixelCount = nodes;
    // The stride is in bytes and the samples are interleaved: three 16-bit channels give 6, each
    // channel starting one sample after the one before.
    line.pixelStride = channels * sizeof(Sample);
    for (unsigned i = 0; i < channels; ++i) {
        line.channel[i] = reinterpret_cast<uint8_t*>(buffer + i);
        line.bits[i] = sizeof(Sample) * kNormalBits;
    }
    return line;
}

// Both lines describe the same buffer, so it must have room for `nodes` pixels of the wider of the
// two channel counts.
template <typename Sample>
EngineError layOut(PixmapExt* source, PixmapExt* destination, uint16_t inputs, uint16_t outputs,
                   Sample* buffer, const SampleAxis& axis, uint32_t nodes) {
    if (!source || !destination || !buffer) return MOX_ERR_MISSING_ARGUMENT;
    if (std::max(inputs, outputs) > MOX_MAX_CHANNELS) return MOX_ERR_CONFIGURATION;
    writeNodes(buffer, inputs, axis, std::min<uint64_t>(nodes, checkedPower(axis.count, inputs)));
    *source = lineOf(buffer, inputs, nodes);
    *destination = lineOf(buffer, outputs, nodes);
    return MOX_OK;
}

}  // namespace

// Counts both ends as nodes, so `points` must be at least 2. For 33 points over 8 bits the step is
// 256 / 32 = 8, and the last node, 256, is held at the largest code.
SampleAxis nodeAxis(uint32_t points, unsigned bits) {
    return {0, (uint32_t{1} << bits) / (points - 1), points, maxCode(bits)};
}

// Places each node in the middle of its cell: 16 cells over 8 bits give 8, 24 and so on up to 248.
// `cells` must not be 0.
SampleAxis centerAxis(uint32_t cells, unsigned bits) {
    const uint32_t step = (uint32_t{1} << bits) / cells;
    return {step / 2, step, cells, maxCode(bits)};
}

// A grid has points to the power of inputs nodes, so the points drop as inputs are added: 17 for
// four inputs make 83521 nodes. Above six inputs the fine flag changes nothing.
uint16_t samplePoints(unsigned inputs, bool threeInputs, XformFlags flags) {
    const bool fine = flags & XFORM_FINE_GRID;
    if (threeInputs) return fine ? 33 : 17;
    if (inputs <= 3) return 33;
    if (inputs == 4) return fine ? 17 : 9;
    return inputs <= 6 && fine ? 9 : 5;
}

template <typename Sample>
Result<Block<Sample>> sampleGrid(EngineContext* context, Xform& xform, const SampleAxis& axis) {
    const uint64_t nodes = checkedPower(axis.count, xform.inChannels);
    const unsigned widest = std::max(xform.inChannels, xform.outChannels);
    // The conversion is done in place, so each node gets the wider of its input and output. Four
    // inputs at 9 points with three outputs take 6561 * 4 samples, of which the results fill the
    // first 6561 * 3.
    Block<Sample> table = allocateForOverwrite<Sample>(context, checkedProduct(nodes, widest));
    if (!table) return MOX_ERR_NO_MEMORY;

    PixmapExt source;
    PixmapExt destination;
    TRY(layOut(&source, &destination, xform.inChannels, xform.outChannels, table.data(), axis, nodes));
    xform.composing = 1;
    TRY(MOX_MatchPixmapExt(context, &xform, &source, &destination, nullptr, 0));
    return table;
}

// The template's body is visible in this file alone, so another sample type needs its own line
// here to link.
template Result<Block<uint8_t>> sampleGrid(EngineContext*, Xform&, const SampleAxis&);
template Result<Block<uint16_t>> sampleGrid(EngineContext*, Xform&, const SampleAxis&);

}  // namespace zoepcm

using namespace zoepcm;

EngineError genGridImage(PixmapExt* source, PixmapExt* destination, uint16_t inputs, uint16_t outputs,
                         uint8_t* buffer, uint32_t points, uint32_t nodes, uint16_t destinationStride,
                         uint32_t start) {
    constexpr uint32_t kRange = 1 << kNormalBits;
    // At most one point for each code and one for the far end keeps the step at 1 or more. A start
    // beyond the range would make the subtraction below wrap.
    if (points < 2 || points > kRange + 1 || start > kRange) return MOX_ERR_PARAMETER;
    SampleAxis axis = nodeAxis(points, kNormalBits);
    axis.start = start;
    // Only the nodes from `start` on are counted: 17 points step by 16, and a start of 16 leaves
    // (256 - 16) / 16 + 1 = 16 of them.
    axis.count = (kRange - start) / axis.step + 1;
    TRY(layOut(source, destination, inputs, outputs, buffer, axis, nodes));
    // Has to follow layOut, which sets the stride to that of tightly packed outputs.
    destination->pixelStride = destinationStride;
    return MOX_OK;
}

EngineError genGridImageHQ(PixmapExt* source, PixmapExt* destination, uint16_t inputs, uint16_t outputs,
                           uint16_t* buffer, uint32_t points, uint32_t nodes, uint32_t centers,
                           uint32_t precision) {
    // Centres divide by `points` and nodes by `points - 1`, hence the different minimum. The
    // precision limits the codes only; the lines still describe 16-bit samples.
    if (points < (centers ? 1 : 2) || precision > kWordBits) return MOX_ERR_PARAMETER;
    const SampleAxis axis = centers ? centerAxis(points, precision) : nodeAxis(points, precision);
    return layOut(source, destination, inputs, outputs, buffer, axis, nodes);
}
