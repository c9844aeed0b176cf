// Input curves and a 3x3 matrix as one table sum, in a fine and a coarse form that differ only in how a
// product becomes a table entry.
#include "operators/table_matrix.h"

#include "operators/arithmetic.h"
#include "operators/parametric_curve.h"
#include "operators/table_sum.h"

namespace zoepcm::operators {
namespace {

// Turns input curves and a 3x3 matrix into a TableSum, whose tables hold what each input code adds
// to each output. buildMatrix sets the shifts and biases and picks sampled curves, parametric
// curves or a plain ramp as the source of products. fillInput draws these code by code, and an
// Entry type turns each into a share. A gamut Run must be paired with the Init of its own form.
// The compute functions at the end fill a caller's own array from the same generators and entries.
constexpr int kSumBits = 12;  // sums are scaled up to at least this many bits before they are rounded

// The entries of MOX_InitMtrx16, which keep four more bits.
struct FineEntry {
    using SampledProduct = float;
    static constexpr int kFractionBits = 4;
    static constexpr int32_t kRounding = 11;       // up from 5/16
    static constexpr int32_t kGamutRounding = 12;  // up from 4/16

    static FineEntry forTable(float /*coefficient*/, int32_t /*half*/, uint32_t /*version*/) { return {}; }

    template <typename Real>
    int32_t operator()(Real product) const {
        // The half is added whatever the sign, so 1.0 gives 16.5 and then 16, but -1.0 gives -15.5
        // and then -15. A float product keeps this step in single precision.
        return truncated<int32_t>(product * (1 << kFractionBits) + Real{0.5}, -kMaxShare, kMaxShare);
    }
};

// The entries of MOX_InitMtrx. They are whole numbers, and those of the first input carry the half that
// rounds the sum, so the Run adds nothing for rounding.
struct CoarseEntry {
    using SampledProduct = double;
    static constexpr int kFractionBits = 0;
    static constexpr int32_t kRounding = 0;
    static constexpr int32_t kGamutRounding = 0;

    float third;
    int32_t half;
    bool halfBeforeTruncation;

    static CoarseEntry forTable(float coefficient, int32_t half, uint32_t version) {
        return {thirdWithSignOf(coefficient), half, version <= kLastOldRoundingVersion};
    }

    int16_t operator()(double product) const {
        const double biased = product + third;
        // The order matters only where biased is negative. With biased at -2.6 and half at 8, the
        // old way truncates 5.4 to 5, while the new one adds 8 to -2 and gets 6.
        return truncated<int16_t>((halfBeforeTruncation ? biased : std::trunc(biased)) + half);
    }
};

// The three sources of products. Each answers those of the codes 0, 1, 2, ... in turn.
auto rampProducts(float step) {
    // A running sum in single precision: multiplying would change the tables.
    return [step, sum = 0.0F]() mutable { return std::exchange(sum, sum + step); };
}

template <typename Entry>
auto sampledProducts(float factor, const uint16_t* curve) {
    using Real = typename Entry::SampledProduct;
    // The generator moves its own pointer, so it serves one pass over one table, and curve must
    // hold a value for each code drawn.
    return [factor, curve]() mutable { return Real{factor} * static_cast<Real>(*curve++); };
}

auto parametricProducts(float factor, const float* curve) {
    return [factor, curve]() mutable { return double{factor} * *curve++; };
}

template <typename Value, typename Entry, typename Products>
void fillTable(Value* table, int32_t entries, Entry entry, Products next) {
    for (int32_t code = 0; code < entries; ++code) table[code] = entry(next());
}

// Fills the shares of one input from productsFor(coefficient).
template <typename Entry, typename ProductsFor>
void fillInput(TableSum& sum, const MtrxParams& params, unsigned input, ProductsFor productsFor) {
    // An output adds one share from each input, so only one input may carry the half. For 8-bit
    // outputs sumShift is 4 and the half is 8.
    const int32_t half = input == 0 ? (1 << sum.sumShift) / 2 : 0;
    const std::span shares(sum.sharesOf(input), sum.entries);
    for (unsigned output = 0; output < 3; ++output) {
        const float coefficient = params.matrix[3 * output + input] * matrixScale(params);
        const Entry entry = Entry::forTable(coefficient, half, params.version);
        // Each output needs a fresh generator, because a used one would go on from the code after
        // the last.
        auto next = productsFor(coefficient);
        for (Shares& row : shares) row.output[output] = entry(next());
    }
}

// The value of a full output in the units of the products.
int32_t fullScale(const TableSum& sum) {
    return sum.topCode << sum.sumShift;
}

// The products of one code. Both are formed in single precision and in this order, which decides their last
// bits and through a ramp's running sum those of many entries.
float rampStep(const TableSum& sum, float coefficient, unsigned inBits) {
    const auto scale = static_cast<float>(1 << sum.sumShift);
    // With 8 bits on both sides and a coefficient of 1, a step is about 16, so code 255 reaches
    // about 4080, the full scale.
    return coefficient / static_cast<float>(maxCode(inBits)) * static_cast<float>(sum.topCode) * scale;
}

float sampledFactor(const TableSum& sum, float coefficient, unsigned curveBits) {
    const auto scale = static_cast<float>(1 << sum.sumShift);
    return coefficient * static_cast<float>(sum.topCode) / static_cast<float>(maxCode(curveBits)) * scale;
}

template <typename Entry>
EngineError fillFromSampledCurves(TableSum& sum, const MtrxParams& params, size_t curveStride) {
    if (params.curveBits > kWordBits) return MOX_ERR_CONFIGURATION;
    for (unsigned input = 0; input < 3; ++input) {
        fillInput<Entry>(sum, params, input, [&](float coefficient) {
            return sampledProducts<Entry>(sampledFactor(sum, coefficient, params.curveBits),
                                          params.curveTable + input * curveStride);
        });
    }
    return MOX_OK;
}

template <typename Entry>
EngineError fillFromParametricCurves(const EngineContext* context, TableSum& sum, const MtrxParams& params) {
    const Block<float> values = allocateForOverwrite<float>(context, sum.entries);
    if (!values) return MOX_ERR_NO_MEMORY;
    ParametricCurve previous;
    for (unsigned input = 0; input < 3; ++input) {
        // One channel without a gamma must not cost the others theirs.
        const float gamma = params.gamma[input] > 0 ? params.gamma[input] : 1;
        TRY_ASSIGN(const ParametricCurve curve,
                   ParametricCurve::make(params.curveType[input], gamma, params.curveParams[input]));
        // Equal neighbours reuse the values. The first input is tabulated regardless, because an
        // identity curve would equal the initial `previous` while the buffer is still unfilled.
        if (input == 0 || curve != previous) {
            curve.tabulate(values.span(), maxCode(params.inBits), fullScale(sum));
        }
        previous = curve;
        fillInput<Entry>(sum, params, input,
                         [&](float coefficient) { return parametricProducts(coefficient, values.data()); });
    }
    return MOX_OK;
}

template <typename Entry>
void fillWithoutCurves(TableSum& sum, const MtrxParams& params) {
    for (unsigned input = 0; input < 3; ++input) {
        fillInput<Entry>(sum, params, input, [&](float coefficient) {
            return rampProducts(rampStep(sum, coefficient, params.inBits));
        });
    }
}

// OneForAll becomes a stride of 0, so that each input reads the same curve. OnePerInput expects
// three curves in a row in curveTable, each of sum->entries values.
enum class SampledCurves { OneForAll, OnePerInput };

template <typename Entry, SampledCurves Curves>
Result<Owned<TableSum>> buildMatrix(EngineContext* context, const MtrxParams& params) {
    TRY_ASSIGN(auto sum, TableSum::make(context, params.inBits, params.outBits));
    // 8-bit outputs get a shift of 4 and 10-bit ones a shift of 2; from 12 bits up the sums are
    // not scaled.
    sum->sumShift = std::max(kSumBits - params.outBits, 0);
    sum->biasShift = Entry::kFractionBits;
    for (unsigned i = 0; i < 3; ++i) {
        const auto offset = truncated<int16_t>(double{params.offset[i]} * matrixScale(params) * sum->topCode);
        // The bias is in codes with the entry's fraction bits. An offset of 0.5 at a matrix scale
        // of 1 and 8-bit output is 127, which the fine form stores as 127 * 16 + 11 = 2043.
        sum->bias[i] = offset * (1 << Entry::kFractionBits) + Entry::kRounding;
    }

    // A curve table takes precedence over the gammas, and one positive gamma is enough to choose
    // the parametric path for all three inputs.
    if (params.curveTable) {
        TRY(fillFromSampledCurves<Entry>(*sum, params,
                                         Curves == SampledCurves::OnePerInput ? sum->entries : 0));
    } else if (std::ranges::any_of(params.gamma, [](float gamma) { return gamma > 0; })) {
        TRY(fillFromParametricCurves<Entry>(context, *sum, params));
    } else {
        fillWithoutCurves<Entry>(*sum, params);
    }
    return sum;
}

// The outputs move down one slot to make room for the flag.
template <typename Entry>
void convertAndFlagGamut(const TableSum& sum, uint16_t* slots) {
    // All three sums are taken before a slot is written, since the outputs overwrite the inputs in
    // slots 1 and 2.
    const Triple<int32_t> sums = sum.shiftedSums({slots[1], slots[2], slots[3]});
    bool outside = false;
    for (unsigned i = 0; i < 3; ++i) {
        // The flag is decided before kGamutRounding is added. In the fine form a sum of -1, a
        // sixteenth of a code below zero, is already outside, while up to 15/16 above the top code
        // still counts as inside.
        outside |= sums[i] < 0 || (sums[i] >> Entry::kFractionBits) > sum.topCode;
        slots[i] = sum.code(sums[i] + Entry::kGamutRounding);
    }
    slots[3] = outside ? sum.topCode : 0;
}

}  // namespace
}  // namespace zoepcm::operators

using namespace zoepcm;
using namespace zoepcm::operators;

EngineError MOX_InitMtrx16(EngineContext* context, const MtrxParams* params, void** state) {
    return initOperator(context, params, state, buildMatrix<FineEntry, SampledCurves::OneForAll>);
}

EngineError zoepcm::initMtrx16WithCurvePerInput(EngineContext* context, const MtrxParams* params,
                                                void** state) {
    return initOperator(context, params, state, buildMatrix<FineEntry, SampledCurves::OnePerInput>);
}

EngineError MOX_Mtrx16(EngineContext* context, void* pixels, void* state, uint16_t count) {
    return runOperator<TableSum>(context, pixels, state, count, sumTables);
}

// Needs a state built with FineEntry: the fraction bits are fixed here at compile time, and a
// coarse state would be read on the wrong scale.
EngineError MOX_Mtrx16Gamut(EngineContext* context, void* pixels, void* state, uint16_t count) {
    return runOnPixels<TableSum, convertAndFlagGamut<FineEntry>>(context, pixels, state, count);
}

EngineError MOX_KillMtrx16(EngineContext* context, void* state) {
    return killOperator<TableSum>(context, state);
}

EngineError MOX_InitMtrx(EngineContext* context, const MtrxParams* params, void** state) {
    return initOperator(context, params, state, buildMatrix<CoarseEntry, SampledCurves::OneForAll>);
}

EngineError zoepcm::initMtrxWithCurvePerInput(EngineContext* context, const MtrxParams* params,
                                              void** state) {
    return initOperator(context, params, state, buildMatrix<CoarseEntry, SampledCurves::OnePerInput>);
}

EngineError MOX_Mtrx(EngineContext* context, void* pixels, void* state, uint16_t count) {
    return runOperator<TableSum>(context, pixels, state, count, sumTables);
}

EngineError MOX_MtrxGamut(EngineContext* context, void* pixels, void* state, uint16_t count) {
    return runOnPixels<TableSum, convertAndFlagGamut<CoarseEntry>>(context, pixels, state, count);
}

EngineError MOX_KillMtrx(EngineContext* context, void* state) {
    return killOperator<TableSum>(context, state);
}

// No scaling to the output range is done here: step is the finished product of one code, and the
// table gets its multiples in sixteenths.
void computeMtrx16LUT(int32_t* table, float step, int32_t entries) {
    fillTable(table, entries, FineEntry{}, rampProducts(step));
}

void computeUMtrx16LUT(int32_t* table, float factor, const uint16_t* curve, int32_t entries) {
    fillTable(table, entries, FineEntry{}, sampledProducts<FineEntry>(factor, curve));
}

void computeGammaMtrx16LUT(int32_t* table, float factor, const float* curve, int32_t entries) {
    fillTable(table, entries, FineEntry{}, parametricProducts(factor, curve));
}

// step serves twice, as the product of one code and as the source of the sign of the rounding
// third. The caller should pass a nonzero half for one input only, or the sum is rounded more than
// once.
void computeMtrxLUT(int16_t* table, float step, int32_t entries, int32_t half, uint32_t version) {
    fillTable(table, entries, CoarseEntry::forTable(step, half, version), rampProducts(step));
}

void computeUMtrxLUT(int16_t* table, float factor, const uint16_t* curve, int32_t entries, int32_t half,
                     uint32_t version) {
    fillTable(table, entries, CoarseEntry::forTable(factor, half, version),
              sampledProducts<CoarseEntry>(factor, curve));
}

void computeGammaMtrxLUT(int16_t* table, float factor, const float* curve, int32_t entries, int32_t half,
                         uint32_t version) {
    fillTable(table, entries, CoarseEntry::forTable(factor, half, version),
              parametricProducts(factor, curve));
}
