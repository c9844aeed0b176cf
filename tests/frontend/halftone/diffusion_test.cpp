/*
 * Compares the two diffusion methods of the halftone library, dot by dot, with slow models that
 * follow the same arithmetic column by column. expectEqualsModel feeds a job and a model the same
 * random lines over several bands; both carry state from line to line, so they must see the same
 * lines in the same order. The models keep their rows in maps by absolute column, which makes
 * neighbours outside the band read as zero without any margin handling. Further tests cover the
 * passes called directly, blank lines, the mean tone and the clearing of the state.
 */
#include <array>
#include <cmath>
#include <map>
#include <numeric>

#include "frontend/halftone/error_diffusion_curve.h"
#include "tests/frontend/halftone/job.h"

namespace zoepcm::test {
namespace {

// State by column, zero where nothing was written.
using Row = std::map<int, int>;

// Error diffusion, tap by tap.
class ErrorModel {
public:
    Levels line(const Levels& ink, int origin, int y) {
        // The weights add up to 48, the divisor below: 7 + 5 from the current line, 23 from the
        // line above and 13 from the one before it. Even lines run left to right and odd ones
        // back, so the first two taps lie on the side already done.
        constexpr int kAbove[2][5] = {{3, 5, 7, 5, 3}, {1, 3, 5, 3, 1}};
        const int count = static_cast<int>(ink.size());
        const int step = y % 2 == 0 ? 1 : -1;
        Row& current = errors_[(y + 2) % 3];
        Levels dots(count);
        for (int i = step > 0 ? 0 : count - 1; i >= 0 && i < count; i += step) {
            const int x = origin + i;
            int sum = 7 * current[x - step] + 5 * current[x - 2 * step];
            for (int k = 0; k < 5; ++k) {
                sum +=
                    kAbove[0][k] * errors_[(y + 1) % 3][x + k - 2] + kAbove[1][k] * errors_[y % 3][x + k - 2];
            }
            const int value = static_cast<int>(std::lround(sum / 48.0)) + ink[i];
            // The threshold pattern follows the position in the band, not the absolute column, and
            // shifts by one on odd lines.
            dots[i] = value > 127 + ED_rndptn[y % 32 * 32 + (i + y % 2) % 32];
            current[x] = value - 255 * dots[i];
        }
        return dots;
    }

private:
    Row errors_[3];
};

// Noise-table diffusion, with the shift register as a row of bits and each rule written out.
class NoiseModel {
public:
    explicit NoiseModel(int plane) {
        std::array<int, 26> bits{};
        bits[16 >> plane] = 1;
        const auto number = [&](int first) {
            return std::accumulate(&bits[first], &bits[first + 10], 0,
                                   [](int n, int bit) { return 2 * n + bit; });
        };
        for (int k = 0; k < kLength; ++k) {
            bits[0] = bits[22] ^ bits[23] ^ bits[24] ^ bits[25];
            std::copy_backward(bits.begin(), bits.end() - 1, bits.end());
            // Scales ten bits to 0 to 8, as 9 * 1023 >> 10 is 8. Here the sign is a bit outside
            // the number, so the values balance around zero.
            tables[0].push_back((9 * number(12) >> 10) * (1 - 2 * bits[22]));
            // The sign is the top bit of the number itself, so numbers from 512 up give -4 to -8
            // and the rest 0 to 4. This is why the sums expected for this table are strongly
            // negative.
            tables[1].push_back((9 * number(2) >> 10) * (1 - 2 * bits[2]));
        }
    }

    Levels line(const Levels& ink, int origin, int y) {
        if (y < lastLine_) counter_ = 0;
        for (int blank = 0; blank < std::min(y - lastLine_ - 1, 2); ++blank)
            run(Levels(ink.size()), origin, counter_++);
        lastLine_ = y;
        return run(ink, origin, counter_++);
    }

    Levels run(const Levels& ink, int origin, int n) {
        Row &cur = dots_[(n + 2) % 3], &p = dots_[(n + 1) % 3], &o = dots_[n % 3];
        index_ += origin;
        Levels dots;
        int x = origin;
        for (int c : ink) {
            const int e = carry_[x] + 2 * ((noise(x, n % 2) + c + 8) / 17) + below_[1 - n % 2][x];
            // The weights of the neighbouring dots add up to 30, which is also what full ink
            // contributes to e: 2 * ((255 + 8) / 17) = 30.
            const int w = 6 * cur[x - 1] + 4 * cur[x - 2] + p[x - 2] + 3 * p[x - 1] + 6 * p[x] +
                          3 * p[x + 1] + p[x + 2] + o[x - 1] + 4 * o[x] + o[x + 1];
            const bool left = !p[x] && !o[x - 3] && o[x - 2] && !o[x - 1] && !p[x - 2] && p[x - 1];
            const bool right = !p[x] && !o[x + 1] && o[x + 2] && !o[x + 3] && p[x + 1] && !p[x + 2];
            dots.push_back(cur[x] = c != 0 && (e > 32 || e > (left || right ? 30 : w) || c == 255));
            // The difference is split between the next column and the line below, and (x + n) % 2
            // decides which gets which part. An odd 7 becomes 3 and 4; beyond the range of -11 to
            // 11 both parts are held at 6 or -6 and the remainder is dropped.
            const int d = e - w;
            const int half = d > 11 ? 6 : d <= -12 ? -6 : d >> 1;
            const int rest = d > 11 || d <= -12 ? half : d - half;
            carry_[x + 1] = (x + n) % 2 ? half : rest;
            below_[n % 2][x] = (x + n) % 2 ? rest : half;
            ++index_;
            ++x;
        }
        return dots;
    }

    Levels tables[2];

private:
    static constexpr int kLength = 32768;

    int noise(int x, int parity) {
        constexpr const char* kRules[] = {"ABab", "bABa"};
        // A capital letter draws from table A or B and remembers the value by column; a small one
        // returns the negative of what its table gave two columns to the left. If that was zero or
        // never drawn, it takes a new value, and the additional step of index_ shifts all later
        // draws.
        const char rule = kRules[parity][x % 4];
        const int table = std::toupper(rule) - 'A';
        if (std::isupper(rule)) return memory_[table][x] = tables[table][index_ % kLength];
        return memory_[table][x - 2] != 0 ? -memory_[table][x - 2] : tables[table][++index_ % kLength];
    }

    Row dots_[3], below_[2], memory_[2], carry_;
    int index_ = 0, lastLine_ = 0, counter_ = 0;
};

// Rising lines with gaps, then a new page on which the lines lie elsewhere and are wider than the usual page.
struct Band {
    int origin, leftPad, count;
    Levels lines;
};
const Band kBands[] = {
    {3, 17, 77, {0, 1, 2, 3, 5, 6, 10, 11, 33, 34}}, {14, 0, 9, {35, 36}}, {40, 8, 10200, {0, 1, 2}}};

// `curve` is what the method does to its input; the model sees the ink after it.
template <typename Model>
void expectEqualsModel(const Job& job, Model model, uint32_t plane, uint32_t planes, const uint8_t* curve) {
    for (const Band& band : kBands) {
        ASSERT_EQ(HT_FuncInit(job, band.origin, band.leftPad, band.count, 0, 0), 1);
        for (int y : band.lines) {
            const Levels values = randomValues(band.count * planes, y % 2 ? 255 : 90, y + 1);
            Levels ink;
            for (int i = 0; i < band.count; ++i) ink.push_back(curve[values[i * planes + plane]]);
            // The dots start at the whole bytes of the padding plus the bit position of the
            // origin: 17 and 3 give 16 + 3 = 19.
            const Bytes expected =
                packed(model.line(ink, band.origin, y), 1, band.leftPad / 8 * 8 + band.origin % 8);
            ASSERT_EQ(job.line(asSamples(values), expected.size(), plane, y), expected)
                << "plane " << plane << ", line " << y;
        }
    }
}

TEST(Diffusion, ErrorDiffusionEqualsAPlainModel) {
    expectEqualsModel(Job(kColor, HT_ERROR_DIFFUSION), ErrorModel(), 2, 4,
                      halftone::kErrorDiffusionCurve.data());
    // With both methods requested, error diffusion wins.
    expectEqualsModel(Job(kMono, HT_ERROR_DIFFUSION | HT_NOISE_DIFFUSION), ErrorModel(), 0, 1,
                      halftone::kErrorDiffusionCurve.data());
}

TEST(Diffusion, ThePassesWorkOnTheCallersOwnErrorLinesWithAnyContext) {
    constexpr int kCount = 50;
    const Job job(kMono, 0);
    HtLinePair pair;
    HT_LoopInitEx(&pair, job, 0, 0, kCount, 0, 0, 0);
    // Three lines of errors, zero at first. The entry of err_index_p chosen by y % 3 rotates their
    // roles, and four lines go once past the full cycle.
    std::vector<int16_t> errors(3 * 10004);
    ErrorModel model;
    for (int y = 0; y < 4; ++y) {
        const Levels ink = randomValues(kCount, 255, y + 1);
        const Bytes expected = packed(model.line(ink, 0, y), 1);
        Bytes output(expected.size());
        const auto pass = y % 2 == 0 ? ED_Follow : ED_Rewind;
        pass(pair.context, asSamples(ink).data(), output.data(), 1, errors.data(), err_index_p + y % 3 * 3,
             TBIC_Convert_Data_Default, ED_rndptn + 32 * y);
        EXPECT_EQ(output, expected) << "line " << y;
    }
}

TEST(Diffusion, NoiseDiffusionEqualsAPlainModel) {
    constexpr int kSums[4][2] = {{405, -73016}, {429, -72956}, {441, -72951}, {456, -72948}};
    for (int plane = 0; plane < 4; ++plane) {
        const NoiseModel model(plane);
        for (int table : {0, 1})
            EXPECT_EQ(std::reduce(model.tables[table].begin(), model.tables[table].end()),
                      kSums[plane][table]);
        expectEqualsModel(Job(kColor, HT_NOISE_DIFFUSION), model, plane, 4, TBIC_Convert_Data_Default);
    }
    const std::pair<uint16_t, const uint8_t*> curves[] = {
        {0, TBIC_Convert_Data_Mono300},
        {HT_600_DPI, TBIC_Convert_Data_Mono600},
        {HT_600_DPI | HT_1200_DPI, TBIC_Convert_Data_Mono1200}};
    for (const auto& [dpi, curve] : curves)
        expectEqualsModel(Job(kMono, HT_NOISE_DIFFUSION | dpi), NoiseModel(0), 0, 1, curve);
}

TEST(Diffusion, ABlankLineMovesTheNoiseSchemeOn) {
    const Job job(kColor, HT_NOISE_DIFFUSION, 0, 64);
    NoiseModel model(1);
    EXPECT_EQ(job.line({}, 8, 1, 5), packed(model.run(Levels(64), 0, 5), 1));
    EXPECT_EQ(job.line(Bytes(4 * 64, 100), 8, 1, 0), packed(model.line(Levels(64, 100), 0, 0), 1));
}

TEST(Diffusion, BothSchemesHoldTheToneOfTheirCurves) {
    constexpr int kWidth = 10200;
    constexpr int kSettlingLines = 24;
    constexpr int kLines = 16;
    for (uint16_t method : {HT_ERROR_DIFFUSION, HT_NOISE_DIFFUSION}) {
        for (int tone = 0; tone <= 255; tone += 15) {
            const Job job(kColor, method, 0, kWidth);
            const Bytes source(4 * kWidth, tone);
            int dots = 0;
            for (int y = 0; y < kSettlingLines + kLines; ++y) {
                const Bytes line = job.line(source, kWidth / 8, 0, y);
                // The first lines start from empty errors and would distort the mean, so they are
                // not counted.
                if (y >= kSettlingLines) dots += levelSum(line, 1);
            }
            const double expected =
                method == HT_ERROR_DIFFUSION ? halftone::kErrorDiffusionCurve[tone] : tone;
            EXPECT_NEAR(255.0 * dots / (kWidth * kLines), expected, 2)
                << "method " << method << ", tone " << tone;
        }
    }
}

TEST(Diffusion, ClearingTheErrorsStartsAfresh) {
    for (uint16_t method : {HT_ERROR_DIFFUSION, HT_NOISE_DIFFUSION}) {
        const Job job(kMono, method, 0, 64);
        const Bytes source = asSamples(randomValues(64, 255, 1));
        const Bytes first = job.line(source, 8);
        // Leaves errors of a second line behind, so that there is state to clear.
        job.line(source, 8, 0, 1);
        HtLinePair pair;
        HT_LoopInitEx(&pair, job, 0, 0, 64, 0, 0, 0);
        HT_ClrErrBuf(pair.context);
        EXPECT_EQ(job.line(source, 8), first);
    }
}

}  // namespace
}  // namespace zoepcm::test
