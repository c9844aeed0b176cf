/* The duplicate-pixel cache: it thins a chunk of 16-bit-slot pixels to one pixel of each run of equal ones,
 * and spreads the converted pixels over the chunk again. */
#ifndef ZOEPCM_LOWLEVEL_CACHE_H
#define ZOEPCM_LOWLEVEL_CACHE_H

#include <zoepcm/match.h>

ZOEPCM_BEGIN_DECLS

typedef struct CacheParams {
    uint32_t mode; /* MOX_CACHE_SHORT_REST or MOX_CACHE_LONG_REST */
    uint16_t inChannels;
    uint16_t outChannels;
} CacheParams;

typedef struct Cache {
    uint32_t mode;
    uint16_t inChannels;
    uint16_t outChannels;
    uint16_t skipCount; /* the chunks that are still to pass unthinned */
    uint16_t bypassed;  /* 1 when the current chunk passed unthinned */
} Cache;

/* Errors: MOX_ERR_MISSING_ARGUMENT, MOX_ERR_NO_MEMORY. */
ZOEPCM_API EngineError CreateCache(EngineContext* context, const CacheParams* params, Cache** cache);

/* Null is allowed. */
ZOEPCM_API EngineError DisposeCache(EngineContext* context, Cache* cache);

/* Copies each pixel that differs from the one before it to `kept` and marks it 1, a repeat 0. Returns the
 * buffer to convert, with its length in *count: `kept`, or `pixels` itself while the cache rests.
 * The _ex form takes ten-slot pixels. */
ZOEPCM_API void* DoCacheLookUps(EngineContext* context, Cache* cache, void* pixels, uint8_t* marks,
                                void* kept, uint16_t* count);
ZOEPCM_API void* DoCacheLookUps_ex(Cache* cache, void* pixels, uint8_t* marks, void* kept, uint16_t* count);

/* Spreads the converted pixels of `kept` over the chunk's `count` pixels, unless the cache rested. */
ZOEPCM_API void UpdateCache(EngineContext* context, const Cache* cache, void* pixels, uint16_t count,
                            const uint8_t* marks, const void* kept);
ZOEPCM_API void UpdateCache_ex(const Cache* cache, void* pixels, uint16_t count, const uint8_t* marks,
                               const void* kept);

ZOEPCM_END_DECLS

#endif
