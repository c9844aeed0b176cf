/* Transforms: making one from profiles, asking about it and disposing of it. */
#ifndef ZOEPCM_TRANSFORM_H
#define ZOEPCM_TRANSFORM_H

#include <zoepcm/context.h>

ZOEPCM_BEGIN_DECLS

/* A chain of pixel operators. Threads may match through one transform at once, unless it has a cache or
 * its profiles ask for CIECAM97s adaptation. */
typedef struct Xform Xform;

/* Rendering intents. They are the ICC numbers plus one, so 0 is not perceptual. No call refuses a value as
 * such; each profile serves what it has:
 *  - a profile with private information (MOX_TAG_PRIVATE_INFO) takes 1 to 4, else MOX_ERR_PARAMETER;
 *  - a profile of colorants and tone curves alone, or of a gray curve alone, converts alike for every value;
 *  - a printer profile in RGB, CMY, CMYK or more inks needs the table of the very intent it is asked for,
 *    else MOX_ERR_TAG_NOT_FOUND, and so for any value but 1 to 4;
 *  - any other table profile stands in its perceptual table for one that it lacks, but refuses a value
 *    outside 1 to 4 with MOX_ERR_PARAMETER, except an abstract profile, which takes any value. */
#define MOX_INTENT_PERCEPTUAL 1u
#define MOX_INTENT_RELATIVE 2u
#define MOX_INTENT_SATURATION 3u
#define MOX_INTENT_ABSOLUTE 4u /* served as relative */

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

/* Makes a transform from the source profile's colours to the destination's. The profiles are opened for
 * reading and closed again; a profile given as an open handle stays open. The caller disposes of the result.
 *
 * With `proof`, colours pass through that device's gamut on the way. Without `destination`, the transform
 * ends in the connection space, or in the output space of a device link given as `source`. `source` may be
 * null only for a printer profile whose private information lets it take RGB directly.
 *
 * `progress` may be null. It hears 95 and then 50; if it cancels, the call answers MOX_OK with no transform.
 *
 * Errors: MOX_ERR_NO_PROFILE without a source; those of MOX_OpenProfile; MOX_ERR_TAG_NOT_FOUND if a profile
 * has no table for the intent, and MOX_ERR_PARAMETER if it takes no such intent (see above);
 * MOX_ERR_INVALID_PROFILE; MOX_ERR_NOT_SUPPORTED for flags that the profiles cannot serve; MOX_ERR_XFORM_FULL
 * if the chain needs more than 20 steps before it is simplified, as a CMYK proof without a preview table
 * does together with black preservation. */
ZOEPCM_API EngineError MOX_CreateColorMatchingXform(EngineContext* context, ProfileDescriptor* source,
                                                    ProfileDescriptor* destination, ProfileDescriptor* proof,
                                                    Xform** xform, ProgressCallback progress, UserWord user,
                                                    XformFlags flags, uint16_t intent);
ZOEPCM_API EngineError MOXCreateColorMatchingXform(ProfileDescriptor* source, ProfileDescriptor* destination,
                                                   ProfileDescriptor* proof, Xform** xform,
                                                   ProgressCallback progress, UserWord user, XformFlags flags,
                                                   uint16_t intent);

/* Makes a transform that tells which colours of the first profile lie outside the gamut of the second; with
 * no second profile, which connection-space colours lie outside the gamut of the first. It serves the Check
 * calls only, and is never folded. The profile whose gamut is checked must be an RGB matrix profile or hold
 * an IC_TAG_GAMUT table (or a private sequence for it): others, gray profiles and most printer profiles
 * among them, give MOX_ERR_TAG_NOT_FOUND. Otherwise as MOX_CreateColorMatchingXform. */
ZOEPCM_API EngineError MOX_CreateGamutCheckingXform(EngineContext* context, ProfileDescriptor* first,
                                                    ProfileDescriptor* second, Xform** xform,
                                                    ProgressCallback progress, UserWord user,
                                                    XformFlags flags, uint16_t intent);
ZOEPCM_API EngineError MOXCreateGamutCheckingXform(ProfileDescriptor* first, ProfileDescriptor* second,
                                                   Xform** xform, ProgressCallback progress, UserWord user,
                                                   XformFlags flags, uint16_t intent);

/* Writes a device link: one table that converts from the first of the open profiles to the last, proofing
 * through those between. The table has 16-bit entries with XFORM_HQ or an XYZ end, else 8-bit ones.
 * Errors: MOX_ERR_PARAMETER for fewer than two profiles; then those of MOX_CreateColorMatchingXform; then
 * MOX_ERR_MISSING_ARGUMENT for a null `save` and MOX_ERR_CONFIGURATION for one that is neither a
 * MOX_PROFILE_FILE nor a MOX_PROFILE_CALLBACK_FILE; MOX_ERR_CHAIN_TOO_SHORT if the simplified chain is no
 * more than one or two sets of curves, or one other step that is not a table (between two copies of one
 * matrix profile the matrices cancel, and this is the usual answer); MOX_ERR_FILE. */
ZOEPCM_API EngineError MOX_CreateLinkProfile(EngineContext* context, ProfileRecord* const* profiles,
                                             uint32_t count, uint16_t intent, XformFlags flags,
                                             ProfileDescriptor* save);
ZOEPCM_API EngineError MOXCreateLinkProfile(ProfileRecord* const* profiles, uint32_t count, uint16_t intent,
                                            XformFlags flags, ProfileDescriptor* save);

/* Makes a transform from any sequence of mappings (<zoepcm/lowlevel/mapping.h>), which stay the caller's.
 * Errors: MOX_ERR_NO_MAPPING for none or a null one; otherwise as MOX_CreateColorMatchingXform. */
struct Mapping;
ZOEPCM_API EngineError MOX_CreateXform(EngineContext* context, struct Mapping* const* mappings,
                                       uint16_t count, Xform** xform, ProgressCallback progress,
                                       UserWord user, XformFlags flags);
ZOEPCM_API EngineError MOXCreateXform(struct Mapping* const* mappings, uint16_t count, Xform** xform,
                                      ProgressCallback progress, UserWord user, XformFlags flags);

/* Always answers MOX_ERR_NOT_SUPPORTED: use MOX_CreateLinkProfile. */
ZOEPCM_API EngineError MOX_XformToProfile(EngineContext* context, const Xform* xform, void* destination);
ZOEPCM_API EngineError MOXXformToProfile(const Xform* xform, void* destination);

/* Describes a transform. Errors: MOX_ERR_NO_XFORM, MOX_ERR_PARAMETER. */
ZOEPCM_API EngineError MOX_GetXformInfo(EngineContext* context, const Xform* xform, XformInfo* info);
ZOEPCM_API EngineError MOXGetXformInfo(const Xform* xform, XformInfo* info);

/* Frees a transform. A null one answers MOX_OK, with or without a context. Its cache is not freed: call
 * MOX_DisableCache first. */
ZOEPCM_API EngineError MOX_DisposeXform(EngineContext* context, Xform* xform);
ZOEPCM_API EngineError MOXDisposeXform(Xform* xform);

ZOEPCM_END_DECLS

#endif
