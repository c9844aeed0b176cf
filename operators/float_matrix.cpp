// A 3x3 matrix with offsets on float pixels.
#include <zoepcm/lowlevel/float_operators.h>

#include "operators/arithmetic.h"
#include "operators/matrix3.h"
#include "operators/pixel_loop.h"
#include "operators/table_matrix.h"

namespace zoepcm::operators {
namespace {

// Multiplies each float pixel by a 3x3 matrix, adds an offset and limits the result to the output
// range. Init does the scaling work once: it brings matrix and offset to their real size and
// expresses the offset in output codes. A Run then needs only the multiplication, one common
// factor and the sum.
struct FloatMatrix {
    Matrix3 matrix;
    Vector3 offset;  // in output codes
    float outputsPerInput;
    float topCode;

    Vector3 convert(const Vector3& in) const {
        Vector3 out = matrix * in;
        for (unsigned i = 0; i < 3; ++i) {
            // The product is still in input codes, so it is scaled before the offset is added. The
            // limit comes last, since an offset can bring a value back into range.
            out[i] = limited(out[i] * outputsPerInput + offset[i], 0.0F, topCode);
        }
        return out;
    }
};

Result<Owned<FloatMatrix>> buildMatrix(EngineContext* context, const MtrxParams& params) {
    if (!arePrecisionsUsable(params.inBits, params.outBits)) return MOX_ERR_CONFIGURATION;
    TRY_ASSIGN(auto state, createState<FloatMatrix>(context));
    state->topCode = maxCode(params.outBits);
    // Maps the top input code to the top output code: from 8 to 16 bits, 65535 / 255 = 257.
    state->outputsPerInput = state->topCode / maxCode(params.inBits);
    for (unsigned i = 0; i < 9; ++i) state->matrix.values[i] = params.matrix[i] * matrixScale(params);
    for (unsigned i = 0; i < 3; ++i) {
        // The scaled offset is a fraction of the full range, so 0.5 adds half the top code.
        state->offset[i] = params.offset[i] * matrixScale(params) * state->topCode;
    }
    return state;
}

}  // namespace
}  // namespace zoepcm::operators

using namespace zoepcm;
using namespace zoepcm::operators;

EngineError MOX_InitFloatMtrx(EngineContext* context, const MtrxParams* params, void** state) {
    return initOperator(context, params, state, buildMatrix);
}

EngineError MOX_FloatMtrx(EngineContext* context, void* pixels, void* state, uint16_t count) {
    return runOnTriples<FloatMatrix, &FloatMatrix::convert, float>(context, pixels, state, count,
                                                                   MOX_ERR_NO_XFORM);
}

EngineError MOX_KillFloatMtrx(EngineContext* context, void* state) {
    return killOperator<FloatMatrix>(context, state);
}
