// Density masking, the built-in model of table type 0: each ink is a mix of the three channels' densities,
// less what black takes over.
#include <emmintrin.h>
#include <zoepcm/lowlevel/ct_context.h>
#include <zoepcm/lowlevel/ct_tables.h>

#include "base/bytes.h"
#include "base/constexpr_math.h"
#include "base/exported_table.h"
#include "frontend/ct/line.h"

namespace zoepcm::ct {
namespace {

// The order of the inks in the model's own tables, and of the densities that each is made from.
enum MaskedInk { kMagenta, kCyan, kYellow, kBlack };
enum Source { kGreen, kRed, kBlue, kLeast };

constexpr int kFractionBits = 5;

// Optical density, from 0 for white to 255 for the darkest codes.
constexpr auto kDensities = tabulate<uint8_t, 256>([](int code) {
    return code == 0 ? 255
                     : std::min(255, constexpr_math::roundToInt(164.5 * constexpr_math::log10(255.0 / code)));
});

// Straight lines between the values at the densities 0, 32, ... 224 and 255.
constexpr std::array<uint8_t, 256> curveThrough(std::array<int, 9> points) {
    return tabulate<uint8_t, 256>([points](int density) {
        const int piece = density / 32, width = piece == 7 ? 31 : 32;
        const int rise = (points[piece + 1] - points[piece]) * (density % 32);
        return points[piece] + (2 * rise + width) / (2 * width);
    });
}

// By MaskedInk: what black takes from each of the three colours, and what it gets itself.
constexpr auto kUnderColor = std::array{
    curveThrough({0, 14, 30, 48, 69, 92, 118, 145, 174}),
    curveThrough({0, 13, 29, 47, 69, 94, 121, 151, 183}),
    curveThrough({0, 13, 31, 53, 80, 112, 148, 189, 232}),
    curveThrough({0, 12, 28, 49, 74, 104, 139, 177, 218}),
};

// Each ink from the densities of G, R and B, in eighths of a 32nd.
constexpr int16_t kMix[4][3] = {{330, -150, 12}, {-99, 360, -24}, {-124, -19, 354}, {-43, -15, -23}};

constexpr std::array<int16_t, 256> maskingRow(int row) {
    return tabulate<int16_t, 256>([ink = row / 4, source = row % 4](int density) {
        if (source != kLeast) return kMix[ink][source] * density >> 3;
        constexpr int kOne = 1 << kFractionBits;  // the half of it rounds the sum of the rows
        return kOne / 2 + (ink == kBlack ? 2 * kOne : -kOne) * kUnderColor[ink][density];
    });
}

constexpr auto kMaskingRows = tabulate<std::array<int16_t, 256>, 16>(maskingRow);

// The same figures by a channel's code, with the four inks side by side in the order of a line.
constexpr auto sharesFrom(Source source) {
    return tabulate<std::array<int16_t, 4>, 256>([source](int code) {
        const auto share = [=](MaskedInk ink) { return kMaskingRows[4 * ink + source][kDensities[code]]; };
        return std::array{share(kBlack), share(kYellow), share(kMagenta), share(kCyan)};
    });
}

constexpr auto kShares =
    std::array{sharesFrom(kGreen), sharesFrom(kRed), sharesFrom(kBlue), sharesFrom(kLeast)};

// K | Y << 8 | M << 16 | C << 24. The last step clamps each ink to a byte.
inline uint32_t maskedPixel(Rgb color) {
    const auto shares = [](Source source, uint8_t code) { return _mm_loadu_si64(&kShares[source][code]); };
    // The lightest channel has the least density.
    const uint8_t lightest = std::max(std::max(color.r, color.g), color.b);
    const __m128i sums = _mm_add_epi16(_mm_add_epi16(shares(kGreen, color.g), shares(kRed, color.r)),
                                       _mm_add_epi16(shares(kBlue, color.b), shares(kLeast, lightest)));
    const __m128i inks = _mm_srai_epi16(sums, kFractionBits);
    return _mm_cvtsi128_si32(_mm_packus_epi16(inks, inks));
}

inline uint32_t cachedPixel(CtMaskingCache& cache, uint32_t color, uint32_t set) {
    const bool keepGray = set != CT_SET_NORMAL;
    if (cache.keys[keepGray] != color) {
        const Rgb rgb = rgbOf(color);
        cache.keys[keepGray] = color;
        cache.values[keepGray] = keepGray && isGray(rgb) ? Mode2_Table[255 - rgb.r] : maskedPixel(rgb);
    }
    return cache.values[keepGray];
}

}  // namespace
}  // namespace zoepcm::ct

using namespace zoepcm;
using namespace zoepcm::ct;

ZOEPCM_DEFINE_TABLE(Log, kDensities);
ZOEPCM_DEFINE_TABLE(pLog, kDensities);
ZOEPCM_DEFINE_TABLE(UCR_M, kUnderColor[kMagenta]);
ZOEPCM_DEFINE_TABLE(UCR_C, kUnderColor[kCyan]);
ZOEPCM_DEFINE_TABLE(UCR_Y, kUnderColor[kYellow]);
ZOEPCM_DEFINE_TABLE(UCR_K, kUnderColor[kBlack]);
ZOEPCM_DEFINE_TABLE(msk_mat, tabulate<int16_t, 12>([](int i) { return kMix[i / 3][i % 3]; }));
ZOEPCM_DEFINE_TABLE(MskA, kMaskingRows);

const uint8_t Mode2_Table[256] = {
    0,   1,   1,   1,   1,   1,   1,   1,   2,   2,   2,   2,   2,   3,   3,   3,   3,   3,   3,   4,
    4,   4,   4,   4,   4,   4,   4,   4,   4,   5,   5,   5,   5,   5,   5,   6,   6,   6,   6,   7,
    7,   8,   8,   8,   8,   9,   9,   9,   9,   9,   9,   10,  10,  10,  10,  10,  10,  11,  11,  11,
    11,  11,  12,  12,  13,  13,  13,  14,  14,  14,  15,  15,  16,  17,  18,  19,  20,  21,  22,  22,
    22,  23,  23,  23,  23,  23,  25,  25,  25,  25,  25,  25,  26,  26,  26,  27,  27,  28,  28,  28,
    28,  29,  29,  29,  29,  29,  30,  30,  30,  30,  30,  30,  31,  31,  32,  32,  33,  33,  34,  34,
    35,  35,  36,  36,  37,  37,  38,  38,  39,  39,  40,  40,  41,  41,  42,  42,  43,  43,  44,  44,
    45,  45,  46,  47,  48,  49,  50,  51,  52,  52,  53,  53,  54,  54,  55,  56,  57,  58,  59,  59,
    60,  61,  62,  62,  63,  63,  64,  65,  66,  67,  68,  68,  69,  70,  71,  72,  73,  74,  75,  77,
    79,  80,  82,  84,  86,  88,  90,  92,  93,  94,  95,  96,  97,  98,  100, 102, 103, 104, 105, 106,
    107, 108, 110, 112, 114, 115, 117, 119, 120, 121, 123, 125, 127, 130, 133, 136, 139, 142, 145, 148,
    151, 154, 158, 162, 166, 170, 174, 178, 182, 185, 188, 190, 192, 195, 198, 201, 204, 208, 212, 217,
    222, 227, 232, 238, 243, 245, 246, 247, 248, 249, 250, 251, 252, 253, 254, 255};

uint32_t ct_RF(const uint8_t* rgb) {
    return maskedPixel({rgb[0], rgb[1], rgb[2]});
}

uint32_t ct1C_RF(CtContext* context, uint32_t color, uint32_t set, uint32_t objectClass) {
    return byteSwapped(cachedPixel(context->maskingCaches[objectClass], color, set));
}

void ct1R_RF(CtContext* context, const uint8_t* source, void* destination, int32_t count, uint32_t format,
             uint32_t set, uint32_t objectClass) {
    const RgbLine line(source, format);
    for (size_t i = 0; i < pixelCount(count); ++i) {
        const uint32_t pixel = cachedPixel(context->maskingCaches[objectClass], colorWordOf(line[i]), set);
        storeUnaligned(static_cast<uint8_t*>(destination) + i * sizeof pixel, pixel);
    }
}
