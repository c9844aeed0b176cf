/* Operators between 8-bit RGB or CMY and hue, lightness and saturation in slots 1 to 3, and the hue warp that
 * runs between them. They keep the contract of <zoepcm/lowlevel/xform.h>. A Run takes a code above 255 as
 * 255, and answers MOX_ERR_MISSING_ARGUMENT without a state. */
#ifndef ZOEPCM_LOWLEVEL_HLS_H
#define ZOEPCM_LOWLEVEL_HLS_H

#include <zoepcm/lowlevel/xform.h>

ZOEPCM_BEGIN_DECLS

/* Hues run from 0 to 6. Those between `start` and `end` are stretched so that `pivot` lands on `target`. */
typedef struct ColorWarpParams {
    float start;
    float end;
    float target;
    float pivot;
} ColorWarpParams;

typedef struct HLSAdjParams {
    float c3; /* saturation s, from 0 to 1, becomes c3 s^3 + c2 s^2 + c1 s */
    float c2;
    float c1;
    ColorWarpParams warp; /* with a `start` of -1 it reaches back over hue 0 */
} HLSAdjParams;

/* RGB or CMY to HLS. The Init reads no record: `params` may be null. */
ZOEPCM_API EngineError MOX_InitRGB2HLS(EngineContext* context, const void* params, void** state);
ZOEPCM_API EngineError MOX_RGB2HLS(EngineContext* context, void* pixels, void* state, uint16_t count);
ZOEPCM_API EngineError MOX_CMY2HLS(EngineContext* context, void* pixels, void* state, uint16_t count);
ZOEPCM_API EngineError MOX_KillRGB2HLS(EngineContext* context, void* state);

/* HLS to CMY or RGB. This Init reads no record either. */
ZOEPCM_API EngineError MOX_InitHLS2CMY(EngineContext* context, const void* params, void** state);
ZOEPCM_API EngineError MOX_HLS2CMY(EngineContext* context, void* pixels, void* state, uint16_t count);
ZOEPCM_API EngineError MOX_HLS2RGB(EngineContext* context, void* pixels, void* state, uint16_t count);
ZOEPCM_API EngineError MOX_KillHLS2CMY(EngineContext* context, void* state);

/* Warps the hue and leaves lightness and saturation alone. */
ZOEPCM_API EngineError MOX_InitColorWarp(EngineContext* context, const ColorWarpParams* params, void** state);
ZOEPCM_API EngineError MOX_ColorWarp(EngineContext* context, void* pixels, void* state, uint16_t count);
ZOEPCM_API EngineError MOX_KillColorWarp(EngineContext* context, void* state);

/* A hue warp and a saturation curve in one step. No transform uses it. */
ZOEPCM_API EngineError MOX_InitHLSAdj(EngineContext* context, const HLSAdjParams* params, void** state);
ZOEPCM_API EngineError MOX_HLSAdj(EngineContext* context, void* pixels, void* state, uint16_t count);
ZOEPCM_API EngineError MOX_KillHLSAdj(EngineContext* context, void* state);

ZOEPCM_END_DECLS

#endif
