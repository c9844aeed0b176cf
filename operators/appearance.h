// What the adaptation operators have in common: viewing conditions, the opponent signals that CIECAM97s and
// CIECAM02 both use, and the way from RGB codes into a model and back.
#pragma once

#include <zoepcm/lowlevel/appearance.h>

#include "operators/arithmetic.h"
#include "operators/matrix3.h"
#include "operators/pixel_loop.h"

namespace zoepcm::operators {

// The white's Y, and its lightness J.
inline constexpr float kPercent = 100;

inline constexpr float kFullTurn = 360;
inline constexpr double kDegreesPerRadian = 57.2957795131;
inline constexpr double kRadiansPerDegree = 0.0174532925199;

struct ViewingConditions {
    Vector3 white;
    Vector3 otherWhite;
    float whiteWeight;
    float adaptingLuminance;
    float background;
    uint32_t surround;

    static ViewingConditions of(const FCAMParams& params);
    static ViewingConditions source(const CAMParams& params);
    static ViewingConditions destination(const CAMParams& params);

    // The white that the eye is adapted to, from the two whites' cone responses.
    Vector3 mixWhites(const Vector3& ownCones, const Vector3& otherCones) const;
};

// J and C, or Q and M, and the hue angle in degrees.
struct Correlates {
    float lightness;
    float chroma;
    float hue;
};

// The angle of the opponent signals in degrees, from 0 to 360. Rounding can make it exactly 360.
float hueAngle(float a, float b);

// Solves for the three compressed cone responses R, G and B, given the opponent signals a and b and the sum
// `achromatic` = 2 R + G + B / 20.
constexpr Vector3 responsesFrom(float achromatic, float a, float b) {
    const float common = 0.32786885F * achromatic;
    return {common + 0.32145402F * a + 0.20527442F * b, common - 0.6350677F * a - 0.18602994F * b,
            common - 0.15680684F * a - 4.490378F * b};
}

// In those terms, R + G + 1.05 B is achromatic - kAWeight x a - kBWeight x b.
inline constexpr double kAWeight = 671.0 / 1403;
inline constexpr double kBWeight = 6588.0 / 1403;

// Tells the pixels that are near enough to gray to leave as exact grays, where that was asked for.
class NeutralTest {
public:
    NeutralTest() = default;
    // The channels may differ by 0.6 % of the range.
    NeutralTest(uint32_t enabled, unsigned bits)
        : tolerance_(enabled != 0 ? (1 << bits >> 7) - (1 << bits >> 9) : 0) {}

    bool isEnabled() const { return tolerance_ > 0; }
    bool operator()(const Codes& rgb) const {
        return std::abs(rgb[0] - rgb[1]) < tolerance_ && std::abs(rgb[2] - rgb[1]) < tolerance_;
    }

private:
    int tolerance_ = 0;
};

// The RGB codes on both sides of a model that takes XYZ to XYZ.
class RgbCoding {
public:
    RgbCoding() = default;
    static Result<RgbCoding> make(const CAMParams& params);

    // The models are slow enough for repeated pixels to be worth looking for.
    template <typename Model>
    void convert(uint16_t* pixels, size_t count, Model model) const {
        std::optional<Codes> previous;
        Codes result = {};
        forEachTriple(pixels, count, [&](const Codes& rgb) {
            if (rgb != previous) result = encode(model(decode(rgb)), isNeutral_(rgb));
            previous = rgb;
            return result;
        });
    }

private:
    Vector3 decode(const Codes& rgb) const;
    Codes encode(const Vector3& xyz, bool neutral) const;

    Matrix3 rgbToXyz_ = {};
    Matrix3 xyzToRgb_ = {};
    float percentPerInput_ = 0;
    uint32_t topOutput_ = 0;
    NeutralTest isNeutral_;
};

}  // namespace zoepcm::operators
