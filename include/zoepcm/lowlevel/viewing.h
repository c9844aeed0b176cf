/* The white point and viewing conditions that a profile brings to its side of a joint.
 *
 * A white is X, Y, Z on the scale Y = 100. Besides the errors of reading a tag, these calls answer
 * MOX_ERR_TAG_TRUNCATED for a tag too short for its numbers and MOX_ERR_INVALID_PROFILE for a white whose Y
 * is not positive. */
#ifndef ZOEPCM_LOWLEVEL_VIEWING_H
#define ZOEPCM_LOWLEVEL_VIEWING_H

#include <zoepcm/lowlevel/appearance.h>
#include <zoepcm/transform.h>

ZOEPCM_BEGIN_DECLS

/* Adaptation methods. Where two sides differ, the higher number is used. */
#define MOX_ADAPT_NONE 0u
#define MOX_ADAPT_VON_KRIES 1u
#define MOX_ADAPT_BRADFORD 2u
#define MOX_ADAPT_CIE1994 3u
#define MOX_ADAPT_CIECAM97S 4u
#define MOX_ADAPT_CIECAM02 5u

typedef struct CAMInfo {
    uint32_t method;
    uint32_t mode;           /* passed on to the adaptation; the higher of the two sides' is used */
    float adaptingLuminance; /* in cd/m2; 0: not given */
    float background;        /* relative luminance */
    uint32_t surround;       /* MOX_SURROUND_... */
    float whiteWeight;       /* the share of this side's own white in the white that it adapts to */
    uint32_t neutralPreservation;
} CAMInfo;

/* The white and viewing conditions of the profile's side in `space`. `tableBased` is 1 for a mapping through
 * a lookup table or a private sequence. Without XFORM_FORCE_CAT only a CRGB side asks for adaptation. */
ZOEPCM_API EngineError GetCAMInfo(EngineContext* context, uint32_t tableBased, ProfileRecord* profile,
                                  ICSignature space, float* white, CAMInfo* conditions, XformFlags flags);

#define MOX_WHITE_ILLUMINANT 0 /* the header's illuminant */
#define MOX_WHITE_MEDIA (-1)   /* the 'wtpt' tag, or the illuminant where there is none */

/* A white whose stored Y is 2 or more is taken to be on the scale of 100 already. */
ZOEPCM_API EngineError GetMediaWhitePoint(EngineContext* context, ProfileRecord* profile, float* white,
                                          int32_t mode);

/* As MOX_WHITE_MEDIA, but always multiplied by 100. */
ZOEPCM_API EngineError GetWhitePointFromICProfile(EngineContext* context, ProfileRecord* profile,
                                                  float* white);

/* The nine numbers of the 'chad' tag, row by row. */
ZOEPCM_API EngineError GetChromaticAdaptation(EngineContext* context, ProfileRecord* profile, float* matrix);

/* The illuminant and surround XYZ of the 'view' tag. */
ZOEPCM_API EngineError GetViewingCondition(EngineContext* context, ProfileRecord* profile, float* illuminant,
                                           float* surround);

/* The white that `adaptation` takes to the header's illuminant. Errors: MOX_ERR_SINGULAR_MATRIX. */
ZOEPCM_API EngineError UpdateWhite(EngineContext* context, ProfileRecord* profile, const float* adaptation,
                                   float* white);

ZOEPCM_END_DECLS

#endif
