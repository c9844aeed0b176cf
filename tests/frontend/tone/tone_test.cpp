/*
 * Checks the tone conversion against a plain model of it. Settings works out what one pixel should
 * become, using the public tables that the first two tests verify against their formulas, so a
 * wrong table can't hide behind a matching model. testPixels makes a line, adjusted runs the model
 * over it, and laidOut turns it into bytes of one channel order for comparison with the driver's
 * output. Further tests cover limits, null handles and running out of memory.
 */
#include <gtest/gtest.h>
#include <zoepcm/driver.h>
#include <zoepcm/lowlevel/tone_tables.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "tests/frontend/common/heap_watch.h"

namespace zoepcm::test {
namespace {

using Bytes = std::vector<uint8_t>;
using Pixel = std::array<uint8_t, 3>;
using Tone = std::unique_ptr<TnlContext, decltype(&zotnlTerminate)>;

struct Settings {
    uint16_t display = 0;
    int16_t a = 0, b = 0, lightness = 0, contrast = 0;

    Tone start() const {
        return {zotnlInitialize("model", display, a, b, lightness, contrast, 0), zotnlTerminate};
    }

    // Moves a value some tenths of the way to the lightness curve, then that result toward the
    // contrast curve, so the second table is read at lit, not at i. Divisions truncate toward
    // zero. With kWarm, 20 goes 4 tenths of the way to 92, giving 20 + 288 / 10 = 48, then 6
    // tenths of the way to 86, giving 48 + 228 / 10 = 70.
    uint8_t curve(int i) const {
        const int lit = i + std::abs(lightness) * ((lightness < 0 ? dal_tbl : hil_tbl)[display][i] - i) / 10;
        return lit + std::abs(contrast) * ((contrast < 0 ? loc_tbl : hic_tbl)[display][lit] - lit) / 10;
    }

    // Pulls red and green toward their shares of the pixel's sum and gives blue the rest, so the
    // sum holds until the channels are capped. The curves come last, on the capped values.
    Pixel adjust(Pixel pixel) const {
        // The maps have 21 cells for each of a and b, with the neutral setting in the middle at
        // 220. kWarm gives 220 + 7 + 63 = 290.
        const int at = 220 + a - 21 * b, sum = pixel[0] + pixel[1] + pixel[2];
        const int weight = la_tbl[display][sum / 2] * static_cast<int>(256 * vmap[display][at]);
        const auto pulled = [&](int value, float share) {
            const int target = static_cast<int>(1024 * share) * sum / 1024;
            return (value * 65536 + (target - value) * weight) / 65536;
        };
        const int red = pulled(pixel[0], rmap[display][at]), green = pulled(pixel[1], gmap[display][at]);
        // Blue is capped only from above, and curve uses it as an index, so it must not be
        // negative.
        EXPECT_GE(sum - red - green, 0);
        return {curve(std::min(red, 255)), curve(std::min(green, 255)),
                curve(std::min(sum - red - green, 255))};
    }
};

constexpr Settings kWarm = {0, 7, -3, 4, -6};

// Noise between runs, one of which ends the line.
std::vector<Pixel> testPixels() {
    std::mt19937 random(1);
    std::vector<Pixel> pixels(70, {255, 255, 255});
    for (int i = 0; i < 300; ++i) {
        // One code in four is 0 or 255, so the caps and the ends of the tables come up often.
        const auto code = [&] { return static_cast<uint8_t>(random() % 4 ? random() : random() % 2 * 255); };
        pixels.push_back({code(), code(), code()});
    }
    pixels.insert(pixels.end(), 75, {20, 90, 200});
    return pixels;
}

Bytes laidOut(const std::vector<Pixel>& pixels, uint32_t order, uint8_t fourth = 0) {
    Bytes bytes;
    for (Pixel pixel : pixels) {
        if (order == TNL_ORDER_BGR || order == TNL_ORDER_BGRX) std::swap(pixel[0], pixel[2]);
        bytes.insert(bytes.end(), pixel.begin(), pixel.end());
        if (order == TNL_ORDER_BGRX) bytes.push_back(fourth);
    }
    // Gives up spare capacity, so that a sanitizer can notice an access past the last byte.
    bytes.shrink_to_fit();
    return bytes;
}

std::vector<Pixel> adjusted(std::vector<Pixel> pixels, const Settings& settings) {
    for (Pixel& pixel : pixels) pixel = settings.adjust(pixel);
    return pixels;
}

TEST(ToneTables, CurvesFollowTheirRules) {
    const auto power = [](double top, int i, double gamma) {
        return std::floor(top * std::pow(i / top, gamma));
    };
    for (int half : {0, 1}) {
        for (int i = 0; i < 256; ++i) {
            EXPECT_EQ(hil_tbl[half][i], power(255, i, 0.4));
            EXPECT_EQ(dal_tbl[half][i], power(255, i, 2.4));
            // The upper half mirrors the lower one, which the loop has checked by then: entry 200
            // must be 255 minus entry 55, or 255 - 10 = 245.
            EXPECT_EQ(hic_tbl[half][i], i < 128 ? power(127, i, 3) : 255 - hic_tbl[half][255 - i]);
            EXPECT_EQ(loc_tbl[half][i], i < 128 ? power(127, i, 0.4) : 255 - loc_tbl[half][255 - i]);
        }
        // The weight is 0 for black and white and peaks at 256 in entry 191. The largest sum, 765,
        // halves to 382, the last entry.
        for (int i = 0; i < 383; ++i) {
            EXPECT_EQ(la_tbl[half][i],
                      i ? std::floor(256 * std::sqrt(i < 192 ? (i - 1) / 190.0 : (382 - i) / 191.0)) : 0);
        }
    }
}

TEST(ToneTables, MapsInterpolateAlongTheEdgeOfTheSquare) {
    // Each row holds a and b for a ring of size one, the shares of red and green, and the strength
    // for display 1. The last row repeats the first to close the loop.
    const double edge[9][5] = {{1, 0, 1, 0, 0.3},      {1, 1, 0.5, 0.5, 0.7}, {0, 1, 0.25, 0.75, 0.56},
                               {-1, 1, 0, 1, 0.4},     {-1, 0, 0, 0.5, 0.6},  {-1, -1, 0, 0, 0.6},
                               {0, -1, 0.25, 0, 0.56}, {1, -1, 0.5, 0, 0.5},  {1, 0, 1, 0, 0.3}};
    for (int piece = 0; piece < 8; ++piece) {
        for (int ring = 1; ring <= 10; ++ring) {
            // Stops before the piece's end, which is the next piece's start. Ten rings of eight
            // pieces make 440 cells.
            for (int step = 0; step < ring; ++step) {
                const auto value = [&](int i) {
                    return std::lerp(edge[piece][i], edge[piece + 1][i], 1.0 * step / ring);
                };
                const long at = 220 + std::lround(ring * value(0)) - 21 * std::lround(ring * value(1));
                for (int half : {0, 1}) {
                    EXPECT_EQ(rmap[half][at], static_cast<float>(value(2)));
                    EXPECT_EQ(gmap[half][at], static_cast<float>(value(3)));
                    EXPECT_EQ(vmap[half][at],
                              static_cast<float>((half ? value(4) : 0.7) * std::pow(ring / 10.0, 1.5)));
                }
            }
        }
    }
    // The rings leave out the center. Its strength of 0 makes the weight 0, so neutral settings
    // keep each color.
    EXPECT_EQ(rmap[0][220] + gmap[0][220] + vmap[0][220] + vmap[1][220], 0);
}

TEST(Tone, FullRedTurnsMidGrayAsWorkedOutByHand) {
    // The sum is 384 and the weight 255 * 179. Red moves from 128 toward 384 and reaches 306,
    // green moves toward 0 and reaches 38, and blue gets 384 - 306 - 38 = 40. Red is then capped
    // at 255.
    Bytes line = {128, 128, 128, 0, 0, 0, 255, 255, 255};
    EXPECT_EQ(zotnlConvertRGBLine(Settings{.a = 10}.start().get(), line.data(), line.data(), 3), 1u);
    EXPECT_EQ(line, (Bytes{255, 38, 40, 0, 0, 0, 255, 255, 255}));
}

TEST(Tone, EverySettingEqualsThePlainModel) {
    const std::vector<Pixel> pixels = testPixels();
    const Bytes source = laidOut(pixels, TNL_ORDER_RGB);
    // 441 is 21 * 21, so each display meets every pair of a and b and every pair of lightness and
    // contrast. Run 500 is display 1 with across 7 and down -8.
    for (int i = 0; i < 2 * 441; ++i) {
        const auto across = static_cast<int16_t>(i % 21 - 10), down = static_cast<int16_t>(i / 21 % 21 - 10);
        const Settings settings = {static_cast<uint16_t>(i / 441), across, down, down, across};
        const Tone tone = settings.start();
        Bytes line(source.size());
        zotnlConvertRGBLine(tone.get(), source.data(), line.data(), pixels.size());
        ASSERT_EQ(line, laidOut(adjusted(pixels, settings), TNL_ORDER_RGB)) << i;
        zotnlConvertGrayLine(tone.get(), source.data(), line.data(), line.size());
        for (size_t x = 0; x < line.size(); ++x) ASSERT_EQ(line[x], settings.curve(source[x]));
    }
}

TEST(Tone, LinesComeInEveryOrderAndInPlace) {
    const Tone tone = kWarm.start();
    const std::vector<Pixel> pixels = testPixels();
    const auto count = static_cast<int32_t>(pixels.size());
    // `success` is 1 or 0 depending on the function, and a null handle returns one less. `more`
    // carries the order for the functions that take it.
    const auto expectLine = [&](uint32_t order, int success, auto toDestination, auto inPlace, auto... more) {
        Bytes source = laidOut(pixels, order, 0xA5), line(source.size(), 0xEE);
        EXPECT_EQ(toDestination(tone.get(), source.data(), line.data(), count, more...), success);
        EXPECT_EQ(inPlace(tone.get(), source.data(), count, more...), success);
        // The expected fourth byte is 0, so neither the source's 0xA5 nor the 0xEE already in the
        // line may remain there.
        EXPECT_EQ(line, laidOut(adjusted(pixels, kWarm), order));
        // A negative count must change nothing: a second conversion would show in the next
        // comparison.
        EXPECT_EQ(inPlace(tone.get(), source.data(), -1, more...), success);
        EXPECT_EQ(source, line);
        EXPECT_EQ(inPlace(nullptr, source.data(), count, more...), success - 1);
    };
    expectLine(TNL_ORDER_RGB, 1, TNL_1Line_RGB_S2D, TNL_1Line_RGB_S2S);
    expectLine(TNL_ORDER_BGR, 1, TNL_1Line_BGR_S2D, TNL_1Line_BGR_S2S);
    for (uint32_t order = 0; order < 4; ++order) expectLine(order, 0, TNL_1Line_S2D, TNL_1Line_S2S, order);
}

TEST(Tone, NothingToConvertNeedsNoBuffers) {
    const Tone tone = kWarm.start();
    for (int32_t count : {0, -1}) {
        EXPECT_EQ(zotnlConvertRGBLine(tone.get(), nullptr, nullptr, count), 1u);
        EXPECT_EQ(zotnlConvertGrayLine(tone.get(), nullptr, nullptr, count), 1u);
        EXPECT_EQ(zotnlConvertDIBPlane(tone.get(), nullptr, nullptr, count, 3), 1u);
        EXPECT_EQ(zotnlConvertDIBPlane(tone.get(), nullptr, nullptr, 3, count), 1u);
        EXPECT_EQ(TNL_1Line_BGR_S2S(tone.get(), nullptr, count), 1);
        EXPECT_EQ(TNL_1Line_S2D(tone.get(), nullptr, nullptr, count, TNL_ORDER_BGRX), 0);
    }
}

TEST(Tone, TheSameBytesInTheOtherOrderAreAnotherColor) {
    const Tone tone = kWarm.start();
    const Pixel bytes = {20, 90, 200}, asRgb = kWarm.adjust(bytes), swapped = kWarm.adjust({200, 90, 20});
    // The model takes RGB only, so BGR bytes are swapped before it and swapped back after.
    const Pixel asBgr = {swapped[2], swapped[1], swapped[0]};
    const auto expectPixel = [&](Pixel expected, auto toDestination, auto inPlace) {
        Pixel source = bytes, pixel = bytes;
        EXPECT_EQ(toDestination(tone.get(), source.data(), pixel.data()), 1);
        EXPECT_EQ(inPlace(tone.get(), source.data()), 1);
        EXPECT_EQ(pixel, expected);
        EXPECT_EQ(source, expected);
    };
    expectPixel(asRgb, TNL_1Pixel_RGB_S2D, TNL_1Pixel_RGB_S2S);
    expectPixel(asBgr, TNL_1Pixel_BGR_S2D, TNL_1Pixel_BGR_S2S);
    expectPixel({kWarm.curve(20), 90, 200}, TNL_1Pixel_GRAY_S2D, TNL_1Pixel_GRAY_S2S);

    const auto wordOf = [](Pixel pixel) { return pixel[0] | pixel[1] << 8 | pixel[2] << 16; };
    EXPECT_EQ(TNL_1color(tone.get(), wordOf(bytes), 0), wordOf(asRgb));
    // The first channel is the lowest byte, so the bytes make 0xC85A14. The result must come back
    // without the 0x7F on top.
    EXPECT_EQ(TNL_1color(tone.get(), wordOf(bytes) | 0x7F000000, 5), wordOf(asBgr));
    EXPECT_EQ(TNL_1color(nullptr, 0, 0), -1);
}

TEST(Tone, BitmapRowsArePaddedToFourBytes) {
    const Tone tone = kWarm.start();
    const std::vector<Pixel> row = {{1, 2, 3}, {200, 90, 20}, {90, 90, 90}};
    for (uint32_t order = 0; order < 3; ++order) {
        const auto twoRows = [](const Bytes& pixels) {
            // Three pixels of three bytes fill 9 of a row's 12. The 0xEE in the other 3 must
            // survive the conversion.
            Bytes bitmap(24, 0xEE);
            for (int start : {0, 12}) std::ranges::copy(pixels, bitmap.begin() + start);
            return bitmap;
        };
        Bytes source = twoRows(laidOut(row, order, 0xA5)), bitmap(24, 0xEE);
        if (order == TNL_ORDER_RGB) {
            EXPECT_EQ(zotnlConvertDIBPlane(tone.get(), source.data(), bitmap.data(), 3, 2), 1u);
        } else {
            EXPECT_EQ(TNL_1Plane_S2D_DIB(tone.get(), source.data(), bitmap.data(), 3, 2, order), 1);
        }
        EXPECT_EQ(bitmap, twoRows(laidOut(adjusted(row, kWarm), order)));
        EXPECT_EQ(TNL_1Plane_S2S_DIB(tone.get(), source.data(), 3, -2, order), 1);
        EXPECT_EQ(TNL_1Plane_S2S_DIB(tone.get(), source.data(), 3, 2, order), 1);
        EXPECT_EQ(source, bitmap);
    }
}

TEST(Tone, BadSettingsAreRefusedAndChangeNothing) {
    const TnlParams params = {};
    const Tone tone(TNL_start(&params), zotnlTerminate);
    // Until a default is set, even values within range are refused and white converts to 0.
    EXPECT_EQ(TNL_SetColor(tone.get(), -10, 10), 0);
    EXPECT_EQ(TNL_SetLC(tone.get(), 1, 1), 0);
    EXPECT_EQ(TNL_1color(tone.get(), 0xFFFFFF, 0), 0);

    ASSERT_TRUE(TNL_SetDefaultForPrinter(tone.get()) && TNL_SetLC(tone.get(), 0, 0));
    EXPECT_EQ(TNL_SetColor(tone.get(), 11, 0), 0);
    // One bad value refuses both. Had the 5 been kept, the color below would change.
    EXPECT_EQ(TNL_SetLC(tone.get(), 5, -11), 0);
    EXPECT_EQ(TNL_1color(tone.get(), 0x123456, 0), 0x123456);

    const HeapWatch watch;
    EXPECT_FALSE(Settings{.b = -11}.start());
    EXPECT_FALSE(Settings{.lightness = 11}.start());
    EXPECT_EQ(watch.liveBlocks(), 0u);
    EXPECT_EQ(zotnlTerminate(nullptr), 0u);
    EXPECT_EQ(TNL_start(nullptr), nullptr);
    EXPECT_EQ(TNL_startExt(nullptr, "model", 0), nullptr);
}

TEST(Tone, StartFailsCleanlyWithoutMemory) {
    EXPECT_EQ(sweepHeap([](const HeapWatch& watch) {
                  const Tone tone = kWarm.start();
                  // The start must fail exactly when an allocation did, neither without cause nor
                  // unnoticed.
                  EXPECT_EQ(!tone, watch.hasFailed());
              }),
              1u);
}

}  // namespace
}  // namespace zoepcm::test
