/* Converting pixel maps and colour lists through a transform, and checking them against a gamut.
 *
 * The plain calls take up to four channels on each side (else MOX_ERR_CONFIGURATION), the Ext calls up to
 * ten. Match calls need a matching transform and Check calls a gamut-checking one (else MOX_ERR_XFORM_KIND).
 * All of them may also answer MOX_ERR_NO_XFORM, MOX_ERR_MISSING_ARGUMENT, MOX_ERR_NO_MEMORY or the error of
 * an operator; pixels are converted in chunks, and those written before an error stay. Only a cache, black
 * preservation, XFORM_FLOAT and a pixel map whose destination would overtake its source in either order
 * need memory from the context. */
#ifndef ZOEPCM_MATCH_H
#define ZOEPCM_MATCH_H

#include <zoepcm/transform.h>

ZOEPCM_BEGIN_DECLS

#define MOX_PIXMAP_VERSION 1u
#define MOX_PIXMAP_CHANNELS 4

/* Where the samples of a line or a rectangle lie. Channels may be interleaved, in any order, or in planes.
 *
 * In a line, pixel i of channel c is at channel[c] + i * pixelStride. A rectangle is taken row by row from
 * (top, left), and a sample is at channel[c] + row * rowBytes + column * pixelStride.
 *
 * A sample of 1 to 8 bits is a whole byte and one of 9 to 16 bits a whole host-order word; no scaling makes
 * up for missing bits. A packed map has three channels in one word at channel[0], and its fields are scaled
 * to and from the full range, rounded to the nearest: 31 of five bits, 63 of six and 1023 of ten all read as
 * 255 of eight.
 *
 *     bits        pixelStride   word
 *     5, 5, 5     2             host order, red on top, bit 0 spare
 *     5, 6, 5     2             host order, red on top
 *     10, 10, 10  4             most significant byte first, red on top, bits 1 and 0 spare */
typedef struct Pixmap {
    uint16_t version; /* MOX_PIXMAP_VERSION or 0 */
    uint16_t channelCount;
    uint8_t* channel[MOX_PIXMAP_CHANNELS];
    uint32_t pixelCount;
    uint16_t bits[MOX_PIXMAP_CHANNELS]; /* the same for all channels, unless packed */
    uint16_t pixelStride;               /* in bytes */
    uint16_t isRectangle;
    uint32_t rowBytes; /* read as signed, so a bottom-up bitmap can give a negative distance */
    uint32_t top;
    uint32_t left;
    uint32_t bottom; /* not read: pixelCount says where the rectangle ends */
    uint32_t right;  /* the first column outside */
    uint16_t isPacked;
} Pixmap;

/* The same for up to ten channels. */
typedef struct PixmapExt {
    uint16_t version;
    uint16_t channelCount;
    uint8_t* channel[MOX_MAX_CHANNELS];
    uint32_t pixelCount;
    uint16_t bits[MOX_MAX_CHANNELS];
    uint16_t pixelStride;
    uint16_t isRectangle;
    uint32_t rowBytes;
    uint32_t top;
    uint32_t left;
    uint32_t bottom;
    uint32_t right;
    uint16_t isPacked;
} PixmapExt;

/* Takes the result of a gamut check: one byte a pixel, 0 inside the gamut, addressed like a Pixmap. */
typedef struct GamutBitmap {
    uint32_t reserved;
    uint8_t* data;
    uint32_t width; /* the source's pixel count, for a rectangle too */
    uint16_t isRectangle;
    uint32_t rowBytes;
    uint32_t top;
    uint32_t left;
    uint32_t bottom;
    uint32_t right;
} GamutBitmap;

/* A colour's channels, 0 to 65535, in the order of its colour space. A result of three channels other than
 * XYZ also has value[3] set to 0; all other spare values are left alone. */
typedef struct Color {
    uint16_t value[MOX_PIXMAP_CHANNELS];
} Color;

typedef struct ExColor {
    uint16_t value[MOX_MAX_CHANNELS];
} ExColor;

/* Converts a pixel map. Source and destination may share memory in any way, lines and rectangles alike,
 * top-down or bottom-up: the destination may grow or shrink there (3-byte RGB into 4-byte CMYK), start
 * before, at or after the source, or cross it, and it receives what a separate destination would. (A
 * destination whose own pixels share bytes keeps, in those bytes, what the order of its chunks leaves there.)
 *
 * The pixels go in chunks of 1,024 (256 on the float path, 408 in the extended calls where a side has more
 * than four channels), and each chunk is read whole before any of it is written. The chunks run from the
 * first pixel on, or, when both maps are lines or both rectangles and the destination's pixel stride is
 * larger than the source's, from the last pixel back, each chunk still in ascending order. Where the first
 * and last bytes of the two maps' samples span ranges that do not meet, that is all, except that rectangles
 * apart always run from their first pixel. Where the ranges meet, a chunk that would write a byte of a source
 * sample that a later chunk reads makes the call take the other order; and only when that order has such a
 * chunk too is memory taken from the context: a copy of the source pixels still to be read at the first such
 * chunk of the order that reaches further, asked for before any pixel is written. Bytes between the samples
 * (gaps, spare bytes of a pixel, the padding of rows) belong to no sample, so maps that share no byte of
 * their samples never need memory for it. (On 32-bit x86, rows whose addresses pass 4 GiB go on from 0, as
 * the pointers do; that is followed exactly where the rows do it in a few regular strides, and rows that
 * sweep the whole address space over and over are taken to share memory with the other map.)
 *
 * `progress` may be null. It hears what remains after every 512 chunks (about half a million pixels), and 0
 * at the end if it heard anything before. A cancelled call answers MOX_OK with the chunks converted before
 * it in the destination: the map's first pixels when its chunks run from the first pixel, its last pixels
 * when they run back from the last. The rest of the destination is left as it was.
 *
 * Errors: MOX_ERR_PIXMAP (version, channel or pixel counts, bits outside 1 to 16, an empty rectangle),
 * MOX_ERR_NOT_SUPPORTED (channels of unequal bits), MOX_ERR_CONFIGURATION (an unknown packed layout), and
 * MOX_ERR_NO_MEMORY for the buffers of the float path, the cache or the split, which comes before any fault
 * in the bits, rectangles or layouts of the maps, or for the copy of a shared source, which comes after them
 * and before anything is written. */
ZOEPCM_API EngineError MOX_MatchPixmap(EngineContext* context, Xform* xform, const Pixmap* source,
                                       const Pixmap* destination, ProgressCallback progress, UserWord user);
ZOEPCM_API EngineError MOXMatchPixmap(Xform* xform, const Pixmap* source, const Pixmap* destination,
                                      ProgressCallback progress, UserWord user);
ZOEPCM_API EngineError MOX_MatchPixmapExt(EngineContext* context, Xform* xform, const PixmapExt* source,
                                          const PixmapExt* destination, ProgressCallback progress,
                                          UserWord user);
ZOEPCM_API EngineError MOXMatchPixmapExt(Xform* xform, const PixmapExt* source, const PixmapExt* destination,
                                         ProgressCallback progress, UserWord user);

/* Converts `count` colours. Source and destination may be the same array, or overlap shifted by whole colours
 * either way: a destination that starts inside the source, after its start, is converted from its end. */
ZOEPCM_API EngineError MOX_MatchColors(EngineContext* context, Xform* xform, const Color* source,
                                       Color* destination, uint32_t count);
ZOEPCM_API EngineError MOXMatchColors(Xform* xform, const Color* source, Color* destination, uint32_t count);
ZOEPCM_API EngineError MOX_MatchColorsExt(EngineContext* context, Xform* xform, const ExColor* source,
                                          ExColor* destination, uint32_t count);
ZOEPCM_API EngineError MOXMatchColorsExt(Xform* xform, const ExColor* source, ExColor* destination,
                                         uint32_t count);

/* Checks a pixel map against a gamut. The bitmap may share memory with the source, progress and errors are
 * as for matching, and there is MOX_ERR_GAMUT_WIDTH. */
ZOEPCM_API EngineError MOX_CheckPixmap(EngineContext* context, Xform* xform, const Pixmap* source,
                                       const GamutBitmap* result, ProgressCallback progress, UserWord user);
ZOEPCM_API EngineError MOXCheckPixmap(Xform* xform, const Pixmap* source, const GamutBitmap* result,
                                      ProgressCallback progress, UserWord user);
ZOEPCM_API EngineError MOX_CheckPixmapExt(EngineContext* context, Xform* xform, const PixmapExt* source,
                                          const GamutBitmap* result, ProgressCallback progress,
                                          UserWord user);
ZOEPCM_API EngineError MOXCheckPixmapExt(Xform* xform, const PixmapExt* source, const GamutBitmap* result,
                                         ProgressCallback progress, UserWord user);

/* Checks `count` colours against a gamut, one result byte each. The results must not overlap the colours. */
ZOEPCM_API EngineError MOX_CheckColors(EngineContext* context, Xform* xform, const Color* source,
                                       uint8_t* results, uint32_t count);
ZOEPCM_API EngineError MOXCheckColors(Xform* xform, const Color* source, uint8_t* results, uint32_t count);
ZOEPCM_API EngineError MOX_CheckColorsExt(EngineContext* context, Xform* xform, const ExColor* source,
                                          uint8_t* results, uint32_t count);
ZOEPCM_API EngineError MOXCheckColorsExt(Xform* xform, const ExColor* source, uint8_t* results,
                                         uint32_t count);

/* How long a cache rests after a chunk with few repeats. With any other mode it never does. */
#define MOX_CACHE_SHORT_REST 1u
#define MOX_CACHE_LONG_REST 2u

/* Attaches a cache, so that a run of equal pixels is converted once; results do not change. The transform
 * then serves one thread at a time. A folded transform gets none, and PixmapExt calls, XFORM_FLOAT and black
 * preservation do not use it. Errors: MOX_ERR_NO_XFORM, MOX_ERR_NO_MEMORY. */
ZOEPCM_API EngineError MOX_EnableCache(EngineContext* context, Xform* xform, uint32_t mode);
ZOEPCM_API EngineError MOXEnableCache(Xform* xform, uint32_t mode);

/* Frees the cache, if there is one. Call it before disposing of the transform. */
ZOEPCM_API EngineError MOX_DisableCache(EngineContext* context, Xform* xform);
ZOEPCM_API EngineError MOXDisableCache(Xform* xform);

ZOEPCM_END_DECLS

#endif
