// 8-bit RGB or CMY to hue, lightness and saturation and back.
#include <zoepcm/lowlevel/hls.h>

#include "operators/pixel_loop.h"

namespace zoepcm::operators {
namespace {

// Converts pixels of three 8-bit codes to hue, lightness and saturation and back, in integer
// arithmetic alone. toHls and fromHls each handle one pixel, and the Runs at the end of the file
// apply them to a chunk through runOnTriples. CMY takes the same path as RGB, complemented on the
// way in or out. Init creates an empty state, which the Runs take and Kill releases. Rounding
// makes a round trip inexact: RGB 200, 100, 50 becomes 14, 125, 153 and returns as 200, 99, 50.
constexpr int kTop = kTopNormalCode;
constexpr int kSectors = 6;  // of the hue circle, between the primaries and their complements

// The conversions need no tables, but an operator must have a state.
struct Conversion {};

EngineError initConversion(EngineContext* context, void** state) {
    constexpr Conversion kNoRecord;
    return initOperator(context, &kNoRecord, state, createState<Conversion, const Conversion&>);
}

enum class Primaries { Rgb, Cmy };

// Its own inverse: from these primaries to RGB, or from RGB to them.
template <Primaries Kind>
Triple<int> complementedIfCmy(const Triple<int>& color) {
    return Kind == Primaries::Cmy ? eachOf(color, [](int value) { return kTop - value; }) : color;
}

Codes toCodes(const Triple<int>& color) {
    return eachOf(color, [](int value) { return static_cast<uint16_t>(value); });
}

// The hue is first found in finer steps, 256 to a sector.
int hueCode(const Triple<int>& rgb, int largest, int range) {
    constexpr int kSectorSteps = 256;
    constexpr int kLastStep = kSectors * kSectorSteps - 1;
    const auto [red, green, blue] = rgb;
    const auto from = [&](int sector, int lean) {
        return sector * kSectorSteps + lean * kSectorSteps / range;
    };
    // Ties go to the first match, so yellow (255, 255, 0) is reached from red as step 256, the
    // start of sector 1. The caller must rule out greys, as range is a divisor.
    int step = red == largest     ? from(0, green - blue)
               : green == largest ? from(2, blue - red)
                                  : from(4, red - green);
    // Hues just short of red come out negative: 255, 0, 128 gives -128, then 1407, and so the code
    // 234.
    if (step < 0) step += kLastStep;  // one short of a turn, as the 8-bit hue is too
    return (step * kTop + kLastStep / 2) / kLastStep;
}

template <Primaries Kind>
Codes toHls(Conversion /*state*/, const Codes& in) {
    const Triple<int> rgb = complementedIfCmy<Kind>(capped(in, kTop));
    const auto [smallest, largest] = std::minmax({rgb[0], rgb[1], rgb[2]});
    const int sum = largest + smallest;
    const int range = largest - smallest;
    // Greys have no hue and take 0. Leaving here also keeps zero divisors from the steps below,
    // since sum is 0 or 2 * kTop only when all three channels are equal.
    if (range == 0) return toCodes({0, sum / 2, 0});
    const int widestRange = sum <= kTop ? sum : 2 * kTop - sum;
    // The cap is for full saturation: pure red gives (255 << 8) / 255 = 256, one more than the top
    // code.
    return toCodes(
        {hueCode(rgb, largest, range), sum / 2, std::min((range << kNormalBits) / widestRange, kTop)});
}

// `fraction` is in 256ths.
int scaled(int value, int fraction) {
    return (value * fraction + (1 << kNormalBits) / 2) >> kNormalBits;
}

Triple<int> hlsToRgb(const Triple<int>& hls) {
    const auto [hue, lightness, saturation] = hls;
    // Taking the distance to the nearer end keeps low from falling below 0 and high from passing
    // kTop, so the results fit a code without clamping.
    const int halfRange = scaled(std::min(lightness, kTop - lightness), saturation);
    const int high = lightness + halfRange;
    const int low = lightness - halfRange;
    // Hue 255 would open a seventh sector, as 255 * 6 / 255 = 6. The limit puts it at the far end
    // of the last one, next to red.
    const int sector = std::min(hue * kSectors / kTop, kSectors - 1);
    const int travel = scaled(high - low, hue * kSectors - sector * kTop);
    switch (sector) {
    case 0: return {high, low + travel, low};
    case 1: return {high - travel, high, low};
    case 2: return {low, high, low + travel};
    case 3: return {low, high - travel, high};
    case 4: return {low + travel, low, high};
    default: return {high, low, high - travel};
    }
}

template <Primaries Kind>
Codes fromHls(Conversion /*state*/, const Codes& in) {
    return toCodes(complementedIfCmy<Kind>(hlsToRgb(capped(in, kTop))));
}

}  // namespace
}  // namespace zoepcm::operators

using namespace zoepcm;
using namespace zoepcm::operators;

EngineError MOX_InitRGB2HLS(EngineContext* context, const void* /*params*/, void** state) {
    return initConversion(context, state);
}

EngineError MOX_RGB2HLS(EngineContext* context, void* pixels, void* state, uint16_t count) {
    return runOnTriples<Conversion, toHls<Primaries::Rgb>>(context, pixels, state, count);
}

EngineError MOX_CMY2HLS(EngineContext* context, void* pixels, void* state, uint16_t count) {
    return runOnTriples<Conversion, toHls<Primaries::Cmy>>(context, pixels, state, count);
}

EngineError MOX_KillRGB2HLS(EngineContext* context, void* state) {
    return killOperator<Conversion>(context, state);
}

EngineError MOX_InitHLS2CMY(EngineContext* context, const void* /*params*/, void** state) {
    return initConversion(context, state);
}

EngineError MOX_HLS2RGB(EngineContext* context, void* pixels, void* state, uint16_t count) {
    return runOnTriples<Conversion, fromHls<Primaries::Rgb>>(context, pixels, state, count);
}

EngineError MOX_HLS2CMY(EngineContext* context, void* pixels, void* state, uint16_t count) {
    return runOnTriples<Conversion, fromHls<Primaries::Cmy>>(context, pixels, state, count);
}

EngineError MOX_KillHLS2CMY(EngineContext* context, void* state) {
    return killOperator<Conversion>(context, state);
}
