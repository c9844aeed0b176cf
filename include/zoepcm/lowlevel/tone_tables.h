/* The built-in tables of tone adjustment. Each has two halves: [0] for a printer, [1] for a display. */
#ifndef ZOEPCM_LOWLEVEL_TONE_TABLES_H
#define ZOEPCM_LOWLEVEL_TONE_TABLES_H

#include <zoepcm/base.h>

ZOEPCM_BEGIN_DECLS

#define TNL_MAP_SIZE 441     /* the colour balance (a, b) is at 220 + a - 21 b */
#define TNL_WEIGHT_COUNT 383 /* one for each (R + G + B) / 2 */

/* The shares of R and of G in the hue that the colour balance pulls towards, and the strength of the pull. */
extern ZOEPCM_API const float rmap[2][TNL_MAP_SIZE];
extern ZOEPCM_API const float gmap[2][TNL_MAP_SIZE];
extern ZOEPCM_API const float vmap[2][TNL_MAP_SIZE];

/* How much of that pull a pixel feels: 0 at black and white, 256 midway. */
extern ZOEPCM_API const uint32_t la_tbl[2][TNL_WEIGHT_COUNT];

/* The curves at full step: lighter, darker, more contrast, less contrast. */
extern ZOEPCM_API const uint8_t hil_tbl[2][256];
extern ZOEPCM_API const uint8_t dal_tbl[2][256];
extern ZOEPCM_API const uint8_t hic_tbl[2][256];
extern ZOEPCM_API const uint8_t loc_tbl[2][256];

ZOEPCM_END_DECLS

#endif
