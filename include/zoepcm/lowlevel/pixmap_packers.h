/* The packers that move chunks of pixels between a caller's pixel map and the buffer that operators work on.
 *
 * The buffer's layout is described in xform.h. A slot holds an 8-bit value, or an 11-bit code on the
 * high-precision path (HQ) and for XYZ. Values are narrowed by dropping bits and widened by repeating them.
 */
#ifndef ZOEPCM_LOWLEVEL_PIXMAP_PACKERS_H
#define ZOEPCM_LOWLEVEL_PIXMAP_PACKERS_H

#include <zoepcm/match.h>

ZOEPCM_BEGIN_DECLS

/* Says how a call lays out and codes the buffer. Slots are bytes (Comp, the compact layout) with
 * PACK_COMPACT and none of the next three; otherwise they are 16 bits wide. */
typedef uint32_t PackFlags;
#define PACK_COMPACT 0x3u    /* either bit: a transform's XFORM_DRAFT and XFORM_COMPOSE */
#define PACK_HQ 0x10u        /* 11-bit codes on both sides */
#define PACK_XYZ_IN 0x1000u  /* 11-bit codes going in */
#define PACK_XYZ_OUT 0x2000u /* 11-bit codes coming out */
#define PACK_DIRECT 0x4000u  /* samples are codes already; rectangles count as lines */

/* Fill the buffer with at most `chunk` pixels from pixel `start` on, and report their number. With `reverse`,
 * `start` counts from the end of a line. The _ex form fills ten-slot pixels, the others four-slot pixels.
 * Errors as for MOX_MatchPixmap; they come before anything is moved. */
ZOEPCM_API EngineError cpbuffer2internal(EngineContext* context, const Pixmap* source, void* pixels,
                                         uint32_t start, uint32_t reverse, uint32_t* count, uint32_t chunk,
                                         PackFlags flags);
ZOEPCM_API EngineError cpbuffer2internal_nor(EngineContext* context, const PixmapExt* source, void* pixels,
                                             uint32_t start, uint32_t reverse, uint32_t* count,
                                             uint32_t chunk, PackFlags flags);
ZOEPCM_API EngineError cpbuffer2internal_ex(EngineContext* context, const PixmapExt* source, void* pixels,
                                            uint32_t start, uint32_t reverse, uint32_t* count, uint32_t chunk,
                                            PackFlags flags);

/* Write at most `count` pixels of the buffer from pixel *start on, and advance *start. */
ZOEPCM_API EngineError cpinternal2buffer(EngineContext* context, const void* pixels,
                                         const Pixmap* destination, uint32_t* start, uint32_t reverse,
                                         uint32_t count, PackFlags flags);
ZOEPCM_API EngineError cpinternal2buffer_nor(EngineContext* context, const void* pixels,
                                             const PixmapExt* destination, uint32_t* start, uint32_t reverse,
                                             uint32_t count, PackFlags flags);
ZOEPCM_API EngineError cpinternal2buffer_ex(EngineContext* context, const void* pixels,
                                            const PixmapExt* destination, uint32_t* start, uint32_t reverse,
                                            uint32_t count, PackFlags flags);

/* Move one channel of `count` four-slot pixels. 1B and 2B give a sample's size; `stride` counts samples. */
ZOEPCM_API void cp1Bbuf2internal(const void* samples, void* slots, uint32_t count, uint32_t stride);
ZOEPCM_API void cpComp1Bbuf2internal(const void* samples, void* slots, uint32_t count, uint32_t stride);
ZOEPCM_API void cp1Bbuf2internalHQ(const void* samples, void* slots, uint32_t count, uint32_t stride);
ZOEPCM_API void cp2Bbuf2internal(const void* samples, void* slots, uint32_t count, uint32_t stride);
ZOEPCM_API void cpComp2Bbuf2internal(const void* samples, void* slots, uint32_t count, uint32_t stride);
ZOEPCM_API void cp2Bbuf2internalHQ(const void* samples, void* slots, uint32_t count, uint32_t stride);
ZOEPCM_API void cpDirect2Bbuf2internal(const void* samples, void* slots, uint32_t count, uint32_t stride);
ZOEPCM_API void cp1Binternal2buf(const void* slots, void* samples, uint32_t count, uint32_t stride);
ZOEPCM_API void cpComp1Binternal2buf(const void* slots, void* samples, uint32_t count, uint32_t stride);
ZOEPCM_API void cp1Binternal2bufHQ(const void* slots, void* samples, uint32_t count, uint32_t stride);
ZOEPCM_API void cp2Binternal2buf(const void* slots, void* samples, uint32_t count, uint32_t stride);
ZOEPCM_API void cpComp2Binternal2buf(const void* slots, void* samples, uint32_t count, uint32_t stride);
ZOEPCM_API void cp2Binternal2bufHQ(const void* slots, void* samples, uint32_t count, uint32_t stride);
ZOEPCM_API void cpDirect2Binternal2buf(const void* slots, void* samples, uint32_t count, uint32_t stride);

/* The same for ten-slot pixels. */
ZOEPCM_API void cp1Bbuf2internal_ex(const void* samples, void* slots, int32_t count, uint32_t stride);
ZOEPCM_API void cpComp1Bbuf2internal_ex(const void* samples, void* slots, int32_t count, uint32_t stride);
ZOEPCM_API void cp1Bbuf2internalHQ_ex(const void* samples, void* slots, int32_t count, uint32_t stride);
ZOEPCM_API void cp2Bbuf2internal_ex(const void* samples, void* slots, int32_t count, uint32_t stride);
ZOEPCM_API void cpComp2Bbuf2internal_ex(const void* samples, void* slots, int32_t count, uint32_t stride);
ZOEPCM_API void cp2Bbuf2internalHQ_ex(const void* samples, void* slots, int32_t count, uint32_t stride);
ZOEPCM_API void cpDirect2Bbuf2internal_ex(const void* samples, void* slots, int32_t count, uint32_t stride);
ZOEPCM_API void cp1Binternal2buf_ex(const void* slots, void* samples, int32_t count, uint32_t stride);
ZOEPCM_API void cpComp1Binternal2buf_ex(const void* slots, void* samples, int32_t count, uint32_t stride);
ZOEPCM_API void cp1Binternal2bufHQ_ex(const void* slots, void* samples, int32_t count, uint32_t stride);
ZOEPCM_API void cp2Binternal2buf_ex(const void* slots, void* samples, int32_t count, uint32_t stride);
ZOEPCM_API void cpComp2Binternal2buf_ex(const void* slots, void* samples, int32_t count, uint32_t stride);
ZOEPCM_API void cp2Binternal2bufHQ_ex(const void* slots, void* samples, int32_t count, uint32_t stride);
ZOEPCM_API void cpDirect2Binternal2buf_ex(const void* slots, void* samples, int32_t count, uint32_t stride);

/* Turn every slot of `count` pixels into a float of the same value, and back into the low 16 bits of
 * trunc(value + 0.5), without clamping. The _ex forms take ten-slot pixels. */
ZOEPCM_API void cpinternal2floatbuffer(const uint16_t* slots, float* floats, uint32_t count);
ZOEPCM_API void cpfloat2internalbuffer(const float* floats, uint16_t* slots, uint32_t count);
ZOEPCM_API void cpinternal2floatbuffer_ex(const uint16_t* slots, float* floats, int32_t count);
ZOEPCM_API void cpfloat2internalbuffer_ex(const float* floats, uint16_t* slots, int32_t count);

ZOEPCM_END_DECLS

#endif
