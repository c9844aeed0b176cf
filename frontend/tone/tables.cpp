// The rules behind the built-in tone tables.
#include <algorithm>

#include "base/constexpr_math.h"
#include "base/exported_table.h"
#include "frontend/tone/context.h"

namespace zoepcm::tone {
namespace {

using constexpr_math::floorToInt;
using constexpr_math::pow;

constexpr double kPrinterStrength = 0.7;

// A hue as the shares of R and G in R + G + B, and how hard a display pulls towards it at full step.
struct Hue {
    double red, green, displayStrength;
};

// The corners and the middles of the sides of the square of steps, by the signs of b (downwards) and a.
constexpr Hue kHues[3][3] = {
    {{0, 1, 0.4}, {0.25, 0.75, 0.56}, {0.5, 0.5, 0.7}},
    {{0, 0.5, 0.6}, {0, 0, 0}, {1, 0, 0.3}},
    {{0, 0, 0.6}, {0.25, 0, 0.56}, {0.5, 0, 0.5}},
};

constexpr int sign(int x) {
    return (x > 0) - (x < 0);
}

// One place in the maps.
class Balance {
public:
    constexpr explicit Balance(int index)
        : a_(index % kGridSide - TNL_MAX_STEP), b_(TNL_MAX_STEP - index / kGridSide) {}

    // The ray through (a, b) leaves the square between the middle of a side and a corner.
    constexpr double atEdge(double Hue::*part) const {
        if (longer() == 0) return 0;
        const Hue& middle = a_ * a_ >= b_ * b_ ? hueTowards(a_, 0) : hueTowards(0, b_);
        const Hue& corner = hueTowards(a_, b_);
        return middle.*part + (corner.*part - middle.*part) * shorter() / longer();
    }

    constexpr double reach() const { return pow(static_cast<double>(longer()) / TNL_MAX_STEP, 1.5); }

private:
    static constexpr const Hue& hueTowards(int a, int b) { return kHues[1 - sign(b)][1 + sign(a)]; }
    constexpr int longer() const { return std::max(a_ * sign(a_), b_ * sign(b_)); }
    constexpr int shorter() const { return std::min(a_ * sign(a_), b_ * sign(b_)); }

    int a_, b_;
};

template <typename Rule>
constexpr auto balanceMap(Rule rule) {
    return tabulate<float, TNL_MAP_SIZE>([rule](int index) { return rule(Balance(index)); });
}

constexpr auto kRedShares = balanceMap([](Balance at) { return at.atEdge(&Hue::red); });
constexpr auto kGreenShares = balanceMap([](Balance at) { return at.atEdge(&Hue::green); });
constexpr auto kPrinterStrengths = balanceMap([](Balance at) { return kPrinterStrength * at.reach(); });
constexpr auto kDisplayStrengths =
    balanceMap([](Balance at) { return at.atEdge(&Hue::displayStrength) * at.reach(); });

// The square root of how near (R + G + B) / 2 is to its middle, 191.
constexpr auto kLightnessWeights = tabulate<uint32_t, TNL_WEIGHT_COUNT>([](int i) {
    const double nearness = i <= 191 ? std::max(i - 1, 0) / 190.0 : (382 - i) / 191.0;
    return floorToInt(256 * pow(nearness, 0.5));
});

constexpr Curve gammaCurve(double gamma) {
    return tabulate<uint8_t, 256>([gamma](int i) { return floorToInt(255 * pow(i / 255.0, gamma)); });
}

// A gamma curve up to the middle, and its mirror image from there on.
constexpr Curve contrastCurve(double gamma) {
    const auto lower = [gamma](int i) { return floorToInt(127 * pow(i / 127.0, gamma)); };
    return tabulate<uint8_t, 256>([lower](int i) { return i <= 127 ? lower(i) : 255 - lower(255 - i); });
}

template <typename Table>
constexpr std::array<Table, 2> inBothHalves(const Table& table) {
    return {table, table};
}

}  // namespace
}  // namespace zoepcm::tone

using namespace zoepcm::tone;

ZOEPCM_DEFINE_TABLE(rmap, inBothHalves(kRedShares));
ZOEPCM_DEFINE_TABLE(gmap, inBothHalves(kGreenShares));
ZOEPCM_DEFINE_TABLE(vmap, std::array{kPrinterStrengths, kDisplayStrengths});
ZOEPCM_DEFINE_TABLE(la_tbl, inBothHalves(kLightnessWeights));
ZOEPCM_DEFINE_TABLE(hil_tbl, inBothHalves(gammaCurve(0.4)));
ZOEPCM_DEFINE_TABLE(dal_tbl, inBothHalves(gammaCurve(2.4)));
ZOEPCM_DEFINE_TABLE(hic_tbl, inBothHalves(contrastCurve(3)));
ZOEPCM_DEFINE_TABLE(loc_tbl, inBothHalves(contrastCurve(0.4)));
