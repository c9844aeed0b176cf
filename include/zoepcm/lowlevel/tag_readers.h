/* The readers that turn a profile's tags into the numbers from which transforms are built.
 *
 * A table or tag that a reader hands out was allocated through the context, and the caller frees it. A reader
 * that fails hands out nothing. Besides the errors of reading a tag, the readers answer
 * MOX_ERR_TAG_TRUNCATED for a tag shorter than its contents, MOX_ERR_INVALID_PROFILE for one that contradicts
 * itself or the profile, and MOX_ERR_CONFIGURATION for a table of 2 or more than 10 channels. */
#ifndef ZOEPCM_LOWLEVEL_TAG_READERS_H
#define ZOEPCM_LOWLEVEL_TAG_READERS_H

#include <zoepcm/lowlevel/curves.h>
#include <zoepcm/lowlevel/tables.h>
#include <zoepcm/private_tags.h>
#include <zoepcm/transform.h>

ZOEPCM_BEGIN_DECLS

/* The role that a profile plays in a chain. */
#define MOX_ROLE_OWN 1u         /* a printer's output direction, any other profile's input direction */
#define MOX_ROLE_INPUT 2u       /* device to connection space */
#define MOX_ROLE_OUTPUT 3u      /* connection space to device */
#define MOX_ROLE_PREVIEW 4u     /* connection space to connection space */
#define MOX_ROLE_GAMUT_CHECK 5u /* connection space to gamut flag */

/* Subclasses: the device class together with the data colour space. */
#define MOX_SUBCLASS_GRAY_INPUT 1u
#define MOX_SUBCLASS_RGB_INPUT 2u
#define MOX_SUBCLASS_CMYK_INPUT 3u
#define MOX_SUBCLASS_GRAY_DISPLAY 4u
#define MOX_SUBCLASS_RGB_DISPLAY 5u
#define MOX_SUBCLASS_GRAY_PRINTER 6u
#define MOX_SUBCLASS_COLOR_PRINTER 7u
#define MOX_SUBCLASS_COLOR_SPACE 8u
#define MOX_SUBCLASS_LINK 9u
#define MOX_SUBCLASS_ABSTRACT 10u
#define MOX_SUBCLASS_MULTICOLOR_INPUT 11u

/* How a profile implements a role. */
#define MOX_MODEL_MATRIX 1u       /* three tone curves and three colorants */
#define MOX_MODEL_TABLE 2u        /* a lookup table or a private sequence */
#define MOX_MODEL_GRAY 3u         /* one tone curve */
#define MOX_MODEL_MATRIX_GAMUT 4u /* curves and colorants as a gamut check */

/* Names the table that a reader is to read. Its words are those of a Mapping. */
typedef struct TagSelector {
    uint32_t role;
    uint32_t intent;
    uint32_t tableSelector; /* the tag or sequence that getProfileSubClass chose */
    uint32_t kind;          /* MOX_MAPPING_...; only a matrix mapping ignores lookup tables */
    uint32_t bypassSwitch;
    uint32_t bypassGamma;
    uint32_t privateVersion;
} TagSelector;

/* A set of curves: sampled if there is a table, else given by exponents, types and parameters. */
typedef struct LutCurves {
    uint16_t* table; /* channel after channel */
    float gamma[MOX_MAX_CHANNELS];
    uint16_t curveType[MOX_MAX_CHANNELS];                  /* the ICC function types 0 to 4 */
    float curveParams[MOX_MAX_CHANNELS][MOX_CURVE_PARAMS]; /* a to f */
    uint16_t entries;                                      /* per sampled curve */
    uint16_t bytesPerEntry;
    uint16_t count;
} LutCurves;

/* ---- Which table serves a role ---- */

/* Errors: MOX_ERR_UNKNOWN_CLASS; MOX_ERR_CONFIGURATION or MOX_ERR_INVALID_PROFILE for a class or data space
 * that cannot be part of a transform. */
ZOEPCM_API EngineError getSubClass(const ProfileHeader* header, uint32_t* subclass);

/* Chooses the tag or, with *isSequence MOX_ALL_ONES, the private sequence for a role and an intent (1 to 3).
 * The choice is 0 for the matrix and gray models.
 * Errors: MOX_ERR_TAG_NOT_FOUND; MOX_ERR_NO_PREVIEW, with the model set; MOX_ERR_DIRECTION for a role that a
 * link or abstract profile does not play; MOX_ERR_PARAMETER. */
ZOEPCM_API EngineError getProfileSubClass(EngineContext* context, ProfileRecord* profile, uint32_t* subclass,
                                          uint32_t role, uint32_t intent, uint32_t* choice,
                                          uint32_t* isSequence, uint32_t* reservedA, uint32_t* reservedB,
                                          uint32_t* model);

/* The same choice for an intent index (0 to 2), whatever the profile's class. `info` is the profile's
 * private information, or null. */
ZOEPCM_API EngineError getSignature(EngineContext* context, ProfileRecord* profile, const PrivateInfo* info,
                                    uint32_t role, uint32_t intentIndex, uint32_t* choice,
                                    uint32_t* isSequence);

/* MOX_OK if the profile has all three tone curves and all three colorants, else MOX_ERR_TAG_NOT_FOUND. */
ZOEPCM_API EngineError checkRGBMatrixModel(EngineContext* context, ProfileRecord* profile);

/* The colour spaces on the two sides of a role. Errors: MOX_ERR_CONFIGURATION for named colours. */
ZOEPCM_API EngineError getProfileSpace(EngineContext* context, ProfileRecord* profile, uint32_t role,
                                       ICSignature* inputSpace, ICSignature* outputSpace);

/* The format version of the private information; 0 and MOX_ERR_TAG_NOT_FOUND where there is none. */
ZOEPCM_API EngineError GetProfileFormatVersion(EngineContext* context, ProfileRecord* profile,
                                               uint32_t* version);

/* ---- Lookup tables ---- */

/* The whole tag for the selector's role and intent, or else for the perceptual intent, checked against its
 * size. An abstract profile gives the tag that the selector names.
 * Errors: MOX_ERR_TAG_NOT_FOUND; MOX_ERR_PARAMETER for an unknown intent. */
ZOEPCM_API EngineError GetLutFromICProfile(EngineContext* context, ProfileRecord* profile,
                                           TagSelector selector, uint8_t** tag, uint32_t* size);

/* The type of that tag: 'mft1', 'mft2', 'mAB ' or 'mBA '. */
ZOEPCM_API EngineError GetLutPrecision(EngineContext* context, ProfileRecord* profile, TagSelector selector,
                                       ICSignature* type);

/* The curves of an 'mft1' or 'mft2' tag. Input curves that pass isLinear give a null table. */
ZOEPCM_API EngineError GetInputTables(EngineContext* context, ProfileRecord* profile, TagSelector selector,
                                      uint8_t** tables, uint16_t* channels, uint32_t* entries,
                                      uint16_t* bytesPerEntry);
ZOEPCM_API EngineError GetOutputTables(EngineContext* context, ProfileRecord* profile, TagSelector selector,
                                       uint8_t** tables, uint16_t* channels, uint32_t* entries,
                                       uint16_t* bytesPerEntry);

/* The grid of the tag that the selector names. 'mft1' and 'mft2' write gridPoints[0] alone, the other types
 * one count per input. A tag without a grid succeeds and writes nothing. */
ZOEPCM_API EngineError GetCLUTTables(EngineContext* context, ProfileRecord* profile, TagSelector selector,
                                     uint8_t** grid, uint32_t* reserved, uint16_t* gridPoints,
                                     uint16_t* inputs, uint16_t* outputs, uint16_t* bytesPerEntry);

/* Copies the grid of an 'mft1' or 'mft2' tag; a null destination asks for its size.
 * Errors: MOX_ERR_PARAMETER if *size is too small. */
ZOEPCM_API EngineError GetCLUTParentTag(EngineContext* context, ProfileRecord* profile, ICSignature tag,
                                        uint8_t* destination, uint32_t* size, uint16_t* bytesPerEntry);

/* The cell centres that a profile keeps for the role's three-input grid; null if its table mode has none.
 * Errors: MOX_ERR_PRIVATE_LENGTH if they do not fit the grid. */
ZOEPCM_API EngineError GetInterpolationSubTable(EngineContext* context, ProfileRecord* profile,
                                                TagSelector selector, uint16_t gridPoints, uint32_t ignored,
                                                uint16_t outputs, uint8_t** table);

/* A black-generation or under-colour-removal curve from the PI table `id`.
 * Errors: MOX_ERR_PARAMETER if that table is not of `kind`. */
ZOEPCM_API EngineError GetBgUcrTable(EngineContext* context, ProfileRecord* profile, uint32_t kind,
                                     uint32_t id, uint8_t** table, uint32_t* entries,
                                     uint16_t* bytesPerEntry);

/* ---- Matrices ---- */

/* A lookup table's matrix and three offsets, or the colorants fitted to the profile's white: RGB to XYZ,
 * inverted for the output and gamut roles. Errors: MOX_ERR_SINGULAR_MATRIX. */
ZOEPCM_API EngineError GetMatrix(EngineContext* context, ProfileRecord* profile, TagSelector selector,
                                 float* matrix, float* offsets, XformFlags flags);

/* X, Y and Z of red, then of green and of blue, as s15.16 numbers. */
ZOEPCM_API EngineError GetColorantsFromICProfile(EngineContext* context, ProfileRecord* profile,
                                                 uint32_t* colorants);

/* ---- Tone curves ---- */

/* The red, green and blue curve tags, or the gray one and two null pointers. */
ZOEPCM_API EngineError GetTRCsFromICProfile(EngineContext* context, ProfileRecord* profile, uint8_t** tags);

/* The three tone curves; a gray curve stands for all three. Without a table, the other outputs describe them.
 * Errors: MOX_ERR_CONFIGURATION for mixed types, MOX_ERR_LAYOUT for tables of unequal length. */
ZOEPCM_API EngineError GetTRCs(EngineContext* context, ProfileRecord* profile, uint16_t** table, float* gamma,
                               uint16_t* entries, uint16_t* bytesPerEntry, uint16_t* curveType,
                               float (*curveParams)[MOX_CURVE_PARAMS]);

/* Read up to ten 'curv' or 'para' elements, each of which must be as long as it says. */
ZOEPCM_API EngineError GetCurves(EngineContext* context, const uint8_t* const* elements, uint8_t count,
                                 uint16_t** table, float* gamma, uint16_t* entries, uint16_t* bytesPerEntry);
ZOEPCM_API EngineError GetParams(const uint8_t* const* elements, uint8_t count, float* gamma,
                                 const void* ignored, uint16_t* curveType,
                                 float (*curveParams)[MOX_CURVE_PARAMS]);

/* Reads `count` curves from the `available` bytes at `offset` of an 'mAB ' or 'mBA ' tag. */
ZOEPCM_API EngineError GetTRCsFromLut(EngineContext* context, const uint8_t* tag, uint32_t offset,
                                      uint32_t available, uint8_t count, LutCurves* curves);

ZOEPCM_END_DECLS

#endif
