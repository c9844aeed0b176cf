// The inverse of a monotone table: for each value, the index of the entry nearest to it.
#include <zoepcm/lowlevel/tables.h>

#include "engine/core/memory.h"
#include "engine/core/pixel.h"
#include "engine/core/result.h"
#include "profile/readers/code_table.h"

namespace zoepcm::profile {
namespace {

// A flat end of less than a hundredth of the table is put down to rounding: the inverse still reaches the
// end.
constexpr uint32_t kNegligibleRunDivisor = 100;

// A table as seen from its lower end, so that a falling table rises too.
class RisingTable {
public:
    explicit RisingTable(SourceTable table) : table_(table), mirrored_(table[last()] <= table[0]) {}

    bool mirrored() const { return mirrored_; }
    uint32_t size() const { return table_.size(); }
    uint32_t last() const { return size() - 1; }
    unsigned valueBits() const { return table_.entryBits(); }
    unsigned indexBits() const { return std::countr_zero(size()); }
    uint32_t operator[](uint32_t index) const { return table_[mirrored_ ? last() - index : index]; }

private:
    SourceTable table_;
    bool mirrored_;
};

enum class End { Low, High };

// How many positions at that end of the inverse take the end's index without a search.
uint32_t pinnedPositions(const RisingTable& table, End end) {
    const auto fromEnd = [&](uint32_t steps) {
        return table[end == End::Low ? steps : table.last() - steps];
    };
    const uint32_t top = maxCode(table.valueBits());
    const unsigned shift = table.valueBits() - table.indexBits();
    const uint32_t gap = end == End::Low ? fromEnd(0) : top - fromEnd(0);
    const uint32_t unreached = std::min(gap + (1U << shift) / 2, top) >> shift;
    if (unreached > 0) return unreached + 1;

    uint32_t run = 1;
    while (run < table.size() && fromEnd(run) == fromEnd(0)) ++run;
    return table.size() <= 2 || run < table.size() / kNegligibleRunDivisor ? 1 : 0;
}

// Values are asked for in rising order, so each search goes on from where the one before stopped.
uint32_t nearestIndex(const RisingTable& table, uint32_t value, uint32_t& start) {
    for (uint32_t k = start; k < table.last(); ++k) {
        const uint32_t below = table[k];
        const uint32_t above = table[k + 1];
        if (below <= value && value < above) {
            start = k;
            return value - below > above - value ? k + 1 : k;
        }
        if (below < value && value == above) {
            start = k + 1;
            return start;
        }
    }
    return start;
}

uint32_t indexToCode(uint32_t index, unsigned indexBits, unsigned bits) {
    if (bits >= indexBits) return convertBits(index, indexBits, bits);
    const unsigned shift = indexBits - bits;
    return std::min((index + (1U << shift) / 2) >> shift, maxCode(bits));
}

void invert(const RisingTable& table, unsigned bits, std::span<uint16_t> inverse) {
    const uint32_t searchBegin = pinnedPositions(table, End::Low);
    const uint32_t searchEnd = table.size() - pinnedPositions(table, End::High);
    uint32_t start = 0;
    for (uint32_t position = 0; position < table.size(); ++position) {
        uint32_t code = position < searchEnd ? 0 : maxCode(bits);
        if (searchBegin <= position && position < searchEnd) {
            const uint32_t value = convertBits(position, table.indexBits(), table.valueBits());
            code = indexToCode(nearestIndex(table, value, start), table.indexBits(), bits);
        }
        inverse[position] = static_cast<uint16_t>(table.mirrored() ? maxCode(bits) - code : code);
    }
}

}  // namespace
}  // namespace zoepcm::profile

using namespace zoepcm;
using namespace zoepcm::profile;

EngineError GammaInvert(EngineContext* context, const void* source, void* destination, uint32_t entries,
                        uint16_t bytesPerEntry, uint16_t bits) {
    if (!context) return MOX_ERR_NO_CONTEXT;
    if (!source || !destination) return MOX_ERR_MISSING_ARGUMENT;
    const SourceTable table(static_cast<const uint8_t*>(source), entries, bytesPerEntry == 1);
    if (entries < 2 || !std::has_single_bit(entries) || entries > 1U << table.entryBits()) {
        return MOX_ERR_PARAMETER;
    }

    const Block<uint16_t> inverse = allocateForOverwrite<uint16_t>(context, entries);
    if (!inverse) return MOX_ERR_NO_MEMORY;
    invert(RisingTable(table), std::min<unsigned>(bits, table.entryBits()), inverse.span());

    const TargetTable target(static_cast<uint8_t*>(destination), entries, bytesPerEntry == 1);
    for (uint32_t i = 0; i < entries; ++i) target.set(i, inverse[i]);
    return MOX_OK;
}

EngineError InvertGammaTable(EngineContext* context, uint8_t* tables) {
    constexpr uint32_t kEntries = 1U << kNormalBits;
    for (int channel = 0; channel < 3; ++channel, tables += kEntries) {
        TRY(GammaInvert(context, tables, tables, kEntries, 1, kNormalBits));
    }
    return MOX_OK;
}
