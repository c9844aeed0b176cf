/* The packers of pixel maps whose three channels share a word: 5-5-5, 5-6-5 and 10-10-10 (see Pixmap). */
#ifndef ZOEPCM_LOWLEVEL_PACKED_PIXELS_H
#define ZOEPCM_LOWLEVEL_PACKED_PIXELS_H

#include <zoepcm/lowlevel/pixmap_packers.h>

/* The suffixes _nor and _ex both mean that a PixmapExt is taken. For the calls that move pixels to
   and from slots, they also choose the pixel size: four slots for _nor, ten for _ex. For the
   converters further down, _ex changes only the map's type, and a pixel is still three samples. */
ZOEPCM_BEGIN_DECLS

/* Fields of 5 and 6 bits scaled to 8 bits, and back, rounded to nearest. */
extern ZOEPCM_API const uint8_t g5bitsLUT[32];
/* Indexed by the field itself, so the index must be masked to 0..63. Rounding differs from
   widening by repeated bits: 11 gives 11 * 255 / 63 = 44.5, hence 45, where repeating the bits
   gives 44. */
extern ZOEPCM_API const uint8_t g6bitsLUT[64];
/* Has an entry for every byte, so an 8-bit sample needs no range check. Rounding is not the same
   as dropping three bits: 200 gives 200 * 31 / 255 = 24.3, hence 24, where a shift gives 25. */
extern ZOEPCM_API const uint8_t gRev5bitsLUT[256];
/* About four bytes share one field, so a sample may change on the way through a packed map: 200
   becomes field 49, which g6bitsLUT turns into 198. A field that is widened and narrowed again
   keeps its value: 11, 45, 11. */
extern ZOEPCM_API const uint8_t gRev6bitsLUT[256];

/* As cpbuffer2internal and its twins, for packed maps only. Fields reach their slots by way of 8-bit samples,
 * in the HQ forms by way of 16-bit samples and always into 16-bit slots. PACK_DIRECT has no effect.
 * Errors: MOX_ERR_LAYOUT (not packed), MOX_ERR_CONFIGURATION (an unknown layout), MOX_ERR_PIXMAP. */
ZOEPCM_API EngineError cpNotAlignedBuffer2internal(EngineContext* context, const Pixmap* source, void* pixels,
                                                   uint32_t start, uint32_t reverse, uint32_t* count,
                                                   uint32_t chunk, PackFlags flags);
/* PACK_COMPACT cannot shrink these slots to bytes, so the buffer needs 4 * 2 = 8 bytes for each
   pixel of `chunk`, whatever the flags. */
ZOEPCM_API EngineError cpNotAlignedBuffer2internalHQ(EngineContext* context, const Pixmap* source,
                                                     void* pixels, uint32_t start, uint32_t reverse,
                                                     uint32_t* count, uint32_t chunk, PackFlags flags);
/* Needs the same buffer as the form for a Pixmap: four bytes a pixel when the flags select the
   compact layout, otherwise eight. */
ZOEPCM_API EngineError cpNotAlignedBuffer2internal_nor(EngineContext* context, const PixmapExt* source,
                                                       void* pixels, uint32_t start, uint32_t reverse,
                                                       uint32_t* count, uint32_t chunk, PackFlags flags);
ZOEPCM_API EngineError cpNotAlignedBuffer2internalHQ_nor(EngineContext* context, const PixmapExt* source,
                                                         void* pixels, uint32_t start, uint32_t reverse,
                                                         uint32_t* count, uint32_t chunk, PackFlags flags);
/* Ten slots make 10 bytes a pixel in the compact layout and 20 otherwise, so a buffer sized for
   the four-slot forms is too small here. */
ZOEPCM_API EngineError cpNotAlignedBuffer2internal_ex(EngineContext* context, const PixmapExt* source,
                                                      void* pixels, uint32_t start, uint32_t reverse,
                                                      uint32_t* count, uint32_t chunk, PackFlags flags);
/* Always 20 bytes a pixel: a `chunk` of 256 needs 5120 bytes. */
ZOEPCM_API EngineError cpNotAlignedBuffer2internalHQ_ex(EngineContext* context, const PixmapExt* source,
                                                        void* pixels, uint32_t start, uint32_t reverse,
                                                        uint32_t* count, uint32_t chunk, PackFlags flags);

/* The same for cpinternal2buffer and its twins. Spare bits are written as 0. */
ZOEPCM_API EngineError cpInternal2notAlignedBuffer(EngineContext* context, const void* pixels,
                                                   const Pixmap* destination, uint32_t* start,
                                                   uint32_t reverse, uint32_t count, PackFlags flags);
/* Reads two bytes a slot even with PACK_COMPACT set, so the buffer must not hold the compact
   layout. */
ZOEPCM_API EngineError cpInternal2notAlignedBufferHQ(EngineContext* context, const void* pixels,
                                                     const Pixmap* destination, uint32_t* start,
                                                     uint32_t reverse, uint32_t count, PackFlags flags);
/* Filling takes `start` by value, while writing advances it through the pointer. A loop that keeps
   one position for both maps must therefore fill before it writes, and pass the number that the
   fill reported as `count`. */
ZOEPCM_API EngineError cpInternal2notAlignedBuffer_nor(EngineContext* context, const void* pixels,
                                                       const PixmapExt* destination, uint32_t* start,
                                                       uint32_t reverse, uint32_t count, PackFlags flags);
ZOEPCM_API EngineError cpInternal2notAlignedBufferHQ_nor(EngineContext* context, const void* pixels,
                                                         const PixmapExt* destination, uint32_t* start,
                                                         uint32_t reverse, uint32_t count, PackFlags flags);
/* `pixels` must hold ten-slot pixels; four-slot ones would be read at the wrong stride. */
ZOEPCM_API EngineError cpInternal2notAlignedBuffer_ex(EngineContext* context, const void* pixels,
                                                      const PixmapExt* destination, uint32_t* start,
                                                      uint32_t reverse, uint32_t count, PackFlags flags);
ZOEPCM_API EngineError cpInternal2notAlignedBufferHQ_ex(EngineContext* context, const void* pixels,
                                                        const PixmapExt* destination, uint32_t* start,
                                                        uint32_t reverse, uint32_t count, PackFlags flags);

/* Convert 16-bit words to three samples each, of one byte (Intermediate1B) or two, and back. The map's green
 * bits choose 5-5-5 or 5-6-5; any other number gives MOX_ERR_PIXMAP. */
ZOEPCM_API EngineError cp1BNotAlignBuffer2Intermediate1B(const Pixmap* map, const void* words, void* samples,
                                                         uint32_t count);
/* Reads 2 * `count` bytes of words and writes 3 * `count` bytes of samples. */
ZOEPCM_API EngineError cp1BNotAlignBuffer2Intermediate1B_ex(const PixmapExt* map, const void* words,
                                                            void* samples, uint32_t count);
/* Samples take two bytes here, so the output needs 6 * `count` bytes. */
ZOEPCM_API EngineError cp1BNotAlignBuffer2Intermediate2B(const Pixmap* map, const void* words, void* samples,
                                                         uint32_t count);
ZOEPCM_API EngineError cp1BNotAlignBuffer2Intermediate2B_ex(const PixmapExt* map, const void* words,
                                                            void* samples, uint32_t count);
ZOEPCM_API EngineError cp1BIntermediate2NotAlignedBuffer(const Pixmap* map, const void* samples, void* words,
                                                         uint32_t count);
ZOEPCM_API EngineError cp1BIntermediate2NotAlignedBuffer_ex(const PixmapExt* map, const void* samples,
                                                            void* words, uint32_t count);
/* `samples` must hold 16-bit values, three to a word; the void pointer lets one-byte samples
   through without a diagnostic. */
ZOEPCM_API EngineError cp2BIntermediate2NotAlignedBuffer(const Pixmap* map, const void* samples, void* words,
                                                         uint32_t count);
ZOEPCM_API EngineError cp2BIntermediate2NotAlignedBuffer_ex(const PixmapExt* map, const void* samples,
                                                            void* words, uint32_t count);

/* The same for 10-10-10 words, rounded with 8-bit samples and truncated from 16-bit ones. The map is not
 * read. */
ZOEPCM_API EngineError cp2B10x10x10Buffer2Intermediate1B(const Pixmap* map, const void* words, void* samples,
                                                         uint32_t count);
/* Three 10-bit fields need 30 bits, so these words are wider than the 16-bit ones above. Rounding
   turns a field of 3 into 1, where dropping two bits would give 0. */
ZOEPCM_API EngineError cp2B10x10x10Buffer2Intermediate1B_ex(const PixmapExt* map, const void* words,
                                                            void* samples, uint32_t count);
ZOEPCM_API EngineError cp2B10x10x10Buffer2Intermediate2B(const Pixmap* map, const void* words, void* samples,
                                                         uint32_t count);
/* As the map is not read, its type and green bits are not checked here: the caller must already
   know that the words are 10-10-10. */
ZOEPCM_API EngineError cp2B10x10x10Buffer2Intermediate2B_ex(const PixmapExt* map, const void* words,
                                                            void* samples, uint32_t count);
ZOEPCM_API EngineError cp1BIntermediate2Buffer10x10x10(const Pixmap* map, const void* samples, void* words,
                                                       uint32_t count);
ZOEPCM_API EngineError cp1BIntermediate2Buffer10x10x10_ex(const PixmapExt* map, const void* samples,
                                                          void* words, uint32_t count);
/* Truncation keeps the top ten bits: a sample of 127 gives 1, although 2 is nearer, and 65535
   gives 1023. */
ZOEPCM_API EngineError cp2BIntermediate2Buffer10x10x10(const Pixmap* map, const void* samples, void* words,
                                                       uint32_t count);
ZOEPCM_API EngineError cp2BIntermediate2Buffer10x10x10_ex(const PixmapExt* map, const void* samples,
                                                          void* words, uint32_t count);

ZOEPCM_END_DECLS

#endif
