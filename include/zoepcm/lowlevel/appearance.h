/* Operators that carry colours between viewing conditions: the CIECAM97s and CIECAM02 appearance models and
 * the CIE 1994 chromatic adaptation. They work on slots 1 to 3 and keep the contract of
 * <zoepcm/lowlevel/xform.h>.
 *
 * An Init writes *state only on success. It answers MOX_ERR_NOT_SUPPORTED for an unknown surround, and
 * MOX_ERR_CONFIGURATION for precisions that it does not take or conditions under which the model has no
 * finite value, such as a white or a background of 0. Run and Kill answer MOX_ERR_MISSING_ARGUMENT without a
 * state.
 *
 * The CIECAM97s Runs fill tables in their state as they go, so threads must not share one, and a result can
 * differ by a few codes with the pixels that came before it. */
#ifndef ZOEPCM_LOWLEVEL_APPEARANCE_H
#define ZOEPCM_LOWLEVEL_APPEARANCE_H

#include <zoepcm/lowlevel/xform.h>

ZOEPCM_BEGIN_DECLS

/* Values of `mode`. Any other counts as the first. */
#define MOX_CAM_LIGHTNESS_CHROMA 0u
#define MOX_CAM_BRIGHTNESS_COLORFULNESS 1u

#define MOX_SURROUND_AVERAGE_LARGE 0u /* average, with samples that subtend more than 4 degrees */
#define MOX_SURROUND_AVERAGE 1u
#define MOX_SURROUND_DIM 2u
#define MOX_SURROUND_DARK 3u
#define MOX_SURROUND_CUT_SHEET 4u

/* Whites are X, Y, Z with Y at 100, backgrounds are on the same scale, and luminances in cd/m2. */
typedef struct FCAMParams {
    uint32_t mode;
    float white[3];
    float otherWhite[3];
    float matrix[9];   /* not read */
    float whiteWeight; /* the share of `white` in the adapted white; the rest is `otherWhite` */
    float adaptingLuminance;
    float background;
    uint32_t surround;
} FCAMParams;

typedef struct CAMParams {
    uint32_t mode; /* which pair of correlates stays the same */
    float srcWhite[3];
    float srcWhiteWeight; /* the share of a side's own white in its adapted white; the rest is the other's */
    float srcAdaptingLuminance;
    float srcBackground;
    uint32_t srcSurround;
    float dstWhite[3];
    float dstWhiteWeight;
    float dstAdaptingLuminance;
    float dstBackground;
    uint32_t dstSurround;
    uint16_t inPrecision; /* bits */
    uint16_t outPrecision;
    float rgbToXyz[9];
    float xyzToRgb[9];
    uint32_t neutralPreservation; /* nonzero: nearly neutral pixels leave exactly neutral */
} CAMParams;

typedef struct CATParams {
    float srcWhite[3];
    float srcAdaptingLuminance;
    float dstWhite[3];
    float dstAdaptingLuminance;
    float background;
    uint16_t inPrecision;  /* bits */
    uint16_t outPrecision; /* at most 11 */
    float rgbToXyz[9];
    float xyzToRgb[9];
    uint32_t neutralPreservation; /* nonzero: nearly neutral pixels leave exactly neutral */
} CATParams;

/* CIECAM97s from 11-bit XYZ to three 16-bit codes that span 0 to 100 (J or Q), 0 to 256 (C or M) and 0 to 360
 * degrees of hue, and back. */
ZOEPCM_API EngineError MOX_InitFCAM(EngineContext* context, const FCAMParams* params, void** state);
ZOEPCM_API EngineError MOX_FCAM(EngineContext* context, void* pixels, void* state, uint16_t count);
ZOEPCM_API EngineError MOX_KillFCAM(EngineContext* context, void* state);

ZOEPCM_API EngineError MOX_InitICAM(EngineContext* context, const FCAMParams* params, void** state);
ZOEPCM_API EngineError MOX_ICAM(EngineContext* context, void* pixels, void* state, uint16_t count);
ZOEPCM_API EngineError MOX_KillICAM(EngineContext* context, void* state);

/* RGB to the RGB that looks the same under the destination's conditions, by CIECAM97s. */
ZOEPCM_API EngineError MOX_InitCAM(EngineContext* context, const CAMParams* params, void** state);
ZOEPCM_API EngineError MOX_CAM(EngineContext* context, void* pixels, void* state, uint16_t count);
ZOEPCM_API EngineError MOX_KillCAM(EngineContext* context, void* state);

/* The same by CIECAM02. */
ZOEPCM_API EngineError MOX_InitCAM02(EngineContext* context, const CAMParams* params, void** state);
ZOEPCM_API EngineError MOX_CAM02(EngineContext* context, void* pixels, void* state, uint16_t count);
ZOEPCM_API EngineError MOX_KillCAM02(EngineContext* context, void* state);

/* The same by the CIE 1994 adaptation, through integer tables. */
ZOEPCM_API EngineError MOX_InitCAT(EngineContext* context, const CATParams* params, void** state);
ZOEPCM_API EngineError MOX_CAT(EngineContext* context, void* pixels, void* state, uint16_t count);
ZOEPCM_API EngineError MOX_KillCAT(EngineContext* context, void* state);

ZOEPCM_END_DECLS

#endif
