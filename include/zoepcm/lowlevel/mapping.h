/* Mappings: which table of which profile makes one step of a transform. */
#ifndef ZOEPCM_LOWLEVEL_MAPPING_H
#define ZOEPCM_LOWLEVEL_MAPPING_H

#include <zoepcm/lowlevel/tag_readers.h>

ZOEPCM_BEGIN_DECLS

/* Kinds of mapping. */
#define MOX_MAPPING_MATRIX 0u        /* tone curves and a matrix */
#define MOX_MAPPING_TABLE 1u         /* a lookup-table tag */
#define MOX_MAPPING_SEQUENCE 9u      /* a private operation sequence */
#define MOX_MAPPING_GRAY 18u         /* one tone curve */
#define MOX_MAPPING_MATRIX_GAMUT 22u /* a matrix as a gamut check */
#define MOX_MAPPING_NONE 31u         /* the neighbour of a joint that has none */

typedef struct Mapping {
    uint32_t role;        /* MOX_ROLE_... */
    uint32_t kind;        /* MOX_MAPPING_... */
    uint32_t sequenceId;  /* 0 unless the kind is MOX_MAPPING_SEQUENCE */
    uint32_t privateMode; /* the table mode of the private information; 1 without any */
    ICSignature inputSpace;
    ICSignature outputSpace;
    uint32_t intent;            /* the absolute intent is stored as the relative one */
    ProfileRecord* profile;     /* the caller's; it must stay open while the mapping is used */
    uint32_t adaptationWord;    /* MOX_ADAPTATION_..., or 0 */
    uint32_t tableSelector;     /* the tag or sequence; 0 for the matrix and gray kinds */
    uint32_t linkSequenceFlag;  /* nonzero: a link's way back is a sequence, not a tag */
    uint32_t linkTableSelector; /* the tag or sequence of that way back */
    uint32_t subclass;          /* MOX_SUBCLASS_... */
    uint32_t privateVersion;    /* the format version of the private information; 0 without any */
    uint32_t bypassGamma;       /* 16.16; with the switch, set when the profile takes RGB input directly */
    uint32_t bypassSwitch;
} Mapping;

/* Makes the mapping of an open profile for a role and an intent. The caller disposes of it.
 * Errors: MOX_ERR_INVALID_PROFILE without a profile, and those of getProfileSubClass. After
 * MOX_ERR_NO_PREVIEW, the output role followed by the input role makes the same proof. */
ZOEPCM_API EngineError MOX_GetMappingFromProfile(EngineContext* context, ProfileRecord* profile,
                                                 uint32_t role, uint16_t intent, Mapping** mapping);
ZOEPCM_API EngineError MOXGetMappingFromProfile(ProfileRecord* profile, uint32_t role, uint16_t intent,
                                                Mapping** mapping);

/* Frees a mapping, but not its profile; null is allowed. */
ZOEPCM_API EngineError MOX_DisposeMapping(EngineContext* context, Mapping* mapping);
ZOEPCM_API EngineError MOXDisposeMapping(Mapping* mapping);

ZOEPCM_END_DECLS

#endif
