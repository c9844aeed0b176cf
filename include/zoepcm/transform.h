/* Transforms: making one from profiles, asking about it and disposing of it. */
#ifndef ZOEPCM_TRANSFORM_H
#define ZOEPCM_TRANSFORM_H

#include <zoepcm/context.h>

ZOEPCM_BEGIN_DECLS

/* A chain of pixel operators. Threads may match through one transform at once, unless it has a cache or
 * its profiles ask for CIECAM97s adaptation. */
typedef struct Xform Xform;

/* Rendering intents. They are the ICC numbers plus one. */
#define MOX_INTENT_PERCEPTUAL 1u
#define MOX_INTENT_RELATIVE 2u
#define MOX_INTENT_SATURATION 3u
#define MOX_INTENT_ABSOLUTE 4u /* treated as relative */

/* Creation flags. XFORM_FLOAT cancels the draft, compose, high-precision and fine-grid flags, and
 * XFORM_DRAFT the last three. A profile's private information may set and clear flags too. */
typedef uint32_t XformFlags;
#define XFORM_DRAFT 0x1u       /* fold into a coarse 8-bit table; both ends must be RGB or CMY */
#define XFORM_COMPOSE 0x2u     /* fold the chain into one grid: slower to make, faster to run */
#define XFORM_FLOAT 0x4u       /* floating-point operators; not for matrix profiles */
#define XFORM_FORCE_CAT 0x8u   /* adapt between different whites even if no profile asks for it */
#define XFORM_HQ 0x10u         /* 11-bit codes between operators instead of 8-bit */
#define XFORM_FINE_GRID 0x20u  /* fold on a finer grid */
#define XFORM_K_COLORS 0x1000u /* print neutrals with black ink alone, in colour lists */
#define XFORM_K_PIXMAP 0x2000u /* the same in pixel maps */

typedef struct XformInfo {
    uint32_t isMatch; /* 1: converts colours; 0: checks them against a gamut */
    uint16_t inChannels;
    uint16_t outChannels;
    ICSignature inSpace;
    ICSignature outSpace;
    XformFlags flags;  /* those that took effect */
    uint32_t hasCache; /* all ones or 0 */
    uint32_t reserved[10];
} XformInfo;

/* Describes a transform. Errors: MOX_ERR_NO_XFORM, MOX_ERR_PARAMETER. */
ZOEPCM_API EngineError MOX_GetXformInfo(EngineContext* context, const Xform* xform, XformInfo* info);
ZOEPCM_API EngineError MOXGetXformInfo(const Xform* xform, XformInfo* info);

/* Frees a transform; null is allowed. Its cache is not freed: call MOX_DisableCache first. */
ZOEPCM_API EngineError MOX_DisposeXform(EngineContext* context, Xform* xform);
ZOEPCM_API EngineError MOXDisposeXform(Xform* xform);

ZOEPCM_END_DECLS

#endif
