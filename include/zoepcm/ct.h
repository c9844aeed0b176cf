/* Ink conversion: RGB to the printer's four inks or, for monochrome output, to black; and gray to black.
 *
 * The printer's info module supplies the colour tables (see info_module_ct.h). Without one, the inks are the
 * complements of R, G and B, with all that they have in common printed as black. The zoct calls of
 * <zoepcm/driver.h> are the short way to use this component.
 *
 * A colour word is 0x00BBGGRR. An ink word is C | M << 8 | Y << 16 | K << 24. A line of inks has K, Y, M, C
 * for each pixel: bytes or, with CT_FLAG_HIGH_PRECISION, uint16_t values (of 10 bits, unless the module says
 * otherwise). Monochrome output has one byte of black for each pixel.
 *
 * `object` is an object class or a sub-object (see info_module.h). A negative count or pad counts as 0. A
 * line's buffers hold the pixels that it reads and writes, pads included; they are not checked, and may be
 * null only when the count and the pads are 0.
 * Converting never allocates, but it updates caches, so a context serves one thread at a time. */
#ifndef ZOEPCM_CT_H
#define ZOEPCM_CT_H

#include <zoepcm/info_module.h>

ZOEPCM_BEGIN_DECLS

#define CT_FLAG_COLOR 0x01u          /* four inks; without it, monochrome output */
#define CT_FLAG_PURE_COLORS 0x40u    /* the module may give pure colours inks of their own */
#define CT_FLAG_HIGH_PRECISION 0x80u /* more than 8 bits for each ink */

/* The flags of an object class choose the column of sub-object thresholds. With neither, it is that of
 * 600 dpi for colour output and that of 300 dpi for monochrome. */
#define CT_CLASS_600_DPI 0x02u
#define CT_CLASS_1200_DPI 0x04u

/* Pixel formats of RGB lines. Any other value means CT_FORMAT_BGR. Mind that the numbers are not those of
 * colour matching or of tone. */
#define CT_FORMAT_RGB 0u
#define CT_FORMAT_BGRX 1u
#define CT_FORMAT_BGR 2u

/* Each object class has two sets of tables. CT_GetKeepGray tells which to ask for. */
#define CT_SET_NORMAL 0u
#define CT_SET_KEEP_GRAY 1u /* grays print with black ink alone */
#define CT_SET_COUNT 2

/* Outside ink words and lines, whatever exists once for each ink comes in this order. */
#define CT_INK_Y 0
#define CT_INK_M 1
#define CT_INK_C 2
#define CT_INK_K 3
#define CT_INK_COUNT 4

/* The printer's calibration, in the form that its module's level expects: kind 0 for level 2, kind 1 for
 * levels 3 to 5, kind 2 for levels 6 to 8. Only the module gives the words a meaning. */
typedef struct CalibRecord0 {
    uint32_t words[4];
} CalibRecord0;

typedef struct CalibRecord1 {
    uint32_t words[9];
} CalibRecord1;

typedef struct CalibRecord2 {
    uint32_t words[14];
    uint32_t inkLimits[CT_INK_COUNT]; /* in percent, for table types 6 and 7; at 0 they give no ink */
    uint8_t bytes[4];
} CalibRecord2;

/* Stands for the record of the kind in question. */
typedef void CalibRecord;

typedef struct CtParams {
    uint32_t callerWord;
    uint32_t printerId; /* filled in by CT_startExExt; chooses the weights of monochrome output */
    uint16_t flags;     /* CT_FLAG_ bits */
    uint16_t reserved0;
    CalibRecord0 calibration0;
    int16_t moduleWord;                      /* handed to modules of levels 2 to 5 */
    uint16_t secondModuleWord;               /* read by nothing */
    uint32_t moduleValue;                    /* handed to modules of levels 2 to 8 */
    uint16_t classFlags[OBJECT_CLASS_COUNT]; /* CT_CLASS_ bits, and others for the module */
    uint16_t reserved1;
    CalibRecord1 calibration1;
    uint8_t reserved2[36];
    CalibRecord2 calibration2;
} CtParams;

typedef struct CtContext CtContext;

/* Makes a context, sets the process-wide data directory and asks the printer's info module for its tables.
 * Answers null only if the context itself cannot be allocated. When memory runs out later, table types that
 * lack what they need give way to the simple rule. */
ZOEPCM_API CtContext* CT_startExExt(const CtParams* params, const char* model, uint16_t pdl,
                                    const char* dataDirectory);

/* Releases and unloads the module, and frees the context, which may be null. Answers 1. */
ZOEPCM_API int32_t CT_endExExt(CtContext* context);

/* The same two for a context that has no module. */
ZOEPCM_API CtContext* CT_startEx(const CtParams* params);
ZOEPCM_API int32_t CT_endEx(CtContext* context);

/* Skips `leftPad` pixels of the source and converts `count`. The destination gets `leftPad` pixels without
 * ink, the converted ones, and `rightPad` more without ink. Answers 0; or -1 for a null context, and for high
 * precision without colour, which has gray lines only. */
ZOEPCM_API int32_t CT_1RasterEx(CtContext* context, const uint8_t* source, void* destination, int32_t leftPad,
                                int32_t count, int32_t rightPad, uint32_t format, uint32_t set,
                                uint32_t object);

/* The same from gray bytes to black ink alone. Answers 1, or 0 for a null context. */
ZOEPCM_API int32_t CT_GrayToK1RasterEx(CtContext* context, const uint8_t* source, void* destination,
                                       int32_t leftPad, int32_t count, int32_t rightPad, uint32_t object);

/* Answers the ink word of a colour word, or its black ink for monochrome output. A null or high-precision
 * context gives -1, which is also the word of four solid inks. */
ZOEPCM_API int32_t CT_1colorEx(CtContext* context, uint32_t color, uint32_t set, uint32_t object);

/* Converts one colour in either precision. Monochrome output needs only `k`, and zeroes the others. Answers
 * 1; or 0 for a null context, a missing output, and high precision without colour. */
ZOEPCM_API int32_t CT_1colorEx2(CtContext* context, uint8_t r, uint8_t g, uint8_t b, uint32_t* k, uint32_t* y,
                                uint32_t* m, uint32_t* c, uint32_t set, uint32_t object);

/* Answers the black ink of a gray, or -1 for a null context. */
ZOEPCM_API int32_t CT_GrayToK1colorEx(CtContext* context, uint8_t gray, uint32_t object);

/* Stores 1 if the driver's keep-gray mode covers the object's class, else 0:
 *
 *     mode      0, 1, 4   2   5   6   7      8      9         other
 *     classes   0, 1      0   1   2   0, 2   1, 2   0, 1, 2   none
 *
 * A sub-object must be named by its id. Answers 1, or 0 for an unknown one or a null argument. */
ZOEPCM_API int32_t CT_GetKeepGray(CtContext* context, uint16_t object, uint16_t mode, uint32_t* keepGray);

/* Stores a sub-object's size threshold for a resolution in dpi, and answers 1; for an unknown id, stores and
 * answers 0. `threshold` may be null. */
ZOEPCM_API int32_t CT_GetSubObjThreshold(CtContext* context, uint16_t id, uint16_t resolution,
                                         uint16_t* threshold);

ZOEPCM_END_DECLS

#endif
