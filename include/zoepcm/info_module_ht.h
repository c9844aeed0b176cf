/* The tables that an info module offers to halftoning (INFO_KIND_HT), and the records in which a module or
 * a driver describes dither matrices. Read info_module.h first; the flags are those of halftone.h. */
#ifndef ZOEPCM_INFO_MODULE_HT_H
#define ZOEPCM_INFO_MODULE_HT_H

#include <zoepcm/info_module.h>

ZOEPCM_BEGIN_DECLS

/* ---- Matrix descriptions
 *
 * A matrix is square and stored row by row. For `bits` of 1, 2 or 4 (anything else counts as 1), which
 * replace the driver's choice, a cell holds 2^bits - 1 ascending thresholds. A pixel's level is the number
 * of them that its sample exceeds. The library copies the matrices.
 *
 * The odd kinds give `planes` matrices of one size, one after another; a plane beyond them uses the first.
 * `height` may not be less than `width`. The even kinds give four matrices of their own sizes.
 *
 * A description also decides how the driver's lines are read. Four planes set HT_PLANES_COLOR. Kinds 1 and 2
 * hold bytes and clear HT_PLANES_HQ, and kind 1 with fewer planes clears HT_PLANES_COLOR too. The other
 * kinds clear nothing, and hold uint16_t thresholds under HT_PLANES_HQ. Their `depth`, unless it is 0, is the
 * number of bits that the export reports for such thresholds. */

/* Clockwise. Any other code leaves a matrix as it is. */
#define HT_ROTATE_90 1u
#define HT_ROTATE_180 2u
#define HT_ROTATE_270 3u

typedef struct HtDither1 {
    uint32_t kind; /* 1 */
    uint32_t planes;
    uint32_t width;
    uint32_t height;
    uint32_t bits;
    uint32_t rotation;
    const void* thresholds;
} HtDither1;

typedef struct HtPlaneSize {
    uint32_t size;
    uint32_t height; /* not read */
} HtPlaneSize;

typedef struct HtDither2 {
    uint32_t kind; /* 2 */
    HtPlaneSize planes[4];
    uint32_t bits;
    uint32_t rotation;
    const void* thresholds[4];
} HtDither2;

typedef struct HtDither3 {
    uint32_t kind; /* 3 */
    uint32_t planes;
    uint32_t width;
    uint32_t height;
    uint32_t bits;
    uint32_t rotation;
    uint32_t depth;
    const void* thresholds;
} HtDither3;

typedef struct HtDither4 {
    uint32_t kind; /* 4 */
    HtPlaneSize planes[4];
    uint32_t bits;
    uint32_t rotation;
    uint32_t depth;
    const void* thresholds[4];
} HtDither4;

/* Kinds 5 and 6 are kinds 3 and 4 with words that mean something only to the module. */
typedef struct HtDither5 {
    uint32_t kind; /* 5 */
    uint32_t planes;
    uint32_t width;
    uint32_t height;
    uint32_t moduleWord;
    uint32_t rotation;
    uint32_t bits;
    uint32_t reserved;
    uint32_t depth;
    const void* thresholds;
} HtDither5;

typedef struct HtPlaneScreen {
    uint32_t size;
    uint32_t height; /* not read */
    uint32_t moduleWords[3];
} HtPlaneScreen;

typedef struct HtDither6 {
    uint32_t kind; /* 6 */
    HtPlaneScreen planes[4];
    uint32_t bits;
    uint32_t rotation;
    uint32_t depth;
    const void* thresholds[4];
} HtDither6;

typedef union HtDither {
    uint32_t kind;
    HtDither1 kind1;
    HtDither2 kind2;
    HtDither3 kind3;
    HtDither4 kind4;
    HtDither5 kind5;
    HtDither6 kind6;
} HtDither;

/* ---- The tables
 *
 * The module is asked once for each object class, and at level 3 once more for each enabled sub-object, with
 * the flags of its base class. A slot answers nonzero if it filled in what it was given. */

/* One byte matrix for lines of one plane, at the output bits of `methodFlags`. */
typedef uint32_t (*InfoHtGetMatrix)(InfoInstanceWord* instance, const char* model, uint16_t pdl,
                                    int16_t methodFlags, uint16_t firstWord, uint16_t secondWord,
                                    uint32_t* size, uint32_t* rotation, const uint8_t** thresholds);

/* Asked for ordered dither. `description` comes zeroed. A sub-object without one is dropped. */
typedef uint32_t (*InfoHtGetDither)(InfoInstanceWord* instance, const char* model, uint16_t pdl,
                                    HtDither* description, uint16_t planeFlags, uint16_t methodFlags,
                                    uint16_t firstWord, uint16_t secondWord);

/* Asked for noise-table diffusion: a curve of 256 bytes for each of the four planes. They come holding the
 * built-in curves, and become the identity if there is no answer. */
#define HT_CURVES_SIZE 1024
typedef uint32_t (*InfoHtGetCurves)(InfoInstanceWord* instance, const char* model, uint16_t pdl,
                                    uint16_t planeFlags, uint16_t methodFlags, uint8_t* curves);

/* Level 1 has no instance. */
typedef struct InfoHtLevel1 {
    InfoRelease unused;
    InfoHtGetMatrix dither;
} InfoHtLevel1;

/* The instance is released before the start call returns. */
typedef struct InfoHtLevel2 {
    InfoRelease release;
    InfoInit init;
    InfoHtGetDither dither;
    InfoHtGetCurves curves;
} InfoHtLevel2;

/* The instance lives until the end call. */
typedef struct InfoHtLevel3 {
    InfoRelease release;
    InfoInit init;
    InfoClose close;
    InfoHtGetDither dither;
    InfoGetNumber subObjectCount;
    InfoGetSubObject subObject;
    InfoHtGetCurves curves;
} InfoHtLevel3;

ZOEPCM_END_DECLS

#endif
