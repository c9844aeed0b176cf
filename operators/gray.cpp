// One gray channel to and from XYZ and Lab. The state is the parameter record itself.
#include <zoepcm/lowlevel/gray.h>

#include "operators/cielab.h"

namespace zoepcm::operators {
namespace {

Result<Owned<GrayParams>> buildGray(EngineContext* context, const GrayParams& params) {
    if (params.inBits > kWordBits || params.outBits > kWordBits) return MOX_ERR_CONFIGURATION;
    return createState<GrayParams>(context, params);
}

// A negative distance shifts the other way.
uint64_t shiftedLeft(uint64_t code, int distance) {
    return distance >= 0 ? code << distance : code >> -distance;
}

Codes grayToXyz(const GrayParams& gray, const Codes& in) {
    // Widening repeats the top bits at the bottom, so that the lightest gray becomes the top code. That code
    // stands for twice the white, hence the 2 below.
    const int growth = gray.outBits - gray.inBits;
    const auto wide =
        static_cast<double>(shiftedLeft(in[2], growth) | shiftedLeft(in[2], growth - gray.inBits));
    const auto code = [&](float white) { return nearestCode(white * wide / (2 * kWhiteValue)); };
    return {code(gray.white[0]), code(gray.white[1]), code(gray.white[2])};
}

Codes grayToLab(const GrayParams& gray, const Codes& in) {
    const auto neutral = static_cast<uint16_t>((1U << gray.outBits) / 2);
    return {in[2], neutral, neutral};
}

Codes xyzToGray(const GrayParams& gray, const Codes& xyz) {
    // One bit more, because the white's Y is at half the range.
    const uint64_t level = shiftedLeft(xyz[1], gray.outBits - gray.inBits + 1);
    return {0, 0, static_cast<uint16_t>(std::min<uint64_t>(level, maxCode(gray.outBits)))};
}

void labToGray(uint16_t* slots) {
    slots[3] = slots[1];
    slots[1] = slots[2] = 0;
}

}  // namespace
}  // namespace zoepcm::operators

using namespace zoepcm;
using namespace zoepcm::operators;

EngineError MOX_InitGray(EngineContext* context, const GrayParams* params, void** state) {
    return initOperator(context, params, state, buildGray);
}

EngineError MOX_gray2xyz(EngineContext* context, void* pixels, void* state, uint16_t count) {
    return runOnTriples<GrayParams, grayToXyz>(context, pixels, state, count);
}

EngineError MOX_gray2lab(EngineContext* context, void* pixels, void* state, uint16_t count) {
    return runOnTriples<GrayParams, grayToLab>(context, pixels, state, count);
}

EngineError MOX_xyz2gray(EngineContext* context, void* pixels, void* state, uint16_t count) {
    return runOnTriples<GrayParams, xyzToGray>(context, pixels, state, count);
}

EngineError MOX_lab2gray(EngineContext* context, void* pixels, void* /*state*/, uint16_t count) {
    return runStateless<labToGray>(context, pixels, count);
}

EngineError MOX_KillGray(EngineContext* context, void* state) {
    return killOperator<GrayParams>(context, state);
}
