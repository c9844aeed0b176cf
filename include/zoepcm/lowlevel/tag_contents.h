/* The steps of the text and named-colour calls. They work on a tag's bytes in host order, and take their
 * other arguments and give their errors as those calls do. */
#ifndef ZOEPCM_LOWLEVEL_TAG_CONTENTS_H
#define ZOEPCM_LOWLEVEL_TAG_CONTENTS_H

#include <zoepcm/named_colors.h>

ZOEPCM_BEGIN_DECLS

/* Where one MOX_TEXT_ form lies in a text description, its length, and a copy of it. `code` may be null,
 * `countsCharacters` is as in ProfileRecord, and the tag's name makes no difference. */
ZOEPCM_API EngineError getOffsetAndLen(ICSignature name, uint32_t kind, uint32_t* length, uint32_t* code,
                                       uint32_t* offset, uint32_t countsCharacters, const void* tag,
                                       uint32_t tagSize);
ZOEPCM_API EngineError GetTextLenFromTextType(ICSignature name, uint32_t kind, uint32_t* size, uint32_t* code,
                                              uint32_t countsCharacters, const void* tag, uint32_t tagSize);
ZOEPCM_API EngineError GetTextFromTextType(ICSignature name, uint32_t kind, uint32_t* size, uint32_t* code,
                                           void* buffer, uint32_t countsCharacters, const void* tag,
                                           uint32_t tagSize);

/* MOX_GetTagText for multi-localised text. */
ZOEPCM_API EngineError ConvertUniMultType(EngineContext* context, uint32_t kind, uint32_t* size,
                                          uint32_t* code, void* buffer, const void* tag, uint32_t tagSize);

/* The ASCII count of a text description of `tagSize` bytes. */
ZOEPCM_API EngineError getASCIIDescription(EngineContext* context, ProfileRecord* profile, ICSignature tag,
                                           uint32_t tagSize, uint32_t* count);

/* One colour of a named-colour tag. `device` takes four values, or ten in the _ex form. */
ZOEPCM_API EngineError getIndexOfColorName(const void* tag, uint32_t tagSize, const char* name,
                                           uint32_t* index);
ZOEPCM_API EngineError getColorNameOfIndex(const void* tag, uint32_t tagSize, uint32_t index, char* name);
ZOEPCM_API EngineError getColorValueOfIndex(const void* tag, uint32_t tagSize, const ProfileInfo* header,
                                            uint32_t index, uint16_t* connection, uint16_t* device);
ZOEPCM_API EngineError getColorValueOfIndex_ex(const void* tag, uint32_t tagSize, const ProfileInfo* header,
                                               uint32_t index, uint16_t* connection, uint16_t* device);

ZOEPCM_END_DECLS

#endif
