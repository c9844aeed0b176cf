// Three outputs, each the sum of one tabulated share for each of three inputs. This is the kernel of the
// matrix operators, and also of XYZ to Lab, whose a and b are differences of functions of one input.
#pragma once

#include "operators/pixel_loop.h"

namespace zoepcm::operators {

// What one code of one input adds to the three outputs. It is laid out like a pixel, so that a vector unit
// fetches it with one load and stores sums without moving lanes.
struct Shares {
    int32_t unused;
    Triple<int32_t> output;
};

// No share is larger, so that three of them and a bias add up without overflow.
inline constexpr int32_t kMaxShare = 1 << 29;

// Added to each of a sum's three shares before it is truncated, to make up for what truncation takes.
constexpr float thirdWithSignOf(float factor) {
    return (factor > 0 ? 1.0F : -1.0F) / 3;
}

// Output i is ((the sum of its shares >> sumShift) + bias[i]) >> biasShift, limited to 0..topCode.
struct TableSum {
    Block<Shares> shares;  // `entries` for each input, back to back
    uint32_t entries = 0;
    int sumShift = 0;
    Triple<int32_t> bias = {};
    int biasShift = 0;
    int32_t topCode = 0;

    // With all shares 0.
    static Result<Owned<TableSum>> make(const EngineContext* context, unsigned inBits, unsigned outBits);

    Shares* sharesOf(unsigned input) const { return shares.data() + input * entries; }

    Triple<int32_t> shiftedSums(const Codes& codes) const {
        const auto at = [&](unsigned input) -> const Triple<int32_t>& {
            return sharesOf(input)[std::min<uint32_t>(codes[input], entries - 1)].output;
        };
        const auto sum = [&](unsigned i) { return (at(0)[i] + at(1)[i] + at(2)[i]) >> sumShift; };
        return {sum(0), sum(1), sum(2)};
    }

    uint16_t code(int32_t biasedSum) const {
        // std::clamp would compile to branches, which colours near the gamut's edge defeat.
        return static_cast<uint16_t>(std::min(std::max(biasedSum >> biasShift, 0), topCode));
    }
};

// Converts slots 1 to 3 of narrow pixels, by the faster of the two below that the processor has.
void sumTables(const TableSum& sum, uint16_t* pixels, size_t count);
void sumTablesScalar(const TableSum& sum, uint16_t* pixels, size_t count);
void sumTablesAvx2(const TableSum& sum, uint16_t* pixels, size_t count);

}  // namespace zoepcm::operators
