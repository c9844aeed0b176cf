// Threads that share a transform. The `threads` preset also reports races that happen to do no harm.
#include <gtest/gtest.h>
#include <zoepcm/engine.h>
#include <zoepcm/lowlevel/viewing.h>

#include <algorithm>
#include <future>
#include <latch>
#include <random>

#include "tests/support/private_tags.h"

namespace zoepcm::test {
namespace {

// This is both the number of threads started and the count of the latch. The two must agree, or
// the threads would wait for arrivals that never come.
constexpr unsigned kThreads = 4;
constexpr uint32_t kPixels = 3000;

struct Recipe {
    Bytes source;
    Bytes destination;
    XformFlags flags;
    bool checksGamut = false;
};

// Every other pixel is a gray in RGB, and pure black in CMYK.
Bytes noiseWithNeutrals(uint16_t channels, unsigned seed) {
    Bytes pixels(kPixels * channels);
    // A seed gives the same bytes each time, which lets the results of two transforms be compared.
    std::ranges::generate(pixels, std::mt19937(seed));
    // With three channels this visits bytes 0, 6, 12 and so on, and turns a pixel (9, 40, 7) into
    // (9, 9, 9). With six, the first three inks are cleared and the rest stay noise. A single
    // channel is left out, since filling three bytes would run into the next pixels.
    for (size_t at = 0; at < pixels.size() && channels > 1; at += 2 * channels) {
        std::fill_n(&pixels[at], 3, channels == 3 ? pixels[at] : 0);
    }
    return pixels;
}

// Describes interleaved bytes without copying them, so the buffer must outlive the result. With
// three channels, channel 1 starts at byte 1 and goes on at 4 and 7.
PixmapExt lineOver(Bytes& pixels, uint16_t channels) {
    PixmapExt line{};
    line.channelCount = line.pixelStride = channels;
    line.pixelCount = kPixels;
    for (uint16_t i = 0; i < channels; ++i) line.channel[i] = &pixels[i];
    std::ranges::fill(line.bits, 8);
    return line;
}

// It does without a TestContext, whose lock would put the threads' accesses in order and so hide a race.
class SharedTransform {
public:
    // The ASSERT macros return from the function and cannot stand in a constructor. A failure is
    // only recorded here, and the test must ask HasFailure before it uses the object.
    explicit SharedTransform(const Recipe& recipe) {
        const uint32_t version = MOX_ENGINE_VERSION;
        MOX_Initialize(&version, nullptr, &context_);
        ProfileDescriptor from = memoryDescriptor(recipe.source), to = memoryDescriptor(recipe.destination);
        EXPECT_EQ(recipe.checksGamut
                      ? MOX_CreateGamutCheckingXform(context_, &from, &to, &xform_, nullptr, 0, recipe.flags,
                                                     MOX_INTENT_RELATIVE)
                      : MOX_CreateColorMatchingXform(context_, &from, &to, nullptr, &xform_, nullptr, 0,
                                                     recipe.flags, MOX_INTENT_RELATIVE),
                  MOX_OK);
        // From here on the channel counts and the kind of transform come from the engine, not from
        // the recipe.
        MOX_GetXformInfo(context_, xform_, &info_);
    }
    SharedTransform(const SharedTransform&) = delete;
    // The transform goes first, because disposing of it needs the context.
    ~SharedTransform() {
        MOX_DisposeXform(context_, xform_);
        MOX_Terminate(context_);
    }

    // Pixels, result and descriptions are local to the call, so the threads share only the
    // context, the transform and the info, which is just read.
    Bytes convert(unsigned seed) const {
        Bytes pixels = noiseWithNeutrals(info_.inChannels, seed), result(kPixels * info_.outChannels);
        const PixmapExt source = lineOver(pixels, info_.inChannels);
        const PixmapExt destination = lineOver(result, info_.outChannels);
        // A gamut check writes into the same result buffer as a conversion would, so the caller
        // compares both kinds alike.
        const GamutBitmap bitmap = {0, result.data(), kPixels, 0, 0, 0, 0, 0, 0};
        EXPECT_EQ(info_.isMatch ? MOX_MatchPixmapExt(context_, xform_, &source, &destination, nullptr, 0)
                                : MOX_CheckPixmapExt(context_, xform_, &source, &bitmap, nullptr, 0),
                  MOX_OK);
        return result;
    }

private:
    EngineContext* context_ = nullptr;
    Xform* xform_ = nullptr;
    XformInfo info_{};
};

Bytes displayAdaptedBy(uint32_t method) {
    // The places are words counted from the start of the appearance fields. The offsets 2, 3 and 5
    // follow the layout of that structure and must change with it.
    constexpr int kMethod = offsetof(PrivateInfo, appearance) / sizeof(uint32_t);
    constexpr int kLuminance = kMethod + 2, kBackground = kMethod + 3, kWhiteWeight = kMethod + 5;
    // Shifting by 16 leaves sixteen bits for the fraction, so 60 << 16 is 60.0 in fixed point.
    return matrixProfile()
        .tag("wtpt", xyzTag({0.9505, 1, 1.089}))
        .tag("qxmI", privateInfoTag(MOX_ENGINE_VERSION, {{kMethod, method},
                                                         {kLuminance, 60 << 16},
                                                         {kBackground, 20 << 16},
                                                         {kWhiteWeight, 1 << 16}}))
        .build();
}

TEST(Threads, ThatShareATransformGetWhatOneThreadGets) {
    const Bytes rgb = readFile(publicProfile("colord/sRGB.icc"));
    const Bytes adobe = readFile(publicProfile("colord/AdobeRGB1998.icc"));
    const Bytes cmyk = readFile(publicProfile("ghostscript/default_cmyk.icc"));
    const Bytes gray = readFile(publicProfile("ghostscript/default_gray.icc"));
    // Takes three of the six inks as the Lab values and ignores the others.
    const Conversion toLab = [](const Values& ink) { return Values{ink[0], ink[3], ink[5]}; };
    const Bytes sixInks = ProfileBuilder("prtr", "6CLR", "Lab ").tables("A2B", lutTag({6, 3, toLab})).build();
    const Recipe recipes[] = {
        {rgb, cmyk, 0},
        {rgb, cmyk, XFORM_COMPOSE | XFORM_K_PIXMAP},
        {cmyk, cmyk, XFORM_HQ | XFORM_K_PIXMAP},
        {cmyk, cmyk, XFORM_FLOAT},
        {cmyk, rgb, XFORM_HQ | XFORM_COMPOSE},
        {rgb, adobe, XFORM_DRAFT},
        {gray, rgb, 0},
        {sixInks, gray, 0},
        {displayAdaptedBy(MOX_ADAPT_CIE1994), cmyk, XFORM_FORCE_CAT},
        {displayAdaptedBy(MOX_ADAPT_CIECAM02), cmyk, XFORM_FORCE_CAT},
        {adobe, rgb, 0, true},
    };
    for (const Recipe& recipe : recipes) {
        SCOPED_TRACE(&recipe - recipes);
        // The shared one is fresh, so that anything filled on first use is filled by the threads.
        const SharedTransform shared(recipe), alone(recipe);
        // Stops here if either transform could not be made, before a thread uses it.
        ASSERT_FALSE(HasFailure());
        std::latch start(kThreads);
        std::vector<std::future<Bytes>> results;
        for (unsigned seed = 0; seed < kThreads; ++seed) {
            // The launch policy matters: a deferred task would run only inside get() and wait at
            // the latch for others that had not started. The seed is copied because the loop
            // changes it. The rest may be referred to, since these futures wait for their tasks
            // when destroyed, and they go before the latch and the transforms.
            results.push_back(std::async(std::launch::async, [&, seed] {
                // Holds each thread until all have arrived, so that their first uses of the
                // transform overlap.
                start.arrive_and_wait();
                return shared.convert(seed);
            }));
        }
        // The expected result comes from a transform with a context of its own, used by this
        // thread alone.
        for (unsigned seed = 0; seed < kThreads; ++seed) EXPECT_EQ(results[seed].get(), alone.convert(seed));
    }
}

}  // namespace
}  // namespace zoepcm::test
