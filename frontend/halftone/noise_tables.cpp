// The generator behind the noise tables, which runs at compile time.
#include "frontend/halftone/noise_tables.h"

namespace zoepcm::halftone {
namespace {

// A shift register whose bits are numbered from the top, and move towards higher numbers.
class NoiseRegister {
public:
    constexpr explicit NoiseRegister(int seedBit) : bits_(1U << (kLastBit - seedBit)) {}

    // The last four bits are fed back into the first two.
    constexpr void shift() {
        constexpr uint32_t kFirstTwo = 3U << (kLastBit - 1);
        const uint32_t feedback = (bits_ ^ bits_ >> 1 ^ bits_ >> 2 ^ bits_ >> 3) & 1;
        bits_ = (bits_ >> 1 & ~kFirstTwo) | feedback * kFirstTwo;
    }

    // Ten bits from `firstBit` on are the magnitude, as a fraction of kMaxNoise + 1.
    constexpr int8_t draw(int firstBit, int signBit) const {
        constexpr int kWidth = 10;
        const uint32_t fraction = bits_ >> (kLastBit + 1 - firstBit - kWidth) & ((1U << kWidth) - 1);
        const auto magnitude = static_cast<int>((kMaxNoise + 1) * fraction >> kWidth);
        return static_cast<int8_t>(bits_ >> (kLastBit - signBit) & 1 ? -magnitude : magnitude);
    }

private:
    static constexpr int kLastBit = 25;

    uint32_t bits_;
};

// The sign of B is the top bit of its magnitude, so B leans to the negative. Printed tones depend on that.
constexpr NoiseTables makeNoise(int seedBit) {
    NoiseTables tables{};
    NoiseRegister generator(seedBit);
    for (auto& entry : tables) {
        generator.shift();
        entry = {generator.draw(12, 22), generator.draw(2, 2)};
    }
    return tables;
}

}  // namespace

constexpr NoiseTables kNoiseTables[kPlanes] = {makeNoise(16), makeNoise(8), makeNoise(4), makeNoise(2)};

}  // namespace zoepcm::halftone
