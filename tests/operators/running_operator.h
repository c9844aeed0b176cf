// An operator from Init to Kill under a context of its own, and the pixels and records that several tests
// use.
#pragma once

#include <gtest/gtest.h>
#include <zoepcm/lowlevel/appearance.h>
#include <zoepcm/lowlevel/table_matrix.h>

#include <array>
#include <random>

#include "tests/support/test_context.h"

namespace zoepcm::test {

using Pixel = std::array<uint16_t, 4>;
using FloatPixel = std::array<float, 4>;

// Params is deduced from the Init function that is passed, which lets refusal take its record as a
// braced list.
template <typename Params>
using Init = EngineError (*)(EngineContext*, const Params*, void**);

// Init runs in the constructor and Kill in the destructor, so the operator's state lives as long
// as the object, and several runs can share it.
class RunningOperator {
public:
    // `params` is a record, or a function that makes one with tables from the context.
    template <typename Params, typename Source>
    RunningOperator(Init<Params> init, const Source& params, XformOperKill kill) : kill_(kill) {
        // Tables must come from the context that Init gets, which exists only inside this object,
        // hence the function. Its record is a local that is gone after Init.
        if constexpr (std::is_invocable_v<Source, TestContext&>) {
            const auto record = params(context_);
            EXPECT_EQ(init(context_, &record, &state_), MOX_OK);
        } else {
            EXPECT_EQ(init(context_, &params, &state_), MOX_OK);
        }
    }
    // The body runs before the members are destroyed, so Kill still has a live context. The checks
    // are EXPECT here and in the constructor, because ASSERT returns from its function and cannot
    // be used in either.
    ~RunningOperator() { EXPECT_EQ(kill_(context_, state_), MOX_OK); }

    void* state() const { return state_; }

    template <typename P>
    std::vector<P> all(XformOperRun run, std::vector<P> pixels) {
        // The operator writes over this copy, so the caller keeps its input to compare with. The
        // count is cast to 16 bits: at most 65535 pixels may be passed, as 65536 would become 0.
        EXPECT_EQ(run(context_, pixels.data(), state_, static_cast<uint16_t>(pixels.size())), MOX_OK);
        return pixels;
    }

    // Nothing can be deduced from a braced list, so the default makes it a Pixel.
    template <typename P = Pixel>
    P one(XformOperRun run, const P& pixel) {
        return all(run, std::vector{pixel})[0];
    }

private:
    TestContext context_;
    XformOperKill kill_;
    void* state_ = nullptr;
};

// The answer of an Init that is expected to fail. The context complains if it leaves anything behind.
template <typename Params>
EngineError refusal(Init<Params> init, const Params& params) {
    TestContext context;
    void* state = nullptr;
    return init(context, &params, &state);
}

inline std::vector<Pixel> randomPixels(size_t count, unsigned top, unsigned bottom = 0) {
    // The seed depends only on `count` and `top`, and the standard fixes the sequence of mt19937,
    // so a failure can be repeated.
    std::mt19937 random(count + top);
    std::vector<Pixel> pixels(count);
    for (Pixel& pixel : pixels) {
        // Both ends are included. `bottom` must not exceed `top`, or the unsigned difference
        // wraps.
        for (uint16_t& slot : pixel) slot = static_cast<uint16_t>(bottom + random() % (top - bottom + 1));
    }
    return pixels;
}

// Slot 0 is compared too, with what `in` had there.
template <typename P>
testing::AssertionResult convertedTo(const P& in, const P& out, const std::array<double, 3>& expected,
                                     double tolerance) {
    bool near = out[0] == in[0];
    // A NaN compares false here and so counts as a failure.
    for (size_t i = 0; i < 3; ++i) near = near && std::abs(out[i + 1] - expected[i]) <= tolerance;
    if (near) return testing::AssertionSuccess();
    return testing::AssertionFailure()
           << testing::PrintToString(in) << " gave " << testing::PrintToString(out) << ", not "
           << testing::PrintToString(expected);
}

// A matrix that leaves the output range at both ends.
inline MtrxParams sampleMatrix(uint16_t inBits, uint16_t outBits) {
    MtrxParams params = {};
    params.inBits = inBits;
    params.outBits = outBits;
    std::ranges::copy(std::array{1.31F, -0.27F, -0.04F, -0.11F, 0.93F, 0.18F, 0.0F, -0.35F, 1.42F},
                      params.matrix);
    // A gamma of -1 leaves the channel without a parametric curve.
    std::ranges::fill(params.gamma, -1.0F);
    return params;
}

// D65 and an average surround to D50 and a dim one, on sRGB primaries.
inline constexpr CAMParams kSampleConditions = {
    .mode = MOX_CAM_LIGHTNESS_CHROMA,
    .srcWhite = {95.05F, 100, 108.88F},
    .srcWhiteWeight = 1,
    .srcAdaptingLuminance = 64,
    .srcBackground = 20,
    .srcSurround = MOX_SURROUND_AVERAGE,
    .dstWhite = {96.42F, 100, 82.49F},
    .dstWhiteWeight = 0.7F,
    .dstAdaptingLuminance = 32,
    .dstBackground = 18,
    .dstSurround = MOX_SURROUND_DIM,
    .inPrecision = 11,
    .outPrecision = 11,
    .rgbToXyz = {0.4124F, 0.3576F, 0.1805F, 0.2126F, 0.7152F, 0.0722F, 0.0193F, 0.1192F, 0.9505F},
    .xyzToRgb = {3.2406F, -1.5372F, -0.4986F, -0.9689F, 1.8758F, 0.0415F, 0.0557F, -0.2040F, 1.0570F},
    .neutralPreservation = 0};

inline FCAMParams sourceSide(const CAMParams& both) {
    FCAMParams params = {};
    params.mode = both.mode;
    std::ranges::copy(both.srcWhite, params.white);
    // The destination's white is all that is taken from the other side.
    std::ranges::copy(both.dstWhite, params.otherWhite);
    params.whiteWeight = both.srcWhiteWeight;
    params.adaptingLuminance = both.srcAdaptingLuminance;
    params.background = both.srcBackground;
    params.surround = both.srcSurround;
    return params;
}

inline CATParams asCie1994(const CAMParams& both) {
    CATParams params = {};
    std::ranges::copy(both.srcWhite, params.srcWhite);
    std::ranges::copy(both.dstWhite, params.dstWhite);
    params.srcAdaptingLuminance = both.srcAdaptingLuminance;
    params.dstAdaptingLuminance = both.dstAdaptingLuminance;
    // One background serves both sides, and it is the source's. The mode, white weights and
    // surrounds are not carried over.
    params.background = both.srcBackground;
    params.inPrecision = both.inPrecision;
    params.outPrecision = both.outPrecision;
    std::ranges::copy(both.rgbToXyz, params.rgbToXyz);
    std::ranges::copy(both.xyzToRgb, params.xyzToRgb);
    params.neutralPreservation = both.neutralPreservation;
    return params;
}

}  // namespace zoepcm::test
