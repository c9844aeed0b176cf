// The life of a context, and the choice of its line routine.
#include "frontend/halftone/context.h"

static_assert(sizeof(HtParams) == 192);
static_assert(offsetof(HtParams, planeFlags) == 8 && offsetof(HtParams, methodFlags) == 10);
static_assert(offsetof(HtParams, firstModuleWord) == 28 && offsetof(HtParams, classMethodFlags) == 36);

namespace zoepcm::halftone {
namespace {

uint32_t notNegative(int32_t value) {
    return std::max(value, 0);
}

HtLineRoutine* orderedRoutine(uint32_t bits, int32_t tile) {
    switch (bits) {
    case 4: return ht1R_4bitEx;
    case 2: return tile == 16 ? ht1R_2bit_16x16 : ht1R_2bitEx;
    default: return tile == 8 ? ht1R_1bit_8x8 : tile == 16 ? ht1R_1bit_16x16 : ht1R_1bitEx;
    }
}

HtLineRoutine* highPrecisionRoutine(uint32_t bits) {
    return bits == 4 ? ht1R_4bitExHQ : bits == 2 ? ht1R_2bitExHQ : ht1R_1bitExHQ;
}

}  // namespace

Geometry Geometry::from(int32_t xOrigin, int32_t leftPad, int32_t count, int32_t rightPad,
                        uint32_t reserved) {
    return {xOrigin, notNegative(leftPad), notNegative(count), notNegative(rightPad), reserved};
}

Context::Context(const HtParams& given) : params(given) {
    screen.depth = isHighPrecision() ? kWordDepth : kByteDepth;
}

Method Context::method() const {
    if (params.methodFlags & HT_ERROR_DIFFUSION) return Method::ErrorDiffusion;
    return params.methodFlags & HT_NOISE_DIFFUSION ? Method::NoiseDiffusion : Method::Ordered;
}

uint32_t Context::outputBits() const {
    if (params.methodFlags & HT_4_BIT) return 4;
    return params.methodFlags & HT_2_BIT ? 2 : 1;
}

void Context::start() {
    switch (method()) {
    case Method::Ordered: ready = loadBuiltInMatrices(screen, outputBits(), params.planeFlags); return;
    case Method::ErrorDiffusion: errorDiffusion.start(); break;
    case Method::NoiseDiffusion: noiseDiffusion.start(params); break;
    }
    ready = true;
}

bool Context::prepare() {
    if (!ready) start();
    return ready;
}

bool Context::prepareLines(const Geometry& lines) {
    if (!prepare()) return false;
    if (method() == Method::ErrorDiffusion && !errorDiffusion.reserve(lines.endColumn())) return false;
    if (method() == Method::NoiseDiffusion && !noiseDiffusion.reserve(lines.endColumn())) return false;
    geometry = lines;
    return true;
}

HtLineRoutine* Context::lineRoutine() const {
    if (skipsDither()) return isHighPrecision() ? ht1R_NoDitherHQ : ht1R_NoDither;
    if (method() == Method::Ordered) {
        return isHighPrecision() ? highPrecisionRoutine(outputBits())
                                 : orderedRoutine(outputBits(), screen.tile);
    }
    if (isHighPrecision() || outputBits() != 1) return nullptr;
    return method() == Method::ErrorDiffusion ? ht1R_1bit_ED : ht1R_1bit_TBIC;
}

}  // namespace zoepcm::halftone

using namespace zoepcm;
using namespace zoepcm::halftone;

HtContext* HT_start(const HtParams* params) {
    return params ? heapCreate<HtContext>(*params).release() : nullptr;
}

void HT_end(HtContext* context) {
    heapDispose(context);
}

void ht_s(HtContext* context) {
    if (context) context->start();
}

HtLineRoutine* HT_LoopInit(HtContext* context, int32_t xOrigin, int32_t leftPad, int32_t count,
                           int32_t rightPad, uint32_t reserved) {
    const Geometry lines = Geometry::from(xOrigin, leftPad, count, rightPad, reserved);
    return context && context->prepareLines(lines) ? context->lineRoutine() : nullptr;
}

void HT_ClrErrBuf(HtContext* context) {
    if (!context) return;
    context->errorDiffusion.errors.clear();
    context->noiseDiffusion.columns.clear();
    for (NoiseDiffusion::Plane& plane : context->noiseDiffusion.planes) plane.noiseIndex = 0;
}
