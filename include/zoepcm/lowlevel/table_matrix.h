/* Operators that apply a 3x3 matrix, or a 3x5 masking matrix, to three channels through integer tables.
 * They keep the contract of <zoepcm/lowlevel/xform.h>.
 *
 * An Init answers MOX_ERR_CONFIGURATION for a precision or curve type that it does not take. A Run gives a
 * code beyond its table the last entry, and answers MOX_ERR_MISSING_ARGUMENT without a state. */
#ifndef ZOEPCM_LOWLEVEL_TABLE_MATRIX_H
#define ZOEPCM_LOWLEVEL_TABLE_MATRIX_H

#include <zoepcm/lowlevel/curves.h>

ZOEPCM_BEGIN_DECLS

/* Values of `scaleCode`. Any other leaves the coefficients and offsets as they are. */
#define MOX_MATRIX_HALVE 1u
#define MOX_MATRIX_DOUBLE 2u

/* The value of `crossKind` that makes the cross term the product of the channels instead of their minimum. */
#define MOX_MASKING_PRODUCT 10u

typedef struct MtrxParams {
    uint16_t inBits;
    uint16_t outBits;
    float matrix[9];            /* row by row: entry 3i + k weighs input k for output i */
    const uint16_t* curveTable; /* null, or one curve of 1 << inBits entries for all inputs; only borrowed */
    uint16_t curveBits;         /* the precision of that curve's values */
    float gamma[3];             /* without a curveTable, an input whose gamma is above 0 gets that curve */
    uint32_t scaleCode;
    uint32_t version; /* of the profile's private information; older ones round differently */
    float offset[3];  /* fractions of the output range */
    uint16_t curveType[3];
    float curveParams[3][MOX_CURVE_PARAMS];
} MtrxParams;

typedef struct MaskingParams {
    int16_t inBits; /* must be 8 */
    int16_t outBits;
    uint32_t crossKind;
    float matrix[3][5]; /* for each output, the weights of c1, c2, c3, the cross term x and x^2 / 255 */
    uint32_t version;   /* of the profile's private information; older ones round differently */
} MaskingParams;

/* Input curves and a matrix. The gamut Run adds no offsets, writes its outputs to slots 0 to 2, and to slot 3
 * the top code if it had to clamp one of them, else 0. */
ZOEPCM_API EngineError MOX_InitMtrx16(EngineContext* context, const MtrxParams* params, void** state);
ZOEPCM_API EngineError MOX_Mtrx16(EngineContext* context, void* pixels, void* state, uint16_t count);
ZOEPCM_API EngineError MOX_Mtrx16Gamut(EngineContext* context, void* pixels, void* state, uint16_t count);
ZOEPCM_API EngineError MOX_KillMtrx16(EngineContext* context, void* state);

/* The same with coarser tables. No transform uses it. */
ZOEPCM_API EngineError MOX_InitMtrx(EngineContext* context, const MtrxParams* params, void** state);
ZOEPCM_API EngineError MOX_Mtrx(EngineContext* context, void* pixels, void* state, uint16_t count);
ZOEPCM_API EngineError MOX_MtrxGamut(EngineContext* context, void* pixels, void* state, uint16_t count);
ZOEPCM_API EngineError MOX_KillMtrx(EngineContext* context, void* state);

/* Each output is a weighted sum of the three 8-bit inputs, their cross term and its square. */
ZOEPCM_API EngineError MOX_InitMasking(EngineContext* context, const MaskingParams* params, void** state);
ZOEPCM_API EngineError MOX_Masking(EngineContext* context, void* pixels, void* state, uint16_t count);
ZOEPCM_API EngineError MOX_KillMasking(EngineContext* context, void* state);

/* One coefficient's table of MOX_InitMtrx16, in sixteenths: `step` x the index, `factor` x a sampled curve,
 * or `factor` x a curve from computeGammaLut. */
ZOEPCM_API void computeMtrx16LUT(int32_t* table, float step, int32_t entries);
ZOEPCM_API void computeUMtrx16LUT(int32_t* table, float factor, const uint16_t* curve, int32_t entries);
ZOEPCM_API void computeGammaMtrx16LUT(int32_t* table, float factor, const float* curve, int32_t entries);

/* The same for MOX_InitMtrx, in whole units. `half` is the rounding term of the first input's tables. */
ZOEPCM_API void computeMtrxLUT(int16_t* table, float step, int32_t entries, int32_t half, uint32_t version);
ZOEPCM_API void computeUMtrxLUT(int16_t* table, float factor, const uint16_t* curve, int32_t entries,
                                int32_t half, uint32_t version);
ZOEPCM_API void computeGammaMtrxLUT(int16_t* table, float factor, const float* curve, int32_t entries,
                                    int32_t half, uint32_t version);

/* The table of MOX_InitMasking for the weight of term 0 to 4. */
ZOEPCM_API void computeMaskMtrxLUT(int16_t* table, float weight, int32_t entries, int32_t term,
                                   uint32_t version);

ZOEPCM_END_DECLS

#endif
