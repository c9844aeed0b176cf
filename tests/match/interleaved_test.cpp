// The loops for interleaved lines. A call for one pixel always takes the scalar loops, and a longer one the
// vector loops where the processor has them.
#include "tests/match/probe.h"
#include "tests/support/fenced.h"

namespace zoepcm::test {
namespace {

struct Layout {
    ICSignature space;
    unsigned stride;
    std::vector<unsigned> byteOf;

    // The last pixel counts just its channel bytes and not a whole stride: 7 pixels of 3 channels
    // at stride 4 take 6 * 4 + 3 = 27 bytes, so a loop that touches a 28th leaves the buffer.
    // `count` must be at least 1, or the subtraction wraps.
    size_t bytesFor(size_t count) const { return (count - 1) * stride + byteOf.size(); }

    Pixmap mapOf(uint8_t* line, size_t first, size_t count) const {
        Pixmap map = lineOf(line, byteOf.size(), count, stride);
        for (size_t c = 0; c < byteOf.size(); ++c) map.channel[c] = line + first * stride + byteOf[c];
        return map;
    }
};

void expectSameAsPixelByPixel(const Layout& layout, XformFlags flags, size_t count, Fence fence) {
    TestContext context;
    Probe probe(layout.space, layout.space, flags);
    // Codes may exceed their precision, and must then be cut down alike.
    probe.function = [](const Codes& in) { return mix(in, in.size(), 0xFFFF); };
    const Fenced source(noise(layout.bytesFor(count), 1), fence);
    Bytes expected = noise(layout.bytesFor(count), 2);
    // Has to be made before the loop below fills `expected`. Both start from the same noise, so
    // the spare byte of a four-byte RGB pixel takes part in the comparison and must come out
    // alike.
    const Fenced actual(expected, fence);

    const auto convert = [&](uint8_t* line, size_t first, size_t length) {
        EXPECT_EQ(match(context, probe, layout.mapOf(source.data(), first, length),
                        layout.mapOf(line, first, length)),
                  MOX_OK);
    };
    for (size_t i = 0; i < count; ++i) convert(expected.data(), i, 1);
    convert(actual.data(), 0, count);
    EXPECT_EQ(actual.values(), expected)
        << "stride " << layout.stride << ", flags " << flags << ", " << count << " pixels";
}

TEST(InterleavedLines, MoveAlikeAtEveryLengthAndStayInsideTheLine) {
    const Layout layouts[] = {{IC_SPACE_RGB, 3, {0, 1, 2}},
                              {IC_SPACE_RGB, 3, {1, 2, 0}},
                              {IC_SPACE_RGB, 4, {2, 1, 0}},
                              {IC_SPACE_CMYK, 4, {0, 1, 2, 3}},
                              {IC_SPACE_CMYK, 4, {1, 3, 0, 2}}};
    for (const Layout& layout : layouts) {
        for (const XformFlags flags : {0U, XFORM_COMPOSE, XFORM_HQ}) {
            // The lengths lie just below, at and above 8, then at and above 16; 43 leaves a
            // remainder of 11 after two sixteens.
            for (const size_t count : {7, 8, 9, 16, 17, 43}) {
                expectSameAsPixelByPixel(layout, flags, count, Fence::Before);
                expectSameAsPixelByPixel(layout, flags, count, Fence::After);
            }
        }
    }
}

}  // namespace
}  // namespace zoepcm::test
