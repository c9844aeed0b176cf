// Every layout and coding against a model that addresses and scales one sample at a time.
#include "base/bytes.h"
#include "tests/match/probe.h"

namespace zoepcm::test {
namespace {

constexpr size_t kPixels = 1100;  // more than one chunk of any size

// The two colour spaces fix the channel counts and, together with the flags, the width and type of
// the slots that the Probe works on.
struct Chain {
    ICSignature in, out;
    XformFlags flags;
};

// Between them the chains reach the byte, word and float slots of Probe::run, with pixels of up to
// four channels and of more on either side. XYZ takes 11-bit codes even without XFORM_HQ, so the
// chains that fold with XYZ at one end use words instead of bytes.
constexpr Chain kChains[] = {
    {IC_SPACE_RGB, IC_SPACE_RGB, 0},
    {IC_SPACE_RGB, IC_SPACE_RGB, XFORM_DRAFT},
    {IC_SPACE_RGB, IC_SPACE_CMYK, XFORM_COMPOSE},
    {IC_SPACE_CMYK, IC_SPACE_LAB, XFORM_HQ},
    {IC_SPACE_CMYK, IC_SPACE_GRAY, XFORM_COMPOSE},
    {IC_SPACE_GRAY, IC_SPACE_CMYK, XFORM_COMPOSE | XFORM_HQ},
    {IC_SPACE_XYZ, IC_SPACE_CMYK, XFORM_COMPOSE},
    {IC_SPACE_RGB, IC_SPACE_XYZ, XFORM_COMPOSE},
    {IC_SPACE_LAB, IC_SPACE_XYZ, XFORM_FLOAT},
    {IC_SPACE_RGB, IC_SPACE_6CLR, XFORM_COMPOSE},
    {IC_SPACE_10CLR, IC_SPACE_RGB, XFORM_HQ},
    {IC_SPACE_5CLR, IC_SPACE_7CLR, XFORM_FLOAT},
};

// Widening repeats the high bits in the low ones, so full scale stays full scale: 255 becomes 255
// * 8 + 7 = 2047 in 11 bits, and 2047 becomes 2047 * 32 + 31 = 65535 in 16. The last line
// truncates, 0xABCD to 0xAB, and passes equal depths through. It must not be reached with a
// widening pair other than the three above, as the shift count would be negative.
int scaled(int value, int from, int to) {
    if (from == 8 && to == 11) return value * 8 + value / 32;
    if (from == 8 && to == 16) return value * 257;
    if (from == 11 && to == 16) return value * 32 + value / 64;
    return value >> (from - to);
}

// The order counts: the test below steps through these by number and pairs each with one that lies
// one or two places on. A new shape also needs a higher kShapes there.
enum class Shape { Tight, Backwards, Padded, PaddedBackwards, Planar, Rectangle, BottomUp };

// Memory that ends with the last sample, so that the sanitizers see any access beyond it.
template <typename Map>
struct Image {
    // The geometry comes first, then the size of the memory that follows from it, and last the
    // channel pointers, which need the memory in place.
    Image(Shape shape, unsigned channels, unsigned bits, unsigned seed) : sampleBytes(bits / 8) {
        // Padding is one spare byte for each pixel. Three 16-bit channels then have a stride of 7,
        // so that every other pixel has its samples at the other parity and some of them are
        // unaligned.
        const bool padded = shape == Shape::Padded || shape == Shape::PaddedBackwards;
        const bool backwards = shape == Shape::Backwards || shape == Shape::PaddedBackwards;
        map.channelCount = channels;
        map.pixelCount = kPixels;
        map.pixelStride = shape == Shape::Planar ? sampleBytes : channels * sampleBytes + padded;
        std::fill_n(map.bits, channels, bits);

        // The spare byte lies in front of the samples, not behind them, and so the memory still
        // ends with a sample.
        ptrdiff_t origin = padded;
        if (shape == Shape::Rectangle || shape == Shape::BottomUp) {
            // Rows have room for 45 pixels and 3 more bytes, of which the rectangle uses the 37
            // columns from 5 to 41. For three 8-bit channels a row is 138 bytes. The 1100 pixels
            // fill 29 rows and part of a thirtieth, rows 2 to 31.
            const int rowBytes = 45 * map.pixelStride + 3;
            map.isRectangle = 1;
            map.top = 2;
            map.left = 5;
            map.right = 42;
            map.rowBytes = shape == Shape::BottomUp ? -rowBytes : rowBytes;
            // With a negative row step, row 31 starts 31 rows below the origin. An origin 32 rows
            // up keeps that row inside the memory.
            if (shape == Shape::BottomUp) origin = 32 * rowBytes;
        }
        // The distance from one channel of a pixel to the next: a whole plane if planar, otherwise
        // one sample.
        const ptrdiff_t apart = shape == Shape::Planar ? kPixels * sampleBytes : sampleBytes;
        ptrdiff_t last = 0;
        // The largest offset need not belong to the last pixel. In a bottom-up image it is in the
        // first row, at pixel 36, so all offsets are tried.
        for (size_t i = 0; i < kPixels; ++i) last = std::max(last, offsetOf(i));
        // The noise also fills the bytes that belong to no channel, so a write to one of them
        // shows when two images of the same seed are compared.
        memory = noise(origin + last + (channels - 1) * apart + sampleBytes, seed);
        for (unsigned c = 0; c < channels; ++c) {
            map.channel[c] = &memory[origin + (backwards ? channels - 1 - c : c) * apart];
        }
    }

    // The byte offset of pixel i from its channel pointer. The numbers 2, 5 and 37 repeat the
    // constructor's top, left and right - left, and have to change with them. Pixel 40, for
    // example, is in row 3, column 8. The cast keeps the negative row step of a bottom-up image
    // signed.
    ptrdiff_t offsetOf(ptrdiff_t i) const {
        if (!map.isRectangle) return i * map.pixelStride;
        return (2 + i / 37) * static_cast<int32_t>(map.rowBytes) + (5 + i % 37) * map.pixelStride;
    }

    // Samples are one or two bytes wide here, and the two-byte ones can lie at odd addresses in
    // the padded shapes, which rules out a plain uint16_t read.
    int get(size_t i, unsigned c) const {
        const uint8_t* sample = map.channel[c] + offsetOf(i);
        return sampleBytes == 1 ? *sample : loadUnaligned<uint16_t>(sample);
    }

    // Copies the first bytes of the int, which are its low-order ones on a little-endian machine.
    // The value must already fit the sample.
    void set(size_t i, unsigned c, int value) {
        std::memcpy(map.channel[c] + offsetOf(i), &value, sampleBytes);
    }

    unsigned sampleBytes;
    Bytes memory;
    // The channel pointers lead into `memory`, so a copied Image would still point at the memory
    // of the one it was copied from. Fields that the constructor does not set stay zero, such as
    // isRectangle in the shapes without rows.
    Map map{};
};

// Runs one chain from one layout to another and compares it with a slow model, which takes each
// pixel alone: scale to the probe's codes, apply the same function, scale to the destination
// depth.
template <typename Map>
void expectModel(const Chain& chain, Shape from, int fromBits, Shape to, int toBits) {
    TestContext context;
    Probe probe(chain.in, chain.out, chain.flags);
    const Image<Map> source(from, probe.xform.inChannels, fromBits, 1);
    // Both destinations start from the same seed. They can only be equal at the end if the call
    // left each byte outside the channels as it was.
    Image<Map> actual(to, probe.xform.outChannels, toBits, 2);
    Image<Map> expected(to, probe.xform.outChannels, toBits, 2);

    for (size_t i = 0; i < kPixels; ++i) {
        Codes in(probe.xform.inChannels);
        for (unsigned c = 0; c < in.size(); ++c) in[c] = scaled(source.get(i, c), fromBits, probe.inBits());
        const Codes out = probe.function(in);
        for (unsigned c = 0; c < out.size(); ++c) expected.set(i, c, scaled(out[c], probe.outBits(), toBits));
    }
    ASSERT_EQ(match(context, probe, source.map, actual.map), MOX_OK);
    EXPECT_TRUE(actual.memory == expected.memory);
    // The context is new for each call, so the count covers this match alone. Only the float
    // chains are expected to allocate.
    EXPECT_EQ(context.allocations() > 0, chain.flags == XFORM_FLOAT);
}

TEST(Layouts, ChangeNoValueAndNoByteOutsideTheDestinationChannels) {
    constexpr int kShapes = 7;
    for (const Chain& chain : kChains) {
        for (int shape = 0; shape < kShapes; ++shape) {
            for (auto [fromBits, toBits] : {std::pair{8, 8}, {8, 16}, {16, 8}}) {
                SCOPED_TRACE(testing::Message() << "chain " << &chain - kChains << ", shape " << shape
                                                << ", bits " << fromBits << " to " << toBits);
                const auto from = static_cast<Shape>(shape);
                // Source and destination always differ in shape. From Rectangle, number 5, equal
                // depths go to (5 + 2) % 7 = 0, Tight, and unequal depths to 6, BottomUp. Over the
                // whole loop each shape serves on both sides.
                const auto to = static_cast<Shape>((shape + (fromBits == toBits ? 2 : 1)) % kShapes);
                // Pixmap is used only up to four channels on both sides. PixmapExt runs every
                // chain, the narrow ones included.
                const bool narrow = computNumComps(chain.in) <= 4 && computNumComps(chain.out) <= 4;
                if (narrow) expectModel<Pixmap>(chain, from, fromBits, to, toBits);
                expectModel<PixmapExt>(chain, from, fromBits, to, toBits);
            }
        }
    }
}

// The colour-list counterpart of expectModel. Values are 16 bits wide on both sides, and the list
// is its own destination, so the model also has to read a colour's inputs before it writes the
// outputs.
template <typename Record>
void expectColorModel(const Chain& chain, auto matchColors) {
    TestContext context;
    Probe probe(chain.in, chain.out, chain.flags);
    std::vector<Record> colors(kPixels);
    // Noise in every value, also in those beyond the input channels, makes it visible which ones
    // the call keeps.
    std::memcpy(colors.data(), noise(kPixels * sizeof(Record)).data(), kPixels * sizeof(Record));

    std::vector<Record> expected = colors;
    for (Record& color : expected) {
        Codes in(probe.xform.inChannels);
        for (unsigned c = 0; c < in.size(); ++c) in[c] = scaled(color.value[c], 16, probe.inBits());
        const Codes out = probe.function(in);
        for (unsigned c = 0; c < out.size(); ++c) color.value[c] = scaled(out[c], probe.outBits(), 16);
        // Three output channels other than XYZ also clear the fourth value. With XYZ, or with any
        // other number of channels, the values after the last output keep what they held.
        if (out.size() == 3 && chain.out != IC_SPACE_XYZ) color.value[3] = 0;
    }
    ASSERT_EQ(matchColors(context, probe, colors.data(), colors.data(), kPixels), MOX_OK);
    EXPECT_EQ(std::memcmp(colors.data(), expected.data(), kPixels * sizeof(Record)), 0);
}

TEST(Layouts, ColorListsConvertOntoThemselvesAndKeepTheirSpareValues) {
    for (const Chain& chain : kChains) {
        SCOPED_TRACE(&chain - kChains);
        if (computNumComps(chain.in) <= 4 && computNumComps(chain.out) <= 4)
            expectColorModel<Color>(chain, MOX_MatchColors);
        expectColorModel<ExColor>(chain, MOX_MatchColorsExt);
    }
}

TEST(Layouts, ALineMayGrowOrShrinkOverItsOwnMemory) {
    TestContext context;
    // Growing is the hard direction. From gray to six inks, the first 1024 pixels yield 6144
    // bytes, more than the 2500 bytes of the whole input, so a pass from the front would overwrite
    // pixels not yet read.
    for (auto [in, out] : {std::pair{IC_SPACE_RGB, IC_SPACE_CMYK},
                           {IC_SPACE_CMYK, IC_SPACE_RGB},
                           {IC_SPACE_GRAY, IC_SPACE_6CLR}}) {
        Probe probe(in, out);
        const unsigned inputs = probe.xform.inChannels, outputs = probe.xform.outChannels;
        Bytes line = noise(2500 * inputs);
        // The model must run before the line is resized, as it converts whatever the vector holds
        // up to its end.
        const Bytes expected = mixed(line, inputs, outputs);
        // The larger of the two sizes holds both lines. Resizing may move the storage, so the maps
        // are made only afterwards.
        line.resize(2500 * std::max(inputs, outputs));
        ASSERT_EQ(match(context, probe, lineOf<PixmapExt>(line.data(), inputs, 2500),
                        lineOf<PixmapExt>(line.data(), outputs, 2500)),
                  MOX_OK);
        // After a shrinking conversion, old input remains behind the result and is cut off before
        // the comparison: 10000 bytes of CMYK leave 7500 of RGB.
        line.resize(expected.size());
        EXPECT_TRUE(line == expected) << inputs << " to " << outputs;
    }
}

TEST(Layouts, AFoldedTransformWorksInPlaceOnlyWhereEveryByteIsADestinationChannel) {
    TestContext context;
    for (ICSignature in : {IC_SPACE_RGB, IC_SPACE_CMYK}) {
        for (ICSignature out : {IC_SPACE_GRAY, IC_SPACE_RGB, IC_SPACE_CMYK}) {
            Probe probe(in, out, XFORM_COMPOSE);
            // Otherwise the probe would fill ten slots for each pixel, and in place that runs over
            // the pixels that follow, and beyond the line at its end.
            probe.fillsWidePixels = false;
            const unsigned inputs = probe.xform.inChannels, outputs = probe.xform.outChannels;
            Bytes line = noise(4 * kPixels);
            Bytes expected = line;
            // `end` is the end of a four-byte pixel, whose channels sit in its last bytes on both
            // sides. Bytes in front of the output channels keep their noise in the expected line.
            for (auto end = expected.end(); end != expected.begin(); end -= 4) {
                std::ranges::copy(mix(Codes(end - inputs, end), outputs, 255), end - outputs);
            }
            ASSERT_EQ(match(context, probe, lineOf(&line[4 - inputs], inputs, kPixels, 4),
                            lineOf(&line[4 - outputs], outputs, kPixels, 4)),
                      MOX_OK);
            EXPECT_TRUE(line == expected) << inputs << " to " << outputs;
            // The second run starts at pixel 1024. It gets the line itself only with four outputs.
            // With fewer, the run would leave its rubbish in spare bytes that belong to the
            // caller, so it has to work elsewhere.
            EXPECT_EQ(probe.lastPixels == &line[4 * 1024], outputs == 4);
        }
    }
}

// The extended call always goes through the packers, which read each chunk before they write it back.
TEST(Layouts, AnExtendedMapOntoItselfThroughAFoldedTransformGoesThroughTheBuffer) {
    TestContext context;
    Probe probe(IC_SPACE_CMYK, IC_SPACE_CMYK, XFORM_COMPOSE);
    probe.fillsWidePixels = false;
    Bytes line = noise(4 * kPixels);
    const Bytes expected = mixed(line, 4, 4);
    const auto map = lineOf<PixmapExt>(line.data(), 4, kPixels, 4);
    ASSERT_EQ(match(context, probe, map, map), MOX_OK);
    EXPECT_TRUE(line == expected);
    // The 1100 pixels are split into a full chunk of 1024 and the 76 that remain.
    EXPECT_EQ(probe.counts, (std::vector<int>{1024, 76}));
    const auto* runPixels = static_cast<const uint8_t*>(probe.lastPixels);
    EXPECT_TRUE(runPixels < line.data() || runPixels >= line.data() + line.size());
}

TEST(Layouts, SamplesPassUnscaledWhileAChainIsSampled) {
    TestContext context;
    Probe probe(IC_SPACE_RGB, IC_SPACE_RGB, XFORM_HQ);
    probe.xform.composing = 1;
    // The extra 1 tells the two cases apart. Unscaled, 2046 becomes 2047. Scaled to 11 bits and
    // back, it would be 63, then 64, then 64 * 32 + 1 = 2049, whereas 64 and 1984 would come back
    // the same either way.
    probe.function = [](const Codes& in) { return Codes{in[2], in[1], in[0] + 1}; };
    std::vector<uint16_t> nodes{2046, 64, 1984};
    auto map = lineOf<PixmapExt>(nodes.data(), 3, 1, 0, 16);
    map.isRectangle = 1;  // empty, and not looked at
    ASSERT_EQ(match(context, probe, map, map), MOX_OK);
    EXPECT_EQ(nodes, (std::vector<uint16_t>{1984, 64, 2047}));
}

TEST(Layouts, PackedPixelsExpandAndPackByTheirFields) {
    // `word` is the packed pixel in memory, `codes` what the probe must be given for it, and
    // `back` the pixel once the same codes are packed again. Bits outside the three fields return
    // as zero, so 0xFF, 0xFF becomes 0xFE, 0xFF with 5-5-5.
    struct Case {
        std::array<uint16_t, 3> bits;
        XformFlags flags;
        Bytes word;
        Codes codes;
        Bytes back;
    };
    // The 16-bit words are stored low byte first and the 10-10-10 words high byte first. In the
    // second case 0x0886 holds the fields 1, 2 and 3, which round to 8, 16 and 25 of 255. With
    // XFORM_HQ the 5-6-5 fields still go through bytes: green 32 becomes 130, then 130 * 257 >> 5
    // = 1044.
    const Case cases[] = {
        {{5, 5, 5}, 0, {0xFF, 0xFF}, {255, 255, 255}, {0xFE, 0xFF}},
        {{5, 5, 5}, XFORM_COMPOSE, {0x86, 0x08}, {8, 16, 25}, {0x86, 0x08}},
        {{5, 6, 5}, 0, {0x1F, 0x04}, {0, 130, 255}, {0x1F, 0x04}},
        {{5, 6, 5}, XFORM_HQ, {0x1F, 0x04}, {0, 130 * 257 >> 5, 2047}, {0x1F, 0x04}},
        // Red 512, green 3, blue 1023; on the 8-bit path they return as 514, 4 and 1023.
        {{10, 10, 10}, 0, {0x80, 0x00, 0x3F, 0xFF}, {128, 1, 255}, {0x80, 0x80, 0x4F, 0xFC}},
        {{10, 10, 10}, XFORM_HQ, {0x80, 0x00, 0x3F, 0xFF}, {1025, 6, 2047}, {0x80, 0x00, 0x3F, 0xFC}},
    };
    TestContext context;
    for (const Case& test : cases) {
        SCOPED_TRACE(&test - cases);
        Probe probe(IC_SPACE_RGB, IC_SPACE_RGB, test.flags);
        probe.function = [&](const Codes& in) {
            EXPECT_EQ(in, test.codes);
            return in;
        };
        // The middle column of two rows of three pixels.
        const size_t size = test.word.size();
        Bytes image = noise(6 * size);
        Bytes expected = image;
        // Pixels 1 and 4 are the middle column. The other four stay noise in both images and must
        // not change.
        for (size_t pixel : {1, 4}) {
            std::ranges::copy(test.word, &image[pixel * size]);
            std::ranges::copy(test.back, &expected[pixel * size]);
        }
        Pixmap map = lineOf(image.data(), 3, 2, size);
        // Replaces the depth of 8 that lineOf set with the widths of the fields.
        std::ranges::copy(test.bits, map.bits);
        map.isPacked = map.isRectangle = 1;
        map.rowBytes = 3 * size;
        map.left = 1;
        map.right = 2;
        ASSERT_EQ(match(context, probe, map, map), MOX_OK);
        EXPECT_EQ(image, expected);
    }
}

TEST(Layouts, GamutChecksGiveOneByteForEachPixelOrColor) {
    TestContext context;
    for (XformFlags flags : {0U, XFORM_HQ, XFORM_COMPOSE}) {
        Probe probe(IC_SPACE_RGB, IC_SPACE_GAMUT, flags);
        // The verdict is simply the green code, which makes each expected byte readable from the
        // input.
        probe.function = [](const Codes& in) { return Codes{in[1]}; };

        const Color colors[] = {{{0, 0xFFFF, 0}}, {{0, 0x12FF, 0}}};
        const ExColor exColors[] = {{{0, 0x3400, 0}}, {{0, 0, 0xFFFF}}};
        // The fifth byte stays 9 if neither call writes more than its two results.
        Bytes results(5, 9);
        EXPECT_EQ(MOX_CheckColors(context, probe, colors, &results[0], 2), MOX_OK);
        EXPECT_EQ(MOX_CheckColorsExt(context, probe, exColors, &results[2], 2), MOX_OK);
        // A result is the high byte of the value, also by way of 11 bits: 0x12FF >> 5 is 151, and
        // 151 >> 3 is 0x12.
        EXPECT_EQ(results, (Bytes{0xFF, 0x12, 0x34, 0, 9}));

        Bytes pixels{0, 200, 0, 0, 7, 0};
        const Pixmap source = lineOf(pixels.data(), 3, 2);
        const auto sourceExt = lineOf<PixmapExt>(pixels.data(), 3, 2);
        Bytes bitmap(6, 9);
        const GamutBitmap column{0, bitmap.data(), 2, 1, 2, 1, 1, 0, 2};
        const GamutBitmap line{0, bitmap.data(), 2, 0, 0, 0, 0, 0, 0};
        EXPECT_EQ(MOX_CheckPixmap(context, probe, &source, &column, nullptr, 0), MOX_OK);
        EXPECT_EQ(MOX_CheckPixmapExt(context, probe, &sourceExt, &line, nullptr, 0), MOX_OK);
        // The line fills bytes 0 and 1. The column has rows of two bytes and takes the second byte
        // of rows 1 and 2, which are bytes 3 and 5. Bytes 2 and 4 belong to neither and stay 9.
        EXPECT_EQ(bitmap, (Bytes{200, 7, 9, 200, 9, 7}));
    }
}

}  // namespace
}  // namespace zoepcm::test
