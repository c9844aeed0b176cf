// Adjusting pixels, lines and bitmaps.
#include <algorithm>

#include "base/bytes.h"
#include "frontend/common/color_cache.h"
#include "frontend/common/runs.h"
#include "frontend/tone/context.h"

namespace zoepcm::tone {
namespace {

// Where R and B lie in a pixel; G is always the second byte.
struct Layout {
    size_t red, blue, size;
};

constexpr Layout kRgb = {0, 2, 3};
constexpr Layout kBgr = {2, 0, 3};
constexpr Layout kBgrx = {2, 0, 4};

// Lines go in pieces of this many pixels. A piece of one colour is adjusted once and then repeated.
constexpr int32_t kRunLength = 32;

// Moves R and G towards their shares of the pixel's own sum and gives B the rest, so the sum is
// kept until the curve is applied. All source bytes are read before the first write, which lets
// source and destination be the same pixel.
template <Layout kLayout>
inline void adjustPixel(const TnlContext& context, const uint8_t* source, uint8_t* destination) {
    const uint32_t sum = source[0] + source[1] + source[2];
    const Pull& pull = context.pulls[sum];
    // For R, G, B = 100, 50, 30 pulled with half weight towards pure red, keep is 32768 and
    // pull.red is 180 * 32768, so red is 140, green 25 and blue 15 before the curve.
    const uint32_t red = (source[kLayout.red] * pull.keep + pull.red) >> kPullBits;
    const uint32_t green = (source[1] * pull.keep + pull.green) >> kPullBits;
    // The shares of R and G never add up to more than the whole, so something is left for B.
    destination[kLayout.blue] = context.clampedCurve[sum - red - green];
    destination[1] = context.clampedCurve[green];
    destination[kLayout.red] = context.clampedCurve[red];
    // In a three-byte layout this byte would belong to the next pixel, still unread when
    // converting in place, or lie past the buffer.
    if constexpr (kLayout.size == 4) destination[3] = 0;
}

template <Layout kLayout>
void adjustRun(const TnlContext& context, const uint8_t* source, uint8_t* destination) {
    std::array<uint8_t, kLayout.size> pixel;
    adjustPixel<kLayout>(context, source, pixel.data());
    // Four pixels take 12 or 16 bytes, a whole number of 32-bit words. kRunLength is a multiple of
    // four, so eight stores fill the piece exactly.
    const std::array wholeWords = {pixel, pixel, pixel, pixel};
    for (size_t i = 0; i < kRunLength * sizeof pixel; i += sizeof wholeWords) {
        storeUnaligned(destination + i, wholeWords);
    }
}

// A count of 70 goes as 32, 32 and 6 pixels, and a count of 0 or less does nothing. The two
// buffers may be identical, but a destination that starts partway into the source would overwrite
// pixels not yet read.
template <Layout kLayout>
void adjustPixels(const TnlContext& context, const uint8_t* source, uint8_t* destination, int32_t count) {
    while (count > 0) {
        const int32_t pixels = std::min(count, kRunLength);
        const size_t bytes = pixels * kLayout.size;
        // Only full pieces are tested, because adjustRun writes kRunLength pixels whatever the
        // count.
        if (pixels == kRunLength && isRun(source, kLayout.size, pixels)) {
            adjustRun<kLayout>(context, source, destination);
        } else {
            for (size_t i = 0; i < bytes; i += kLayout.size) {
                adjustPixel<kLayout>(context, source + i, destination + i);
            }
        }
        count -= pixels;
        source += bytes;
        destination += bytes;
    }
}

// Only the context is checked, and the answer is 1 even if count leaves nothing to do. An order
// that is neither BGR nor BGRX is read as three-byte RGB.
int32_t adjustLine(const TnlContext* context, const uint8_t* source, uint8_t* destination, int32_t count,
                   uint32_t order) {
    if (!context) return 0;
    switch (order) {
    case TNL_ORDER_BGR: adjustPixels<kBgr>(*context, source, destination, count); break;
    case TNL_ORDER_BGRX: adjustPixels<kBgrx>(*context, source, destination, count); break;
    default: adjustPixels<kRgb>(*context, source, destination, count);
    }
    return 1;
}

// Pulls play no part here, so gray follows TNL_SetLC but not TNL_SetColor.
int32_t adjustGrayLine(const TnlContext* context, const uint8_t* source, uint8_t* destination,
                       int32_t count) {
    if (!context) return 0;
    for (int32_t i = 0; i < count; ++i) destination[i] = context->grayCurve[source[i]];
    return 1;
}

}  // namespace
}  // namespace zoepcm::tone

using namespace zoepcm;
using namespace zoepcm::tone;

int32_t TNL_1Line_RGB_S2D(TnlContext* context, const uint8_t* source, uint8_t* destination, int32_t count) {
    return adjustLine(context, source, destination, count, TNL_ORDER_RGB);
}

int32_t TNL_1Line_BGR_S2D(TnlContext* context, const uint8_t* source, uint8_t* destination, int32_t count) {
    return adjustLine(context, source, destination, count, TNL_ORDER_BGR);
}

int32_t TNL_1Line_GRAY_S2D(TnlContext* context, const uint8_t* source, uint8_t* destination, int32_t count) {
    return adjustGrayLine(context, source, destination, count);
}

int32_t TNL_1Line_RGB_S2S(TnlContext* context, uint8_t* line, int32_t count) {
    return adjustLine(context, line, line, count, TNL_ORDER_RGB);
}

int32_t TNL_1Line_BGR_S2S(TnlContext* context, uint8_t* line, int32_t count) {
    return adjustLine(context, line, line, count, TNL_ORDER_BGR);
}

int32_t TNL_1Line_GRAY_S2S(TnlContext* context, uint8_t* line, int32_t count) {
    return adjustGrayLine(context, line, line, count);
}

int32_t TNL_1Pixel_RGB_S2D(TnlContext* context, const uint8_t* source, uint8_t* destination) {
    return adjustLine(context, source, destination, 1, TNL_ORDER_RGB);
}

int32_t TNL_1Pixel_BGR_S2D(TnlContext* context, const uint8_t* source, uint8_t* destination) {
    return adjustLine(context, source, destination, 1, TNL_ORDER_BGR);
}

int32_t TNL_1Pixel_GRAY_S2D(TnlContext* context, const uint8_t* source, uint8_t* destination) {
    return adjustGrayLine(context, source, destination, 1);
}

int32_t TNL_1Pixel_RGB_S2S(TnlContext* context, uint8_t* pixel) {
    return adjustLine(context, pixel, pixel, 1, TNL_ORDER_RGB);
}

int32_t TNL_1Pixel_BGR_S2S(TnlContext* context, uint8_t* pixel) {
    return adjustLine(context, pixel, pixel, 1, TNL_ORDER_BGR);
}

int32_t TNL_1Pixel_GRAY_S2S(TnlContext* context, uint8_t* pixel) {
    return adjustGrayLine(context, pixel, pixel, 1);
}

// Answers 0 for success and -1 for a null context, where adjustLine answers 1 and 0.
int32_t TNL_1Line_S2D(TnlContext* context, const uint8_t* source, uint8_t* destination, int32_t count,
                      uint32_t order) {
    return adjustLine(context, source, destination, count, order) ? 0 : -1;
}

int32_t TNL_1Line_S2S(TnlContext* context, uint8_t* line, int32_t count, uint32_t order) {
    return TNL_1Line_S2D(context, line, line, count, order);
}

int32_t TNL_1color(TnlContext* context, uint32_t color, uint32_t order) {
    uint8_t pixel[4];
    storeUnaligned(pixel, color & kWhiteWord);
    // Any order but RGB counts as BGR here, whereas adjustLine falls back to RGB. Both layouts
    // have three bytes, so the fourth byte of the answer is still the one from the masked color.
    if (!adjustLine(context, pixel, pixel, 1, order == TNL_ORDER_RGB ? TNL_ORDER_RGB : TNL_ORDER_BGR)) {
        return -1;
    }
    return loadUnaligned<int32_t>(pixel);
}

int32_t TNL_1Line_forPlane(TnlContext* context, const uint8_t* source, uint8_t* destination, int32_t width,
                           uint32_t order) {
    return adjustLine(context, source, destination, width, order);
}

int32_t TNL_1Plane_S2D_DIB(TnlContext* context, const uint8_t* source, uint8_t* destination, int32_t width,
                           int32_t height, uint32_t order) {
    if (!context) return 0;
    // This must agree with adjustLine, which takes three bytes a pixel for every order but BGRX.
    const size_t pixelSize = order == TNL_ORDER_BGRX ? kBgrx.size : kRgb.size;
    // Rows are padded to a multiple of 4 bytes: 5 RGB pixels take 15 bytes and step by 16. A
    // negative width counts as 0, since the product would otherwise become a huge size_t.
    const size_t rowBytes = (std::max(width, 0) * pixelSize + 3) / 4 * 4;
    for (int32_t row = 0; row < height; ++row) {
        adjustLine(context, source + row * rowBytes, destination + row * rowBytes, width, order);
    }
    return 1;
}

int32_t TNL_1Plane_S2S_DIB(TnlContext* context, uint8_t* bitmap, int32_t width, int32_t height,
                           uint32_t order) {
    return TNL_1Plane_S2D_DIB(context, bitmap, bitmap, width, height, order);
}
