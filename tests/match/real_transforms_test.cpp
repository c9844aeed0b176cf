// The short cuts of a matching call, with the engine's own operators instead of a probe.
#include "tests/match/probe.h"
#include "tests/support/fenced.h"

namespace zoepcm::test {
namespace {

constexpr size_t kPixels = 1101;  // a chunk, and a rest that fills no vector

Xform* toPrinter(TestContext& context, const char* sourceProfile, XformFlags flags) {
    ProfileDescriptor source = fileDescriptor(publicProfile(sourceProfile));
    ProfileDescriptor printer = fileDescriptor(publicProfile("ghostscript/default_cmyk.icc"));
    Xform* xform = nullptr;
    EXPECT_EQ(MOX_CreateColorMatchingXform(context, &source, &printer, nullptr, &xform, nullptr, 0, flags,
                                           MOX_INTENT_RELATIVE),
              MOX_OK);
    return xform;
}

// Four-byte pixels with their channels at the end. They repeat in threes, but their spare bytes do not.
Bytes repeatingPixels(unsigned channels) {
    Bytes line = noise(4 * kPixels);
    for (size_t i = 0; i < kPixels; ++i) {
        if (i % 3 != 0) std::copy_n(&line[4 * i - channels], channels, &line[4 * (i + 1) - channels]);
    }
    return line;
}

// Each pixel as a colour list of its own, where no short cut applies.
Bytes matchedOneByOne(TestContext& context, Xform* xform, Bytes line) {
    const unsigned inputs = xform->inChannels;
    for (auto pixel = line.begin(); pixel != line.end(); pixel += 4) {
        Color color{};
        for (unsigned c = 0; c < inputs; ++c) color.value[c] = pixel[4 - inputs + c] * 257;
        EXPECT_EQ(MOX_MatchColors(context, xform, &color, &color, 1), MOX_OK);
        for (unsigned c = 0; c < 4; ++c) pixel[c] = color.value[c] >> 8;
    }
    return line;
}

// A folded transform works in place here, and the others through the cache.
TEST(RealTransforms, ConvertALineOntoItselfAsTheyDoSingleColorsAndStayInsideIt) {
    TestContext context;
    for (const char* source :
         {"ghostscript/sgray.icc", "ghostscript/srgb.icc", "ghostscript/default_cmyk.icc"}) {
        for (const XformFlags flags : {0U, XFORM_HQ, XFORM_COMPOSE, XFORM_COMPOSE | XFORM_FINE_GRID}) {
            SCOPED_TRACE(testing::Message() << source << ", flags " << flags);
            Xform* xform = toPrinter(context, source, flags);
            ASSERT_NE(xform, nullptr);
            const unsigned inputs = xform->inChannels;
            const Bytes expected = matchedOneByOne(context, xform, repeatingPixels(inputs));

            EXPECT_EQ(MOX_EnableCache(context, xform, MOX_CACHE_SHORT_REST), MOX_OK);
            for (const Fence fence : {Fence::Before, Fence::After}) {
                const Fenced line(repeatingPixels(inputs), fence);
                EXPECT_EQ(match(context, xform, lineOf(line.data() + 4 - inputs, inputs, kPixels, 4),
                                lineOf(line.data(), 4, kPixels)),
                          MOX_OK);
                EXPECT_TRUE(line.values() == expected);
            }
            MOX_DisableCache(context, xform);
            MOX_DisposeXform(context, xform);
        }
    }
}

}  // namespace
}  // namespace zoepcm::test
