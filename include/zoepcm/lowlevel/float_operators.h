/* The operators of a transform made with XFORM_FLOAT. They keep the contract of <zoepcm/lowlevel/xform.h> on
 * slots of one float each. Values have the scale of the codes that they stand for, but are not rounded.
 *
 * Without a state the interpolation Runs answer MOX_ERR_MISSING_ARGUMENT, the others MOX_ERR_NO_XFORM. */
#ifndef ZOEPCM_LOWLEVEL_FLOAT_OPERATORS_H
#define ZOEPCM_LOWLEVEL_FLOAT_OPERATORS_H

#include <zoepcm/lowlevel/curves.h>
#include <zoepcm/lowlevel/lab.h>
#include <zoepcm/lowlevel/table_matrix.h>

ZOEPCM_BEGIN_DECLS

typedef struct FloatTriIntrpParams {
    uint8_t* table; /* the grid's nodes, the first input slowest and the outputs fastest; taken over */
    uint32_t gridPoints;
    uint32_t outputs;
} FloatTriIntrpParams;

/* Parametric curves, not clamped. The Init answers MOX_ERR_CONFIGURATION for other than 1, 3 or 4 channels
 * and for inverse or unknown curve types. */
ZOEPCM_API EngineError MOX_InitFloatGamma(EngineContext* context, const GammaParams* params, void** state);
ZOEPCM_API EngineError MOX_FloatGamma(EngineContext* context, void* pixels, void* state, uint16_t count);
ZOEPCM_API EngineError MOX_KillFloatGamma(EngineContext* context, void* state);

/* Applies one curve to `count` values that lie four floats apart. An inverse or unknown type changes nothing
 * and gives MOX_ERR_CONFIGURATION. */
ZOEPCM_API EngineError createFloatGamma(float* values, float gamma, uint16_t inMax, uint16_t outMax,
                                        uint16_t count, uint16_t type, const float* params);

/* Between Lab on the 8-bit scale and XYZ on the 11-bit scale. Only the record's white is read. */
ZOEPCM_API EngineError MOX_InitFloatLab2XYZ(EngineContext* context, const LabHQParams* params, void** state);
ZOEPCM_API EngineError MOX_FloatLab2XYZ(EngineContext* context, void* pixels, void* state, uint16_t count);
ZOEPCM_API EngineError MOX_KillFloatLab2XYZ(EngineContext* context, void* state);

ZOEPCM_API EngineError MOX_InitFloatXYZ2Lab(EngineContext* context, const LabHQParams* params, void** state);
ZOEPCM_API EngineError MOX_FloatXYZ2Lab(EngineContext* context, void* pixels, void* state, uint16_t count);
ZOEPCM_API EngineError MOX_KillFloatXYZ2Lab(EngineContext* context, void* state);

/* The matrix and offsets of the record, without its input curves. */
ZOEPCM_API EngineError MOX_InitFloatMtrx(EngineContext* context, const MtrxParams* params, void** state);
ZOEPCM_API EngineError MOX_FloatMtrx(EngineContext* context, void* pixels, void* state, uint16_t count);
ZOEPCM_API EngineError MOX_KillFloatMtrx(EngineContext* context, void* state);

/* Multilinear interpolation in a grid, of inputs from 0 to 255. The Inits answer MOX_ERR_CONFIGURATION unless
 * there are 1 to 4 outputs and the number of cells along an axis divides 256. */
ZOEPCM_API EngineError MOX_InitFloat3DtoNDTriIntrp(EngineContext* context, const FloatTriIntrpParams* params,
                                                   void** state);
ZOEPCM_API EngineError MOX_Float3DtoNDTriInterp(EngineContext* context, void* pixels, void* state,
                                                uint16_t count);
ZOEPCM_API EngineError MOX_KillFloat3DtoNDTriIntrp(EngineContext* context, void* state);

ZOEPCM_API EngineError MOX_InitFloat4DtoNDTriIntrp(EngineContext* context, const FloatTriIntrpParams* params,
                                                   void** state);
ZOEPCM_API EngineError MOX_Float4DtoNDTriInterp(EngineContext* context, void* pixels, void* state,
                                                uint16_t count);
ZOEPCM_API EngineError MOX_KillFloat4DtoNDTriIntrp(EngineContext* context, void* state);

/* Each channel becomes the nearest entry of its table. */
ZOEPCM_API EngineError MOX_InitFloatUpdt(EngineContext* context, const UpdtParams* params, void** state);
ZOEPCM_API EngineError MOX_Float2B1DUpdt(EngineContext* context, void* pixels, void* state, uint16_t count);
ZOEPCM_API EngineError MOX_Float2B3DUpdt(EngineContext* context, void* pixels, void* state, uint16_t count);
ZOEPCM_API EngineError MOX_Float2B4DUpdt(EngineContext* context, void* pixels, void* state, uint16_t count);
ZOEPCM_API EngineError MOX_Float2B5DUpdt(EngineContext* context, void* pixels, void* state, uint16_t count);
ZOEPCM_API EngineError MOX_Float2B6DUpdt(EngineContext* context, void* pixels, void* state, uint16_t count);
ZOEPCM_API EngineError MOX_Float2B7DUpdt(EngineContext* context, void* pixels, void* state, uint16_t count);
ZOEPCM_API EngineError MOX_Float2B8DUpdt(EngineContext* context, void* pixels, void* state, uint16_t count);
ZOEPCM_API EngineError MOX_Float2B9DUpdt(EngineContext* context, void* pixels, void* state, uint16_t count);
ZOEPCM_API EngineError MOX_Float2B10DUpdt(EngineContext* context, void* pixels, void* state, uint16_t count);
ZOEPCM_API EngineError MOX_KillFloatUpdt(EngineContext* context, void* state);

ZOEPCM_END_DECLS

#endif
