/* The result of every engine call. Values travel through out-parameters. */
#ifndef ZOEPCM_ERRORS_H
#define ZOEPCM_ERRORS_H

#include <zoepcm/base.h>

/* An unsigned 32-bit word in both languages. */
#ifdef __cplusplus
enum EngineError : uint32_t
#else
typedef uint32_t EngineError;
enum
#endif
{
    MOX_OK = 0,
    MOX_ERR_UNKNOWN_CLASS = 1010,      /* the header's class is none of the ICC classes */
    MOX_ERR_INVALID_PROFILE = 1020,    /* a profile or table is malformed or contradicts itself */
    MOX_ERR_ACCESS_MODE = 1025,        /* the mode that the profile was opened in forbids the call */
    MOX_ERR_OPEN_MODE = 1027,          /* not a mode that a profile can be opened in */
    MOX_ERR_NO_PROFILE = 1030,         /* a profile is missing, or its descriptor cannot be used */
    MOX_ERR_DESCRIPTOR_VERSION = 1032, /* the descriptor is newer than this engine */
    MOX_ERR_FORMAT_VERSION = 1035,     /* a profile or private format that the call does not take */
    MOX_ERR_XFORM_KIND = 1040,         /* matching through a gamut check, or the reverse */
    MOX_ERR_GAMUT_WIDTH = 1060,        /* the gamut bitmap's width is not the source's pixel count */
    MOX_ERR_PIXMAP = 1070,             /* a pixel map does not fit the transform or the other map */
    MOX_ERR_UNKNOWN_SPACE = 1080,      /* a colour space without a channel count */
    MOX_ERR_OPERATION_INDEX = 1090,    /* beyond the operations of a private sequence */
    MOX_ERR_PARAMETER = 1100,          /* an intent, count, index, offset or out-pointer is unusable */
    MOX_ERR_NO_MEMORY = 1105,          /* an allocation failed */
    MOX_ERR_REALLOC = 1110,            /* a profile's buffers could not grow */
    MOX_ERR_MISSING_ARGUMENT = 1115,   /* a null handle, table, record or state */
    MOX_ERR_DIRECTION = 1120,          /* the profile's class does not serve the role asked of it */
    MOX_ERR_FILE = 1130,               /* a file callback failed, a directory cannot be listed, no file
                                        * descriptor is free, or template names ran out */
    MOX_ERR_TAG_NOT_FOUND = 1160,      /* the profile has no such tag */
    MOX_ERR_TAG_TYPE = 1165,           /* the tag is not of the type expected */
    MOX_ERR_NOT_SUPPORTED = 1180,      /* a variant that the engine does not have */
    MOX_ERR_GRID_TOO_COARSE = 1190,    /* too few grid points for pyramid interpolation */
    MOX_ERR_LAYOUT = 1200,             /* a profile, list or pixel layout that a step does not handle */
    MOX_ERR_NO_XFORM = 1220,           /* a null transform, or an operator without its state */
    MOX_ERR_NO_MAPPING = 1230,         /* no mappings, or a null one */
    MOX_ERR_XFORM_FULL = 1240,         /* the chain needs more than 20 steps */
    MOX_ERR_NONE_FOUND = 1260,         /* enumeration or search found no profile */
    MOX_ERR_SEQUENCE_ID = 1270,        /* the profile holds no such private sequence */
    MOX_ERR_OPERATION_TYPE = 1280,     /* a private operation that the call does not take */
    MOX_ERR_CURVE_ENTRY_SIZE = 1290,   /* a private curve with entries of an unknown size */
    MOX_ERR_TAG_EXISTS = 1300,         /* a tag reference would replace a tag */
    MOX_ERR_PRIVATE_LENGTH = 1400,     /* private data is not as long as it announces */
    MOX_ERR_CLIENT_VERSION = 1410,     /* the caller was written for a newer engine */
    MOX_ERR_BUFFER_TOO_SHORT = 1420,   /* the caller's buffer cannot take the text */
    MOX_ERR_CONFIGURATION = 1430,      /* channels, precision, class or type that the call does not take */
    MOX_ERR_CHAIN_TOO_SHORT = 1510,    /* the chain is too simple to be sampled into a table */
    MOX_ERR_NO_PREVIEW = 1515,         /* the proofing profile has no preview table */
    MOX_ERR_COLOR_NAME = 1550,         /* the profile holds no colour of that name */
    MOX_ERR_COLOR_INDEX = 1600,        /* beyond the profile's named colours */
    MOX_ERR_TAG_TRUNCATED = 1650,      /* a tag is shorter than its declared contents */
    MOX_ERR_SINGULAR_MATRIX = 1660,    /* a matrix has no inverse */
    MOX_ERR_NO_CONTEXT = 1680          /* a null context, or a second MOXInitialize */
};

#endif
