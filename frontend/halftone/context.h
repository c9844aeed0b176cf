// The halftoning state of one object class or sub-object.
#pragma once

#include <zoepcm/lowlevel/halftone.h>

#include "frontend/halftone/diffusion.h"
#include "frontend/halftone/matrices.h"

namespace zoepcm::halftone {

// In pixels. Neither the pads nor the count are negative.
struct Geometry {
    int32_t xOrigin;
    uint32_t leftPad;
    uint32_t count;
    uint32_t rightPad;
    uint32_t reserved;

    static Geometry from(int32_t xOrigin, int32_t leftPad, int32_t count, int32_t rightPad,
                         uint32_t reserved);

    uint64_t endColumn() const { return uint64_t{count} + std::max(xOrigin, 0); }
};

enum class Method { Ordered, ErrorDiffusion, NoiseDiffusion };

}  // namespace zoepcm::halftone

struct HtContext {
    explicit HtContext(const HtParams& given);

    zoepcm::halftone::Method method() const;
    uint32_t outputBits() const;
    bool skipsDither() const { return params.methodFlags & HT_NO_DITHER; }
    bool isColor() const { return params.planeFlags & HT_PLANES_COLOR; }
    bool isHighPrecision() const { return params.planeFlags & HT_PLANES_HQ; }

    // Samples from one pixel to the next, and the width of a sample, which is also a threshold's.
    uint32_t sourceStep() const { return isColor() ? zoepcm::halftone::kPlanes : 1; }
    uint32_t sampleBytes() const { return isHighPrecision() ? 2 : 1; }
    zoepcm::halftone::CellFormat cellFormat() const {
        return {zoepcm::halftone::thresholdsPerCell(outputBits()), sampleBytes()};
    }

    // Whether a line has a place on the page.
    bool accepts(uint32_t plane, int32_t line) const {
        return plane < zoepcm::halftone::kPlanes && line >= 0 && geometry.xOrigin >= 0;
    }

    // Each builds what is missing and answers false when memory runs out.
    bool prepare();
    bool prepareLines(const zoepcm::halftone::Geometry& lines);

    // Null when the flags name no method.
    HtLineRoutine* lineRoutine() const;

    uint32_t ready = 0;
    HtParams params;  // a matrix description changes its flags
    zoepcm::halftone::Geometry geometry{};
    zoepcm::halftone::Screen screen;
    zoepcm::halftone::ErrorDiffusion errorDiffusion;
    zoepcm::halftone::NoiseDiffusion noiseDiffusion;
};
