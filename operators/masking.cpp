// Masking: each output is a weighted sum of three 8-bit inputs, their cross term and its square.
#include "operators/arithmetic.h"
#include "operators/pixel_loop.h"
#include "operators/table_matrix.h"

namespace zoepcm::operators {
namespace {

constexpr int kTerms = 5;
constexpr int kSquareTerm = 4;
constexpr int kEntries = 1 << kNormalBits;
constexpr int kFractionBits = 4;

// The first value of a linear term's table: a small bias that makes up for truncation, and in the first term
// the half that rounds the sum. Old profiles expect no half where the weight is not positive.
float startValue(float weight, int term, uint32_t version) {
    constexpr float kBias = 0.2F;
    const float half = term == 0 ? 1 << (kFractionBits - 1) : 0;
    if (weight > 0) return half + kBias;
    return version > kLastOldRoundingVersion ? half - kBias : -kBias;
}

struct Masking {
    int16_t shares[3][kTerms][kEntries];
    bool crossIsProduct;
    int topCode;

    int crossTerm(int c1, int c2, int c3) const {
        constexpr int kSquare = kTopNormalCode * kTopNormalCode;
        return crossIsProduct ? (c1 * c2 * c3 + kSquare / 2) / kSquare : std::min({c1, c2, c3});
    }

    Codes convert(const Codes& in) const {
        const auto [c1, c2, c3] = capped(in, kTopNormalCode);
        const int cross = crossTerm(c1, c2, c3);
        Codes out;
        for (unsigned i = 0; i < 3; ++i) {
            const auto& term = shares[i];
            const int sum = term[0][c1] + term[1][c2] + term[2][c3] + term[3][cross] + term[4][cross];
            out[i] = std::clamp(sum >> kFractionBits, 0, topCode);
        }
        return out;
    }
};

Result<Owned<Masking>> buildMasking(EngineContext* context, const MaskingParams& params) {
    const auto outBits = static_cast<unsigned>(params.outBits);
    if (params.inBits != kNormalBits || outBits > kWordBits) return MOX_ERR_CONFIGURATION;
    TRY_ASSIGN(auto masking, createState<Masking>(context));
    masking->crossIsProduct = params.crossKind == MOX_MASKING_PRODUCT;
    masking->topCode = static_cast<int>(maxCode(outBits));
    for (int i = 0; i < 3; ++i) {
        for (int term = 0; term < kTerms; ++term) {
            computeMaskMtrxLUT(masking->shares[i][term], params.matrix[i][term], kEntries, term,
                               params.version);
        }
    }
    return masking;
}

}  // namespace
}  // namespace zoepcm::operators

using namespace zoepcm;
using namespace zoepcm::operators;

void computeMaskMtrxLUT(int16_t* table, float weight, int32_t entries, int32_t term, uint32_t version) {
    const float step = weight * (1 << kFractionBits);
    if (term == kSquareTerm) {
        for (int32_t x = 0; x < entries; ++x) {
            table[x] = truncated<int16_t>(double{step} * x * x / kTopNormalCode);
        }
        return;
    }
    // A running sum in single precision: multiplying would change the table.
    float sum = startValue(weight, term, version);
    for (int32_t code = 0; code < entries; ++code, sum += step) table[code] = truncated<int16_t>(sum);
}

EngineError MOX_InitMasking(EngineContext* context, const MaskingParams* params, void** state) {
    return initOperator(context, params, state, buildMasking);
}

EngineError MOX_Masking(EngineContext* context, void* pixels, void* state, uint16_t count) {
    return runOnTriples<Masking, &Masking::convert>(context, pixels, state, count);
}

EngineError MOX_KillMasking(EngineContext* context, void* state) {
    return killOperator<Masking>(context, state);
}
