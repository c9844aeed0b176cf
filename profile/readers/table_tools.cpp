// Resampling a one-dimensional table, recognising an identity, and making a table of powers.
#include <zoepcm/icc.h>
#include <zoepcm/lowlevel/tables.h>

#include <cmath>

#include "engine/core/checked_size.h"
#include "engine/core/memory.h"
#include "engine/core/pixel.h"
#include "profile/layout.h"
#include "profile/readers/code_table.h"

static_assert(sizeof(TableFormat) == 6);

namespace zoepcm::profile {
namespace {

// Segment by segment, with a running single-precision sum. When narrowing, a segment climbs one source code
// further than it should, which makes up for the truncation.
void upsample(SourceTable source, TargetTable target, unsigned bits) {
    const int excess = static_cast<int>(source.entryBits()) - static_cast<int>(bits);
    // Widening repeats the top bits, also of a value with a fraction: the shifted value and the repeated bits
    // are added in single precision, and that sum is rounded. Both scales are powers of two, and exact.
    const float shift = std::ldexp(1.0f, -excess);
    const float repeat = excess < 0 ? std::ldexp(1.0f, -excess - static_cast<int>(source.entryBits())) : 0.0f;
    const auto top = static_cast<float>(maxCode(bits));
    const uint32_t segments = source.size() - 1;
    const float length = static_cast<float>(target.size()) / static_cast<float>(segments);

    uint32_t position = 0;
    for (uint32_t segment = 1; segment <= segments; ++segment) {
        auto value = static_cast<float>(source[segment - 1]);
        const float rise = static_cast<float>(source[segment]) - value;
        const float slope = excess < 0 ? rise / length : (rise + 1) / (segment == 1 ? length - 1 : length);
        const auto end =
            segment == segments ? target.size() : static_cast<uint32_t>(static_cast<float>(segment) * length);
        for (; position < end; ++position, value += slope) {
            const float shifted = value * shift;
            const float widened = excess < 0 ? shifted + value * repeat : shifted;
            target.set(position, static_cast<uint32_t>(std::clamp(widened, 0.0f, top)));
        }
    }
}

void downsample(SourceTable source, TargetTable target, unsigned bits) {
    const uint32_t last = source.size() - 1;
    const double intervals = std::max(target.size() - 1, 1U);
    for (uint32_t position = 0; position < target.size(); ++position) {
        const auto x = static_cast<float>(static_cast<double>(position) * last / intervals);
        const uint32_t k = std::min(static_cast<uint32_t>(x), last);
        const double below = source[k];
        const double above = source[std::min(k + 1, last)];
        const double value = std::floor(below + (above - below) * (double{x} - k) + 0.5);
        target.set(position, convertBits(static_cast<uint32_t>(value), source.entryBits(), bits));
    }
}

void resample(SourceTable source, TargetTable target, unsigned bits) {
    const auto fill = [&](unsigned valueBits, auto valueAt) {
        for (uint32_t i = 0; i < target.size(); ++i) target.set(i, convertBits(valueAt(i), valueBits, bits));
    };
    if (source.size() == 0) return fill(std::countr_zero(target.size()), [](uint32_t i) { return i; });
    if (source.size() == 1) return fill(source.entryBits(), [&](uint32_t) { return source[0]; });
    if (source.size() == target.size()) {
        return fill(source.entryBits(), [&](uint32_t i) { return source[i]; });
    }
    if (source.size() < target.size()) return upsample(source, target, bits);
    downsample(source, target, bits);
}

bool isIdentityAtSamples(const uint8_t* table, uint32_t entries) {
    constexpr uint32_t kSamples = 16;
    const uint32_t step = entries / kSamples;
    for (uint32_t end = step; step != 0 && end <= entries; end += step) {
        if (table[end - 1] != end - 1) return false;
    }
    return entries == 0 || table[0] == 0;
}

// Both scales are 2^bits, one more than the top code. An exponent of 1 therefore gives the exact identity,
// while a small one has to be held at the top code.
void fillWithPowers(std::span<uint16_t> table, double exponent, unsigned outBits) {
    const double top = maxCode(outBits);
    for (size_t i = 0; i < table.size(); ++i) {
        const double power = std::pow(static_cast<double>(i) / static_cast<double>(table.size()), exponent);
        table[i] = static_cast<uint16_t>(std::min(power * (top + 1) + 0.5, top));
    }
}

}  // namespace
}  // namespace zoepcm::profile

using namespace zoepcm;
using namespace zoepcm::profile;

uint32_t TerPolateTable(const void* source, uint32_t entries, ICSignature sourceType, void* destination,
                        TableFormat format) {
    resample({static_cast<const uint8_t*>(source), entries, sourceType == IC_TYPE_LUT8},
             {static_cast<uint8_t*>(destination), 1U << format.log2Entries, format.bytes == 1},
             std::min<unsigned>(format.bits, kWordBits));
    return 0;
}

uint32_t isLinear(const uint8_t* tables, uint32_t entries, ICSignature type, uint16_t channels) {
    if (type != IC_TYPE_LUT8) return 0;
    for (size_t channel = 0; channel < channels; ++channel) {
        if (!isIdentityAtSamples(tables + channel * entries, entries)) return 0;
    }
    return MOX_ALL_ONES;
}

EngineError gen1DLUTGamma(EngineContext* context, uint32_t inBits, uint32_t outBits, uint32_t channels,
                          uint32_t gamma, uint16_t** tables) {
    if (!context) return MOX_ERR_NO_CONTEXT;
    if (!tables || channels == 0 || inBits > kWordBits || outBits > kWordBits) return MOX_ERR_PARAMETER;
    const size_t entries = size_t{1} << inBits;
    Block<uint16_t> block = allocateForOverwrite<uint16_t>(context, checkedProduct(channels, entries));
    if (!block) return MOX_ERR_NO_MEMORY;

    fillWithPowers(block.span().first(entries), static_cast<double>(gamma) / layout::kFixedOne, outBits);
    for (size_t channel = 1; channel < channels; ++channel) {
        std::copy_n(block.data(), entries, &block[channel * entries]);
    }
    *tables = block.release();
    return MOX_OK;
}

uint32_t ipow(uint8_t base, uint8_t exponent) {
    uint32_t power = 1;
    for (unsigned i = 0; i < exponent; ++i) power *= base;
    return power;
}
