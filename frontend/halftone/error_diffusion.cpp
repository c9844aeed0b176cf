// Serpentine error diffusion with a noisy threshold. A pixel gathers the errors of twelve finished
// neighbours, in 48ths:
//
//     1 3 5 3 1    the oldest line
//     3 5 7 5 3    the previous line
//     5 7 *        this line, when it runs left to right
#include "base/bytes.h"
#include "frontend/halftone/context.h"
#include "frontend/halftone/error_diffusion_curve.h"

namespace zoepcm::halftone {
namespace {

constexpr int32_t kSolid = 255;
constexpr int32_t kThreshold = 127;
constexpr uint32_t kNoiseSize = 32;

// Sums are divided by 48 in fixed point. The factor is a hair too large, so that adding a half and shifting
// rounds halves away from zero.
constexpr int kFractionBits = 19;
constexpr int32_t kOne48th = 10923;
constexpr int32_t kHalf = 1 << (kFractionBits - 1);

enum Direction : int { LeftToRight = 1, RightToLeft = -1 };

// The arguments of ED_Follow and ED_Rewind.
struct Pass {
    const uint8_t* source;
    uint8_t* destination;
    uint32_t step;
    int16_t* errors;
    const uint8_t* order;
    const uint8_t* curve;
    const int8_t* noise;
};

// The ten taps that do not depend on this line. They can be summed for all pixels at once.
void gatherFromAbove(int16_t* sums, const int16_t* previous, const int16_t* oldest, ptrdiff_t count) {
#pragma omp simd
    for (ptrdiff_t x = 0; x < count; ++x) {
        sums[x] =
            static_cast<int16_t>(7 * previous[x] + 5 * (previous[x - 1] + previous[x + 1] + oldest[x]) +
                                 3 * (previous[x - 2] + previous[x + 2] + oldest[x - 1] + oldest[x + 1]) +
                                 oldest[x - 2] + oldest[x + 2]);
    }
}

template <Direction Step>
void diffuse(const HtContext& context, const Pass pass) {
    const ptrdiff_t count = context.geometry.count;
    const uint32_t firstBit = static_cast<uint32_t>(context.geometry.xOrigin) % 8;
    if (count == 0) {
        if (firstBit != 0) *pass.destination = 0;
        return;
    }
    const auto errorLine = [&](uint32_t index) {
        return pass.errors + index * context.errorDiffusion.lineLength() + ErrorDiffusion::kMargin;
    };
    const auto order = loadUnaligned<LineOrder>(pass.order);
    // Each sum waits in the place where its pixel's error will go.
    int16_t* const current = errorLine(order.current);
    gatherFromAbove(current, errorLine(order.previous), errorLine(order.oldest), count);

    const ptrdiff_t first = Step == LeftToRight ? 0 : count - 1;
    const ptrdiff_t end = first + Step * count;
    int32_t nearError = current[first - Step];
    int32_t farError = current[first - 2 * Step];
    for (ptrdiff_t x = first; x != end;) {
        const ptrdiff_t byteIndex = (firstBit + x) / 8;
        const ptrdiff_t byteStart = 8 * byteIndex - firstBit;
        const ptrdiff_t byteEnd =
            Step == LeftToRight ? std::min(byteStart + 8, end) : std::max(byteStart - 1, end);
        uint32_t byte = 0;
        for (; x != byteEnd; x += Step) {
            // Only the last term has to wait for the pixel before.
            const int32_t known = (current[x] + 5 * farError) * kOne48th + kHalf +
                                  (pass.curve[pass.source[x * pass.step]] << kFractionBits);
            const int32_t value = (known + nearError * (7 * kOne48th)) >> kFractionBits;
            const int32_t threshold =
                kThreshold + pass.noise[(x + (Step == RightToLeft)) % size_t{kNoiseSize}];
            const int32_t dot = (threshold - value) >> 31;  // all ones or 0: a branch would be a coin toss
            byte |= dot & ED_bit[x - byteStart];
            farError = nearError;
            nearError = value - (dot & kSolid);
            current[x] = static_cast<int16_t>(nearError);
        }
        pass.destination[byteIndex] = static_cast<uint8_t>(byte);
    }
}

}  // namespace
}  // namespace zoepcm::halftone

using namespace zoepcm::halftone;

void ED_start(HtContext* context) {
    if (context) context->errorDiffusion.start();
}

void ED_end(HtContext* context) {
    if (context) context->errorDiffusion = {};
}

void ED_Follow(HtContext* context, const uint8_t* source, uint8_t* destination, uint32_t step,
               int16_t* errors, const uint8_t* order, const uint8_t* curve, const int8_t* noise) {
    diffuse<LeftToRight>(*context, {source, destination, step, errors, order, curve, noise});
}

void ED_Rewind(HtContext* context, const uint8_t* source, uint8_t* destination, uint32_t step,
               int16_t* errors, const uint8_t* order, const uint8_t* curve, const int8_t* noise) {
    diffuse<RightToLeft>(*context, {source, destination, step, errors, order, curve, noise});
}

void ht1R_1bit_ED(HtContext* context, const void* source, uint8_t* destination, uint32_t plane,
                  int32_t line) {
    const Geometry& geometry = context->geometry;
    const auto& errors = context->errorDiffusion.errors;
    if (!source || !destination || !context->accepts(plane, line) || errors.length() == 0) return;

    const auto pass = line % 2 == 0 ? ED_Follow : ED_Rewind;
    uint8_t* const afterPad = std::fill_n(destination, geometry.leftPad / 8, 0);
    int16_t* const planeErrors = errors.row(plane * kLinesKept) + geometry.xOrigin;
    const uint8_t* order = err_index_p + line % kLinesKept * sizeof(LineOrder);
    const int8_t* noiseRow = ED_rndptn + line % kNoiseSize * kNoiseSize;
    pass(context, static_cast<const uint8_t*>(source), afterPad, context->sourceStep(), planeErrors, order,
         kErrorDiffusionCurve.data(), noiseRow);
}
