/* The transform list: the steps of a transform as plain data, between the mappings that they come from and
 * the operators that they become. An entry owns its tables until an operator takes them over. */
#ifndef ZOEPCM_LOWLEVEL_XFORM_LIST_H
#define ZOEPCM_LOWLEVEL_XFORM_LIST_H

#include <zoepcm/lowlevel/appearance.h>
#include <zoepcm/lowlevel/curves.h>
#include <zoepcm/lowlevel/gray.h>
#include <zoepcm/lowlevel/hls.h>
#include <zoepcm/lowlevel/lab.h>
#include <zoepcm/lowlevel/mapping.h>
#include <zoepcm/lowlevel/table_matrix.h>

ZOEPCM_BEGIN_DECLS

#define MOX_MAX_ENTRIES 20

/* Kinds of entry, and the member of XformListEntry.block that each uses. */
#define MOX_ENTRY_MATRIX 0u            /* matrix */
#define MOX_ENTRY_GRID 1u              /* grid */
#define MOX_ENTRY_XYZ_TO_LAB 2u        /* lab */
#define MOX_ENTRY_GAMMA 3u             /* gamma */
#define MOX_ENTRY_CURVES 4u            /* curves */
#define MOX_ENTRY_LAB_TO_XYZ 5u        /* lab */
#define MOX_ENTRY_RGB_TO_HLS 6u        /* none */
#define MOX_ENTRY_HLS_TO_CMY 7u        /* none */
#define MOX_ENTRY_FUDGE 8u             /* curves */
#define MOX_ENTRY_MASK_PRODUCT 10u     /* masking */
#define MOX_ENTRY_MASK_MINIMUM 11u     /* masking */
#define MOX_ENTRY_CURVES_PREC 12u      /* curves, around a grid that keeps 11 bits */
#define MOX_ENTRY_GRID_PREC 13u        /* grid, kept at 11 bits on either path */
#define MOX_ENTRY_K_GENERATION 14u     /* kGeneration */
#define MOX_ENTRY_UCR_TABLES 15u       /* ucr */
#define MOX_ENTRY_UCR_BLACK 16u        /* ucr, without tables */
#define MOX_ENTRY_UCR_MINIMUM 17u      /* ucr, without tables */
#define MOX_ENTRY_GRAY 18u             /* gray */
#define MOX_ENTRY_HUE_WARP 19u         /* warp */
#define MOX_ENTRY_CMY_TO_HLS 20u       /* none */
#define MOX_ENTRY_HLS_TO_RGB 21u       /* none */
#define MOX_ENTRY_MATRIX_GAMUT 22u     /* matrix */
#define MOX_ENTRY_CAT 23u              /* cat */
#define MOX_ENTRY_CAM_FORWARD 24u      /* appearance */
#define MOX_ENTRY_CAM_INVERSE 25u      /* appearance */
#define MOX_ENTRY_CAM 26u              /* cam */
#define MOX_ENTRY_BLACK 27u            /* black */
#define MOX_ENTRY_CAM02 32u            /* cam */
#define MOX_ENTRY_RELATIVE_TO_LAB 35u  /* lab; "relative" is XYZ divided by the white */
#define MOX_ENTRY_LAB_TO_RELATIVE 36u  /* lab */
#define MOX_ENTRY_MATRIX_ALT 38u       /* matrix, owning no table; no mapper writes it */
#define MOX_ENTRY_MATRIX_GAMUT_ALT 39u /* likewise */

/* A precision is a number of bits or, until the path is chosen, one of these: so many bits on the normal
 * path, 12 on the high-precision path. */
#define MOX_PROVISIONAL_8_BITS 80u
#define MOX_PROVISIONAL_10_BITS 100u
#define MOX_PROVISIONAL_12_BITS 120u

/* The value of a 16-bit flag that is set. */
#define MOX_MARKED 0xFFFFu

/* Scale codes. XYZ codes put white at half their range, so a matrix next to them is halved or doubled. */
#define MOX_RESCALE_NEVER 0u /* the coefficients are in the coding of their neighbours already */
#define MOX_RESCALE_HALVE MOX_MATRIX_HALVE
#define MOX_RESCALE_DOUBLE MOX_MATRIX_DOUBLE
#define MOX_RESCALE_OPEN 3u /* unscaled so far: white is at the top of the range on both sides */

/* The side of a table's own matrix that is in XYZ coding. */
#define MOX_XYZ_SIDE_NONE 0u
#define MOX_XYZ_SIDE_INPUT 1u
#define MOX_XYZ_SIDE_OUTPUT 2u

/* Joint codes: what a matrix between two mappings does. */
#define MOX_JOINT_NONE 0u /* a profile's own matrix */
#define MOX_JOINT_CRGB 1u /* XYZ to CRGB, or back */
#define MOX_JOINT_CRGB_TO_RELATIVE 2u
#define MOX_JOINT_RELATIVE_TO_CRGB 3u
#define MOX_JOINT_GIVEN_8_TO_8 4u /* the caller's matrix, between codes of so many bits */
#define MOX_JOINT_GIVEN_8_TO_11 5u
#define MOX_JOINT_GIVEN_11_TO_8 6u

/* How the values of a grid are coded, in profiles whose connection space is Lab. */
#define MOX_GRID_PLAIN 0
#define MOX_GRID_LAB_LEGACY 1    /* Lab from 'mft2': L* = 100 is 0xFF00 */
#define MOX_GRID_DEVICE_LEGACY 2 /* anything else from 'mft2': full scale is 0xFF00 */
#define MOX_GRID_LAB_16 3        /* 16-bit Lab from 'mAB ' */
#define MOX_GRID_DEVICE_16 4     /* 16-bit values from 'mBA ' */
#define MOX_GRID_LAB_8 (-1)      /* 8-bit Lab */

typedef struct MatrixEntry {
    float matrix[9];      /* row by row */
    float gamma[3];       /* of the input curves; -1 for none */
    uint16_t* curveTable; /* sampled input curves, one per channel, or null */
    uint16_t inBits;
    uint16_t outBits;
    uint16_t midBits;   /* between the input curves and the matrix */
    uint32_t scaleCode; /* MOX_RESCALE_... */
    uint32_t xyzSide;   /* MOX_XYZ_SIDE_... */
    uint32_t formatVersion;
    uint32_t sequenceMark; /* 1: from a private sequence */
    float offset[3];       /* fractions of the output range */
    uint16_t curveType[3];
    float curveParams[3][MOX_CURVE_PARAMS];
    float white[3];     /* of the joints to and from relative XYZ */
    uint16_t jointCode; /* MOX_JOINT_... */
    uint16_t jointMark; /* MOX_MARKED on the first matrix of a joint that starts from XYZ */
} MatrixEntry;

typedef struct CurveEntry {
    void* table; /* channel after channel: as stored, then 2^inBits uint16_t each once the path is chosen */
    uint16_t inBits;
    uint16_t outBits;
    uint16_t channels;
    uint16_t xyzOutput; /* 1: the results are XYZ codes */
    uint32_t storedEntries;
    uint16_t storedBytes; /* per entry */
    uint16_t inverse;     /* MOX_MARKED: the step is the inverse of the stored curves */
    uint16_t gamutOutput; /* MOX_MARKED: the results are gamut flags */
} CurveEntry;

typedef struct GridEntry {
    void* grid;    /* first input slowest, outputs innermost */
    void* centers; /* one node per cell, for pyramid interpolation, or null */
    uint16_t points[MOX_MAX_CHANNELS];
    uint16_t inputs;
    uint16_t outputs;
    uint16_t inBits;
    uint16_t outBits;
    uint16_t storedBytes; /* per value */
    int16_t encoding;     /* MOX_GRID_... */
} GridEntry;

typedef struct MaskingEntry {
    float matrix[3][5];
    int16_t inBits;
    int16_t outBits;
    uint32_t crossKind; /* MOX_ENTRY_MASK_PRODUCT or MOX_ENTRY_MASK_MINIMUM */
    uint32_t formatVersion;
} MaskingEntry;

typedef struct KGenerationEntry {
    uint16_t inBits;
    uint16_t outBits;
    uint32_t reserved; /* 0 */
} KGenerationEntry;

typedef struct UcrEntry {
    uint16_t inBits;
    uint16_t outBits;
    uint8_t* tables[4]; /* removal of cyan, magenta and yellow, then black generation */
    uint32_t storedEntries;
    uint16_t storedBytes; /* per entry */
} UcrEntry;

typedef struct BlackEntry {
    uint16_t inBits;
    uint16_t outBits;
    uint16_t inChannels;
    uint16_t outChannels;
    ICSignature inSpace;
    ICSignature outSpace;
    float white[3]; /* unused */
    uint32_t mode;
} BlackEntry;

typedef struct XformListEntry {
    uint32_t kind; /* MOX_ENTRY_... */
    union {
        GammaParams gamma; /* the largest, and so the first: zeroing it zeroes them all */
        MatrixEntry matrix;
        CurveEntry curves;
        GridEntry grid;
        LabHQParams lab;
        MaskingEntry masking;
        KGenerationEntry kGeneration;
        UcrEntry ucr;
        GrayParams gray;
        BlackEntry black;
        ColorWarpParams warp;
        CATParams cat;
        CAMParams cam;
        FCAMParams appearance;
    } block;
} XformListEntry;

typedef struct XformList {
    XformListEntry entries[MOX_MAX_ENTRIES];
    uint32_t active[MOX_MAX_ENTRIES]; /* MOX_ALL_ONES, or 0 once switched off: entries never move */
    ICSignature inSpace;
    ICSignature outSpace;
    uint16_t count;
    uint32_t lastRole;       /* MOX_ROLE_GAMUT_CHECK makes the transform a gamut check */
    uint32_t adaptationWord; /* the last one among the mappings that is not 0 */
} XformList;

/* Makes the list for a sequence of mappings, with joints between them. The caller frees it through the
 * context, after disposeXformList. A link that fits only backwards is turned round in its mapping.
 * Errors: MOX_ERR_NO_XFORM without mappings, MOX_ERR_XFORM_FULL, and those of the mappers and joints. */
ZOEPCM_API EngineError buildXformList(EngineContext* context, XformList** list, Mapping* const* mappings,
                                      uint16_t count, XformFlags flags);

/* The same, except that the last mapping becomes a step from Lab to black ink alone. `blackTable` gives the
 * lightness of each amount of black, or is null; the call takes it over, whatever the outcome. */
ZOEPCM_API EngineError buildXformListK(EngineContext* context, XformList** list, Mapping* const* mappings,
                                       uint16_t count, XformFlags flags, uint16_t* blackTable,
                                       uint16_t blackEntries, uint16_t bytesPerEntry);

/* Frees the tables of the active entries from `first` on and clears their pointers. The list stays. */
ZOEPCM_API void disposeXformList(EngineContext* context, XformList* list, uint32_t first);

ZOEPCM_END_DECLS

#endif
