// Monochrome output: from RGB to black, by one of three weightings.
#include <zoepcm/lowlevel/ct_kernels.h>

#include "frontend/ct/line.h"

namespace zoepcm::ct {
namespace {

// Turns RGB into one byte of black by taking a weighted mean of the channels from 255. The
// template holds the arithmetic, and each exported pair, one function for a colour word and one
// for a line, wraps the same instance, so both give equal answers for equal colours.
template <int kRed, int kGreen, int kBlue>
struct Weighting {
    // The mean stays within 0 to 255, so the cast loses nothing. Division drops the fraction: pure
    // red at 30, 59, 11 has mean 76 and gives black 179.
    static uint8_t blackOf(Rgb color) {
        return static_cast<uint8_t>(255 - (kRed * color.r + kGreen * color.g + kBlue * color.b) /
                                              (kRed + kGreen + kBlue));
    }

    static void convertLine(RgbLine line, uint8_t* destination, int32_t count) {
        for (size_t i = 0; i < pixelCount(count); ++i) destination[i] = blackOf(line[i]);
    }
};

using NtscMorv = Weighting<30, 59, 11>;
using Srgb = Weighting<21, 72, 7>;
using NtscPcl = Weighting<5, 9, 2>;

}  // namespace
}  // namespace zoepcm::ct

using namespace zoepcm;
using namespace zoepcm::ct;

uint32_t gt1C_NTSC_MORV(uint32_t color) {
    return NtscMorv::blackOf(rgbOf(color));
}

void gt1R_NTSC_MORV(CtContext*, const uint8_t* source, uint8_t* destination, int32_t count, uint32_t format) {
    NtscMorv::convertLine({source, format}, destination, count);
}

uint32_t gt1C_sRGB(uint32_t color) {
    return Srgb::blackOf(rgbOf(color));
}

void gt1R_sRGB(CtContext*, const uint8_t* source, uint8_t* destination, int32_t count, uint32_t format) {
    Srgb::convertLine({source, format}, destination, count);
}

uint32_t gt1C_NTSC_PCL(uint32_t color) {
    return NtscPcl::blackOf(rgbOf(color));
}

void gt1R_NTSC_PCL(CtContext*, const uint8_t* source, uint8_t* destination, int32_t count, uint32_t format) {
    NtscPcl::convertLine({source, format}, destination, count);
}
