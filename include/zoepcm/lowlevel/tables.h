/* Tools for one-dimensional tables. A table is a run of bytes (8-bit values) or of uint16_t (values of up to
 * 16 bits) in host byte order. Values are narrowed by truncation and widened by repeating their top bits. */
#ifndef ZOEPCM_LOWLEVEL_TABLES_H
#define ZOEPCM_LOWLEVEL_TABLES_H

#include <zoepcm/context.h>

ZOEPCM_BEGIN_DECLS

/* The answer "yes" of the calls and records that use a whole word for it. */
#define MOX_ALL_ONES 0xFFFFFFFFu

typedef struct TableFormat {
    uint16_t log2Entries;
    uint16_t bits;  /* of a value, 1 to 16 */
    uint16_t bytes; /* 1: byte entries; anything else: uint16_t */
} TableFormat;

/* Writes the inverse of a rising or falling table, as `entries` values of `bits` bits (at most 8 for byte
 * entries). `destination` may be `source`.
 * Errors: MOX_ERR_NO_MEMORY; MOX_ERR_PARAMETER unless `entries` is a power of two from 2 to the number of
 * values that an entry can hold. */
ZOEPCM_API EngineError GammaInvert(EngineContext* context, const void* source, void* destination,
                                   uint32_t entries, uint16_t bytesPerEntry, uint16_t bits);

/* Inverts three consecutive tables of 256 bytes in place. */
ZOEPCM_API EngineError InvertGammaTable(EngineContext* context, uint8_t* tables);

/* Resamples a table into `format`; no entries give a straight ramp. The source has byte entries if
 * `sourceType` is 'mft1', else 16-bit ones. Always answers 0. */
ZOEPCM_API uint32_t TerPolateTable(const void* source, uint32_t entries, ICSignature sourceType,
                                   void* destination, TableFormat format);

/* MOX_ALL_ONES if `type` is 'mft1' and every table is the identity at 17 evenly spaced entries, else 0. */
ZOEPCM_API uint32_t isLinear(const uint8_t* tables, uint32_t entries, ICSignature type, uint16_t channels);

/* Makes `channels` equal tables of 2^inBits entries for the power `gamma` (16.16). The caller frees them.
 * Errors: MOX_ERR_NO_MEMORY; MOX_ERR_PARAMETER for more than 16 bits. */
ZOEPCM_API EngineError gen1DLUTGamma(EngineContext* context, uint32_t inBits, uint32_t outBits,
                                     uint32_t channels, uint32_t gamma, uint16_t** tables);

/* base^exponent, modulo 2^32. */
ZOEPCM_API uint32_t ipow(uint8_t base, uint8_t exponent);

ZOEPCM_END_DECLS

#endif
