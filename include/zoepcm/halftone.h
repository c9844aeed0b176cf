/* Halftoning: lines of one ink plane become 1, 2 or 4 bits a pixel, packed from the top bit down.
 *
 * Most drivers need only the zoht calls of <zoepcm/driver.h> and the flags below. `object` is an object class
 * or a sub-object (see info_module.h). Lines never allocate. A handle serves one thread at a time. */
#ifndef ZOEPCM_HALFTONE_H
#define ZOEPCM_HALFTONE_H

#include <zoepcm/info_module_ht.h>

ZOEPCM_BEGIN_DECLS

/* Plane flags. */
#define HT_PLANES_COLOR 0x1u /* four interleaved planes, K, Y, M, C; without it, one plane */
#define HT_PLANES_HQ 0x80u   /* uint16_t samples from 0 to 1020; not for the diffusion methods */

/* Method flags. With none set: ordered dither to 1 bit at 300 dpi. */
#define HT_600_DPI 0x2u
#define HT_1200_DPI 0x4u /* with HT_600_DPI: some other resolution */
#define HT_4_BIT 0x10u
#define HT_TILE_16 0x40u /* changes nothing: the output bits choose the built-in tile */
#define HT_2_BIT 0x80u
#define HT_ERROR_DIFFUSION 0x1000u /* 1 bit only; darkens through its own tone curve */
#define HT_NOISE_DIFFUSION 0x2000u /* 1 bit only; a coarser diffusion with noise tables */
#define HT_NO_DITHER 0x4000u       /* every nonzero sample gets the top level */
#define HT_NO_ROTATION 0x8000u     /* ignore the rotation that a matrix description asks for */

typedef struct HtParams {
    uint32_t callerWord;
    uint32_t printerId; /* filled in by HT_startExExt */
    uint16_t planeFlags;
    uint16_t methodFlags; /* replaced by each class's own */
    uint8_t reserved0[16];
    uint16_t firstModuleWord; /* the two are handed to the info module unread */
    uint16_t secondModuleWord;
    uint8_t reserved1[4];
    uint16_t classMethodFlags[OBJECT_CLASS_COUNT];
    uint8_t reserved2[150];
} HtParams;

typedef struct HtHandle HtHandle;

/* Makes a handle, sets the process-wide data directory and asks the printer's info module for matrices and
 * curves. Answers null when memory runs out. */
ZOEPCM_API HtHandle* HT_startExExt(const HtParams* params, const char* model, uint16_t pdl,
                                   const char* dataDirectory);

/* Releases and unloads the module, and frees the handle, which may be null. */
ZOEPCM_API void HT_endExExt(HtHandle* handle);

/* The same two for a job that has no module. */
ZOEPCM_API HtHandle* HT_startEx(const HtParams* params);
ZOEPCM_API void HT_endEx(HtHandle* handle);

/* Fixes the geometry of the lines to come, in pixels; call it before the first line. `xOrigin` is the page
 * column of a line's first pixel; a negative count or pad counts as 0. Answers 1, or 0 for a null handle and
 * when memory runs out. With b bits a pixel, a line takes:
 *   ordered dither   ((leftPad + count) * b + 7) / 8 bytes
 *   no dither        ((leftPad + count + rightPad) * b + 7) / 8 bytes
 *   diffusion        leftPad / 8 + (xOrigin % 8 + count + 7) / 8 bytes: the first pixel is at bit
 *                    xOrigin % 8, so the line can be a byte longer than a dithered one. */
ZOEPCM_API int32_t HT_FuncInit(HtHandle* handle, int32_t xOrigin, int32_t leftPad, int32_t count,
                               int32_t rightPad, uint32_t reserved);

/* Halftones one line of one plane (0 to 3). `source` points at that plane's first sample. Diffusion wants
 * each plane's lines in rising order; to noise-table diffusion a null source is a blank line. Nothing is
 * written for a negative line or origin, or for flags that name no method. */
ZOEPCM_API void HT_1RasterEx(HtHandle* handle, const void* source, uint8_t* destination, uint32_t plane,
                             int32_t line, uint32_t object);

/* Gives an object the matrices of a description, any of the HtDither records, which is copied. Answers 1;
 * or 0, with nothing changed, for a bad description, a diffusion method or lack of memory. */
ZOEPCM_API int32_t HT_SetMatrixEx(HtHandle* handle, const void* description, uint32_t object);

/* The record that the matrix export writes: this header, then for each plane an HtExportPlane, its cells
 * row by row, and zeros up to its length. A cell is 2^bits - 1 ascending thresholds, and a pixel's level is
 * the number of them that its sample exceeds. */
typedef struct HtExportHeader {
    uint32_t version; /* 1 */
    uint32_t length;  /* of this header */
    uint32_t planes;
    uint32_t reserved; /* 1 */
} HtExportHeader;

typedef struct HtExportPlane {
    uint32_t length; /* of this record with its cells and padding */
    uint32_t version;
    uint32_t bits;
    uint32_t depth; /* 8: thresholds are bytes; more: they are uint16_t */
    uint32_t bytesPerCell;
    uint32_t width;
    uint32_t height;
} HtExportPlane;

/* Exports an object's matrices, turned by an HT_ROTATE code. Answers the record's length for a null buffer,
 * 0 after filling the buffer, and -1 for a null handle or a diffusion method. */
ZOEPCM_API int32_t HT_GetMatrixEx2(HtHandle* handle, void* buffer, uint32_t rotation, uint32_t reserved,
                                   uint32_t object);

/* The older export, with the same answers: three uint16_t (planes, width, height), then byte thresholds.
 * HT_EXPORT_FOUR_PLANES gives the four planes on a common tile; any other mode gives 254 minus the first
 * plane, three times for colour. */
#define HT_EXPORT_FOUR_PLANES 1u
ZOEPCM_API int32_t HT_GetMatrixEx(HtHandle* handle, void* buffer, uint32_t mode, uint32_t object);

/* Stores a sub-object's size threshold for a resolution in dpi, and answers 1; for an unknown id, stores and
 * answers 0. `threshold` may be null. */
ZOEPCM_API int32_t HT_GetSubObjThreshold(HtHandle* handle, uint16_t id, uint16_t resolution,
                                         uint16_t* threshold);

ZOEPCM_END_DECLS

#endif
