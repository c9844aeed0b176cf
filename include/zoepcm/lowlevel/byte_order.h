/* Conversion between the big-endian order of profile files and host order, in place.
 *
 * One call serves both directions. `inward` is nonzero for bytes that are in file order now. No call touches
 * a byte outside the size that it is given, whatever the counts and offsets inside claim. */
#ifndef ZOEPCM_LOWLEVEL_BYTE_ORDER_H
#define ZOEPCM_LOWLEVEL_BYTE_ORDER_H

#include <zoepcm/context.h>

ZOEPCM_BEGIN_DECLS

/* The header and the tag count, 132 bytes; unless `headerOnly`, also the directory up to `size`. */
ZOEPCM_API void SwapHeadBytes(void* head, uint32_t headerOnly, uint32_t size);

/* A tag, or the start of one. Its type signature tells the direction; of an unknown type only that is
 * converted. `countsCharacters` is as in ProfileRecord. The format version makes no difference. */
ZOEPCM_API void SwapTaggedData(EngineContext* context, void* tag, uint32_t size, uint32_t countsCharacters,
                               uint32_t formatVersion);

/* The rest of a tag whose signature has been converted. SwapDescTextDataICC32 assumes the standard layout. */
ZOEPCM_API void SwapProfileDescriptionTag(void* tag, uint32_t size, uint32_t countsCharacters,
                                          int32_t inward);
ZOEPCM_API void SwapDescTextDataICC32(void* tag, uint32_t size, uint32_t countsCharacters, int32_t inward);
ZOEPCM_API void SwapProfileSequence(EngineContext* context, void* tag, uint32_t size, int32_t inward);
ZOEPCM_API void SwapPrivateTagTable(void* tag, uint32_t size);

/* Parts of tags. Where there is an `end`, it bounds the conversion as well. */
ZOEPCM_API void SwapCurveType(EngineContext* context, void* curves, uint8_t count, int32_t inward,
                              uint32_t size);
ZOEPCM_API void SwapSequence(void* operations, uint32_t count, uint32_t size, int32_t inward,
                             const void* end);
ZOEPCM_API void SwapOperParms(void* parameters, uint32_t operationType, uint32_t size, const void* end);
ZOEPCM_API void SwapPITable(void* table, uint32_t size);
ZOEPCM_API void SwapNamedColorValue(void* colors, uint16_t count, uint16_t connectionChannels,
                                    uint16_t deviceChannels);

/* Every whole 32-bit or 16-bit unit from `first` up to base + size. */
ZOEPCM_API void SwapToEnd32(const void* base, uint32_t size, void* first);
ZOEPCM_API void SwapToEnd16(const void* base, uint32_t size, void* first);

/* Single numbers at any alignment: big-endian, little-endian, and in host order. */
ZOEPCM_API uint32_t NewBytesToLong(const void* bytes);
ZOEPCM_API uint16_t NewBytesToShort(const void* bytes);
ZOEPCM_API uint32_t BytesToLong(const void* bytes);
ZOEPCM_API void LongToBytes(void* bytes, uint32_t value);
ZOEPCM_API uint32_t Get32bitsValue(const void* bytes);
ZOEPCM_API uint16_t Get16bitsValue(const void* bytes);

ZOEPCM_END_DECLS

#endif
