// The plain form of the table sum, and the choice between it and its vector twin.
#include "operators/table_sum.h"

#include "base/processor.h"

namespace zoepcm::operators {

// The shifts and the bias stay 0 here, and the builder sets those it needs along with the shares.
// With 8 input bits there are 256 entries for each input and 768 in the block.
Result<Owned<TableSum>> TableSum::make(const EngineContext* context, unsigned inBits, unsigned outBits) {
    if (!arePrecisionsUsable(inBits, outBits)) return MOX_ERR_CONFIGURATION;
    TRY_ASSIGN(auto sum, createState<TableSum>(context));
    sum->entries = 1U << inBits;
    sum->topCode = static_cast<int32_t>(maxCode(outBits));
    sum->shares = allocate<Shares>(context, 3 * sum->entries);
    if (!sum->shares) return MOX_ERR_NO_MEMORY;
    return sum;
}

void sumTablesScalar(const TableSum& sum, uint16_t* pixels, size_t count) {
    // A code past the tables reads their last entry, which the vector twin counts on when it hands
    // over pixels with such codes.
    forEachTriple(pixels, count, [&](const Codes& in) {
        const auto [x, y, z] = sum.shiftedSums(in);
        return Codes{sum.code(x + sum.bias[0]), sum.code(y + sum.bias[1]), sum.code(z + sum.bias[2])};
    });
}

void sumTables(const TableSum& sum, uint16_t* pixels, size_t count) {
    (hasAvx2() ? sumTablesAvx2 : sumTablesScalar)(sum, pixels, count);
}

}  // namespace zoepcm::operators
