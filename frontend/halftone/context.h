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
    uint32_t reserved;  // kept for the driver; no routine reads it

    static Geometry from(int32_t xOrigin, int32_t leftPad, int32_t count, int32_t rightPad,
                         uint32_t reserved);

    uint64_t endColumn() const { return uint64_t{count} + std::max(xOrigin, 0); }
};

enum class Method { Ordered, ErrorDiffusion, NoiseDiffusion };

struct Context {
    explicit Context(const HtParams& given);

    Method method() const;
    uint32_t outputBits() const;
    bool skipsDither() const { return params.methodFlags & HT_NO_DITHER; }
    bool isColor() const { return params.planeFlags & HT_PLANES_COLOR; }
    bool isHighPrecision() const { return params.planeFlags & HT_PLANES_HQ; }

    // Samples from one pixel to the next.
    uint32_t sourceStep() const { return isColor() ? kPlanes : 1; }

    uint32_t sampleBytes() const { return sampleBytesOf(params.planeFlags); }
    CellFormat cellFormat() const { return {thresholdsPerCell(outputBits()), sampleBytes()}; }

    // Whether a line has a place on the page.
    bool accepts(uint32_t plane, int32_t line) const {
        return plane < kPlanes && line >= 0 && geometry.xOrigin >= 0;
    }

    // Sets the method up afresh: the built-in matrices, or a diffusion without errors.
    void start();

    // Each builds what is missing and answers false when memory runs out.
    bool prepare();
    bool prepareLines(const Geometry& lines);

    // Null when the flags name no method.
    HtLineRoutine* lineRoutine() const;

    uint32_t ready = 0;
    HtParams params;  // a matrix description changes its flags
    Geometry geometry{};
    Screen screen;
    ErrorDiffusion errorDiffusion;
    NoiseDiffusion noiseDiffusion;
};

}  // namespace zoepcm::halftone

struct HtContext : zoepcm::halftone::Context {
    using Context::Context;
};
