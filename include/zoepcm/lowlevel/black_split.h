/* Black preservation at matching time: a chunk of four-slot pixels is parted into a main stream and a K
 * stream for the second transform, and merged again. Slots are bytes when `flags` have XFORM_COMPOSE without
 * XFORM_HQ, and 16 bits wide otherwise. */
#ifndef ZOEPCM_LOWLEVEL_BLACK_SPLIT_H
#define ZOEPCM_LOWLEVEL_BLACK_SPLIT_H

#include <zoepcm/transform.h>

ZOEPCM_BEGIN_DECLS

/* The mark of each pixel. */
#define MOX_STREAM_MAIN 1u
#define MOX_STREAM_K 2u

/* Send to the K stream: CMYK pixels without colour ink, RGB pixels of equal channels, all gray pixels.
 * *count enters as the chunk's length and leaves as the main stream's. The result is `mainStream`. */
ZOEPCM_API void* DoCMYKLookUps(const void* pixels, uint8_t* marks, void* mainStream, void* kStream,
                               uint16_t* count, uint16_t* kCount, XformFlags flags);
ZOEPCM_API void* DoRGBLookUps(const void* pixels, uint8_t* marks, void* mainStream, void* kStream,
                              uint16_t* count, uint16_t* kCount, XformFlags flags);
ZOEPCM_API void* DoGRAYLookUps(const void* pixels, uint8_t* marks, void* mainStream, void* kStream,
                               uint16_t* count, uint16_t* kCount, XformFlags flags);

/* Put both converted streams back in the order of the marks. The three do the same. */
ZOEPCM_API void UpdateCMYKK(void* pixels, const uint8_t* marks, const void* mainStream, const void* kStream,
                            uint16_t mainCount, uint16_t kCount, XformFlags flags);
ZOEPCM_API void UpdateRGBK(void* pixels, const uint8_t* marks, const void* mainStream, const void* kStream,
                           uint16_t mainCount, uint16_t kCount, XformFlags flags);
ZOEPCM_API void UpdateGRAYK(void* pixels, const uint8_t* marks, const void* mainStream, const void* kStream,
                            uint16_t mainCount, uint16_t kCount, XformFlags flags);

ZOEPCM_END_DECLS

#endif
