/* Operators that send each channel through a table of its own, and the builders of such tables from ICC
 * parametric curves. They keep the contract of <zoepcm/lowlevel/xform.h>.
 *
 * An Init refuses more than 15 input bits with MOX_ERR_CONFIGURATION. A Run gives a code beyond its table
 * the last entry. It answers MOX_ERR_MISSING_ARGUMENT without a state or tables, and MOX_ERR_CONFIGURATION if
 * the state has fewer channels than the Run. */
#ifndef ZOEPCM_LOWLEVEL_CURVES_H
#define ZOEPCM_LOWLEVEL_CURVES_H

#include <zoepcm/lowlevel/xform.h>

ZOEPCM_BEGIN_DECLS

/* Curve types, over x from 0 to 1, with the exponent g and the parameters a to f. */
#define MOX_CURVE_GAMMA 0u        /* x^g */
#define MOX_CURVE_CIE122 1u       /* (a x + b)^g from x = -b/a, below it 0 */
#define MOX_CURVE_IEC61966_3 2u   /* (a x + b)^g + c from x = -b/a, below it c */
#define MOX_CURVE_SRGB 3u         /* (a x + b)^g from x = d, below it c x */
#define MOX_CURVE_SRGB_OFFSET 4u  /* (a x + b)^g + e from x = d, below it c x + f */
#define MOX_CURVE_INVERSE 0x8000u /* added to a type: its inverse, with g already the reciprocal */

#define MOX_CURVE_PARAMS 6

typedef struct UpdtParams {
    uint16_t* tables; /* 1 << bits entries for each channel, back to back; taken over */
    uint16_t channels;
    uint16_t bits;
} UpdtParams;

typedef struct Updt16PrecParams {
    uint16_t* tables; /* 1 << inBits entries for each channel, back to back; taken over */
    uint16_t channels;
    uint16_t inBits;
    uint16_t outBits;
} Updt16PrecParams;

typedef struct GammaParams {
    float gamma[MOX_MAX_CHANNELS];
    uint16_t inBits;
    uint16_t outBits;
    uint16_t channels;
    uint16_t curveType[MOX_MAX_CHANNELS];
    float curveParams[MOX_MAX_CHANNELS][MOX_CURVE_PARAMS];
} GammaParams;

/* The update operator, with one Run for each channel count. */
ZOEPCM_API EngineError MOX_InitUpdt(EngineContext* context, const UpdtParams* params, void** state);
ZOEPCM_API EngineError MOX_2B1DUpdt(EngineContext* context, void* pixels, void* state, uint16_t count);
ZOEPCM_API EngineError MOX_2B3DUpdt(EngineContext* context, void* pixels, void* state, uint16_t count);
ZOEPCM_API EngineError MOX_2B4DUpdt(EngineContext* context, void* pixels, void* state, uint16_t count);
ZOEPCM_API EngineError MOX_2B5DUpdt(EngineContext* context, void* pixels, void* state, uint16_t count);
ZOEPCM_API EngineError MOX_2B6DUpdt(EngineContext* context, void* pixels, void* state, uint16_t count);
ZOEPCM_API EngineError MOX_2B7DUpdt(EngineContext* context, void* pixels, void* state, uint16_t count);
ZOEPCM_API EngineError MOX_2B8DUpdt(EngineContext* context, void* pixels, void* state, uint16_t count);
ZOEPCM_API EngineError MOX_2B9DUpdt(EngineContext* context, void* pixels, void* state, uint16_t count);
ZOEPCM_API EngineError MOX_2B10DUpdt(EngineContext* context, void* pixels, void* state, uint16_t count);
ZOEPCM_API EngineError MOX_KillUpdt(EngineContext* context, void* state);

/* Makes an update state from parametric curves. An unknown curve type, or a channel count outside 1 to 10,
 * gives MOX_ERR_CONFIGURATION. */
ZOEPCM_API EngineError MOX_InitGamma(EngineContext* context, const GammaParams* params, void** state);

/* Another Run on an update state of three channels: it leaves pixels with equal channels alone. */
ZOEPCM_API EngineError MOX_busFudge(EngineContext* context, void* pixels, void* state, uint16_t count);

/* The same lookup, for tables whose values have another precision than their indices. */
ZOEPCM_API EngineError MOX_InitUpdt16Prec(EngineContext* context, const Updt16PrecParams* params,
                                          void** state);
ZOEPCM_API EngineError MOX_2B1DUpdt16Prec(EngineContext* context, void* pixels, void* state, uint16_t count);
ZOEPCM_API EngineError MOX_2B3DUpdt16Prec(EngineContext* context, void* pixels, void* state, uint16_t count);
ZOEPCM_API EngineError MOX_2B4DUpdt16Prec(EngineContext* context, void* pixels, void* state, uint16_t count);
ZOEPCM_API EngineError MOX_2B5DUpdt16Prec(EngineContext* context, void* pixels, void* state, uint16_t count);
ZOEPCM_API EngineError MOX_2B6DUpdt16Prec(EngineContext* context, void* pixels, void* state, uint16_t count);
ZOEPCM_API EngineError MOX_2B7DUpdt16Prec(EngineContext* context, void* pixels, void* state, uint16_t count);
ZOEPCM_API EngineError MOX_2B8DUpdt16Prec(EngineContext* context, void* pixels, void* state, uint16_t count);
ZOEPCM_API EngineError MOX_2B9DUpdt16Prec(EngineContext* context, void* pixels, void* state, uint16_t count);
ZOEPCM_API EngineError MOX_2B10DUpdt16Prec(EngineContext* context, void* pixels, void* state, uint16_t count);
ZOEPCM_API EngineError MOX_KillUpdt16Prec(EngineContext* context, void* state);

/* table[i] := curve(i / inMax) x outMax, rounded and kept within 0 to outMax.
 * Errors: MOX_ERR_CONFIGURATION for an unknown type. */
ZOEPCM_API EngineError createGammaLut(uint16_t* table, float gamma, float inMax, float outMax,
                                      int32_t entries, uint16_t type, const float* params);

/* The same without rounding, on the scale scale1 x scale2. Entry 0 is always 0. */
ZOEPCM_API EngineError computeGammaLut(float* table, float gamma, int32_t scale1, int32_t inMax,
                                       int32_t scale2, int32_t count, uint16_t type, const float* params);

ZOEPCM_END_DECLS

#endif
