/* Tone adjustment: colour balance, lightness and contrast of RGB and gray pixels.
 *
 * Start a context, load the tables for a printer or a display, set the colour balance and the lightness and
 * contrast, then convert. zotnlInitialize in <zoepcm/driver.h> does all the setting up in one call.
 *
 * Calls answer 1, or 0 for a null context, unless they say otherwise. A count below 1 converts nothing.
 * Buffers hold the pixels that a call converts and are not checked: none may be null unless there is nothing
 * to convert.
 * _S2D calls convert a source into a destination, which may be the source itself; _S2S calls work in place.
 * A context serves one thread at a time. */
#ifndef ZOEPCM_TONE_H
#define ZOEPCM_TONE_H

#include <zoepcm/base.h>

ZOEPCM_BEGIN_DECLS

/* Every setting is a step from -TNL_MAX_STEP to TNL_MAX_STEP; 0 changes nothing. */
#define TNL_MAX_STEP 10

/* Pixel orders. Any other value means TNL_ORDER_RGB. */
#define TNL_ORDER_RGB 0
#define TNL_ORDER_BGR 1
#define TNL_ORDER_BGRX 2 /* four bytes; the fourth comes out as 0 */

/* Table sets. Any other value means the display. */
#define TNL_TABLES_PRINTER 1
#define TNL_TABLES_DISPLAY 2

typedef struct TnlContext TnlContext;

typedef struct TnlParams {
    uint32_t callerWord;
    uint32_t printerId; /* filled in by TNL_startExt */
    uint32_t reserved[46];
} TnlParams;

/* Make a context, which TNL_endExt or TNL_end frees; null for null `params` or when memory runs out. */
ZOEPCM_API TnlContext* TNL_startExt(const TnlParams* params, const char* model, uint16_t pdl);
ZOEPCM_API TnlContext* TNL_start(const TnlParams* params);
ZOEPCM_API int32_t TNL_endExt(TnlContext* context);
ZOEPCM_API int32_t TNL_end(TnlContext* context);

/* Load a table set. The two differ in how strongly the colour balance pulls. */
ZOEPCM_API int32_t TNL_SetDefaultForPrinter(TnlContext* context);
ZOEPCM_API int32_t TNL_SetDefaultForDisplay(TnlContext* context);

/* The second half of the two calls above: copies the tables, but does not ready the context for settings. */
ZOEPCM_API int32_t TNL_Load_Table(TnlContext* context, uint32_t tables);

/* Pulls mid-tones towards a hue and keeps R + G + B: a runs from cyan to red, b from violet to yellow-green.
 * Answers 0 and changes nothing for a step out of range, or before a table set is loaded. */
ZOEPCM_API int32_t TNL_SetColor(TnlContext* context, int32_t a, int32_t b);

/* Sets lightness and contrast, and fails as TNL_SetColor does. Before it, everything converts to black. */
ZOEPCM_API int32_t TNL_SetLC(TnlContext* context, int32_t lightness, int32_t contrast);

/* Lines. */
ZOEPCM_API int32_t TNL_1Line_RGB_S2D(TnlContext* context, const uint8_t* source, uint8_t* destination,
                                     int32_t count);
ZOEPCM_API int32_t TNL_1Line_BGR_S2D(TnlContext* context, const uint8_t* source, uint8_t* destination,
                                     int32_t count);
ZOEPCM_API int32_t TNL_1Line_GRAY_S2D(TnlContext* context, const uint8_t* source, uint8_t* destination,
                                      int32_t count);
ZOEPCM_API int32_t TNL_1Line_RGB_S2S(TnlContext* context, uint8_t* line, int32_t count);
ZOEPCM_API int32_t TNL_1Line_BGR_S2S(TnlContext* context, uint8_t* line, int32_t count);
ZOEPCM_API int32_t TNL_1Line_GRAY_S2S(TnlContext* context, uint8_t* line, int32_t count);

/* Lines in a TNL_ORDER_. These two answer 0 on success and -1 for a null context. */
ZOEPCM_API int32_t TNL_1Line_S2D(TnlContext* context, const uint8_t* source, uint8_t* destination,
                                 int32_t count, uint32_t order);
ZOEPCM_API int32_t TNL_1Line_S2S(TnlContext* context, uint8_t* line, int32_t count, uint32_t order);

/* Bitmaps in a TNL_ORDER_, each row padded to a multiple of four bytes, and one row of such a bitmap. */
ZOEPCM_API int32_t TNL_1Plane_S2D_DIB(TnlContext* context, const uint8_t* source, uint8_t* destination,
                                      int32_t width, int32_t height, uint32_t order);
ZOEPCM_API int32_t TNL_1Plane_S2S_DIB(TnlContext* context, uint8_t* bitmap, int32_t width, int32_t height,
                                      uint32_t order);
ZOEPCM_API int32_t TNL_1Line_forPlane(TnlContext* context, const uint8_t* source, uint8_t* destination,
                                      int32_t width, uint32_t order);

/* Single pixels. */
ZOEPCM_API int32_t TNL_1Pixel_RGB_S2D(TnlContext* context, const uint8_t* source, uint8_t* destination);
ZOEPCM_API int32_t TNL_1Pixel_BGR_S2D(TnlContext* context, const uint8_t* source, uint8_t* destination);
ZOEPCM_API int32_t TNL_1Pixel_GRAY_S2D(TnlContext* context, const uint8_t* source, uint8_t* destination);
ZOEPCM_API int32_t TNL_1Pixel_RGB_S2S(TnlContext* context, uint8_t* pixel);
ZOEPCM_API int32_t TNL_1Pixel_BGR_S2S(TnlContext* context, uint8_t* pixel);
ZOEPCM_API int32_t TNL_1Pixel_GRAY_S2S(TnlContext* context, uint8_t* pixel);

/* Answers the adjusted colour: 0x00BBGGRR in and out for order 0, 0x00RRGGBB for any other; -1 for a null
 * context. */
ZOEPCM_API int32_t TNL_1color(TnlContext* context, uint32_t color, uint32_t order);

ZOEPCM_END_DECLS

#endif
