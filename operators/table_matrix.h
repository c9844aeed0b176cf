// The matrix Inits for a step that has absorbed three sampled curves.
#pragma once

#include <zoepcm/lowlevel/table_matrix.h>

namespace zoepcm {

// As MOX_InitMtrx16 and MOX_InitMtrx, but a curveTable holds one curve for each input, back to back.
EngineError initMtrx16WithCurvePerInput(EngineContext* context, const MtrxParams* params, void** state);
EngineError initMtrxWithCurvePerInput(EngineContext* context, const MtrxParams* params, void** state);

}  // namespace zoepcm
