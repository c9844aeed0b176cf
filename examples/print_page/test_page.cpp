// The page that is printed when no picture is given.
#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "picture.h"

namespace {

using Color = std::array<double, 3>;  // 0 to 1

constexpr Color kWhite = {1, 1, 1};
// The ramps use all seven, but the fine lines only the first three, so the order matters.
constexpr Color kInks[] = {{0, 0, 0}, {0, 1, 1}, {1, 0, 1}, {1, 1, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
constexpr Color kPatches[3][4] = {{{.45, .32, .26}, {.87, .67, .56}, {.38, .55, .78}, {.34, .48, .24}},
                                  {{.90, .50, .15}, {.25, .30, .65}, {.78, .25, .30}, {.45, .25, .50}},
                                  {{.85, .85, .85}, {.60, .60, .60}, {.40, .40, .40}, {.20, .20, .20}}};

// Strength 0 gives white and 1 the full colour.
Color tint(const Color& color, double strength) {
    return {std::lerp(1, color[0], strength), std::lerp(1, color[1], strength),
            std::lerp(1, color[2], strength)};
}

// Each figure gives its colour at (u, v), which both run from 0 up to 1.

Color ramps(double u, double v) {
    // v stays below 1, so the index stays within the table: 0.5 * 7 gives 3, yellow.
    return tint(kInks[static_cast<int>(v * std::size(kInks))], u);
}

Color wheel(double u, double v) {
    const double radius = 2 * std::hypot(u - 0.5, v - 0.5);
    // Turns the angle into a hue from 0 to 6, with red at the left edge and 3, cyan, at the right.
    const double hue = 3 + 3 * std::atan2(v - 0.5, u - 0.5) / std::numbers::pi;
    const auto channel = [&](int shift) {
        // At hue 3, shift 0 gives |3 - 3| - 1, clamped to 0, while shifts 4 and 2 both give 1: no
        // red, full green and blue.
        return std::clamp(std::abs(std::fmod(hue + shift, 6) - 3) - 1, 0.0, 1.0);
    };
    return radius > 1 ? kWhite : tint({channel(0), channel(4), channel(2)}, radius);
}

Color patches(double u, double v) {
    return kPatches[static_cast<int>(3 * v)][static_cast<int>(4 * u)];
}

// Lines that come ever closer, down to single pixels.
Color fineLines(double u, double v) {
    // The stripes narrow as u squared grows. Near the right edge they number about 380 to the
    // unit, which over 396 pixels is close to one pixel each.
    return static_cast<int>(190 * u * u) % 2 == 0 ? kInks[static_cast<int>(3 * v)] : kWhite;
}

void draw(Picture& page, uint32_t left, uint32_t top, uint32_t width, uint32_t height,
          Color (*figure)(double, double)) {
    for (uint32_t y = 0; y < height; ++y) {
        for (uint32_t x = 0; x < width; ++x) {
            // Sampling at pixel centres keeps u and v below 1, as the figures' table lookups
            // require: the last of 760 columns is at 759.5 / 760.
            const Color color = figure((x + 0.5) / width, (y + 0.5) / height);
            std::ranges::transform(color, page.at(left + x, top + y),
                                   [](double value) { return std::lround(255 * value); });
        }
    }
}

}  // namespace

Picture drawTestPage() {
    Picture page(800, 600);
    // The 196 rows give each of the seven ramps 28. The wheel's area below is square, so that it
    // comes out round.
    draw(page, 20, 20, 760, 196, ramps);
    draw(page, 20, 236, 344, 344, wheel);
    draw(page, 384, 236, 396, 234, patches);
    draw(page, 384, 490, 396, 90, fineLines);
    return page;
}
