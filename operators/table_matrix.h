// What the matrix operators share with each other, and their Inits for a step that has absorbed three sampled
// curves.
#pragma once

#include <zoepcm/lowlevel/table_matrix.h>

namespace zoepcm {

// As MOX_InitMtrx16 and MOX_InitMtrx, but a curveTable holds one curve for each input, back to back.
EngineError initMtrx16WithCurvePerInput(EngineContext* context, const MtrxParams* params, void** state);
EngineError initMtrxWithCurvePerInput(EngineContext* context, const MtrxParams* params, void** state);

namespace operators {

// Profiles up to this private-information version were made for tables that round in another way.
inline constexpr uint32_t kLastOldRoundingVersion = 0x0104FFFF;

constexpr float matrixScale(const MtrxParams& params) {
    if (params.scaleCode == MOX_MATRIX_HALVE) return 0.5F;
    return params.scaleCode == MOX_MATRIX_DOUBLE ? 2 : 1;
}

}  // namespace operators
}  // namespace zoepcm
