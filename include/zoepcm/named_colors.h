/* The colours of a named-colour profile, by name or by index. Indexes count from 1.
 *
 * A call on several colours stops at the first that fails and keeps the results before it.
 * Errors: MOX_ERR_INVALID_PROFILE for another class of profile, MOX_ERR_TAG_NOT_FOUND, MOX_ERR_TAG_TRUNCATED,
 * MOX_ERR_COLOR_NAME, MOX_ERR_COLOR_INDEX, and those of every call on an open profile (see profile.h). */
#ifndef ZOEPCM_NAMED_COLORS_H
#define ZOEPCM_NAMED_COLORS_H

#include <zoepcm/profile.h>

ZOEPCM_BEGIN_DECLS

/* All the bytes of a name are compared, so it must be padded as in the profile: normally with zeros. */
#define MOX_COLOR_NAME_SIZE 32
typedef char ColorName[MOX_COLOR_NAME_SIZE];

typedef struct NamedProfileInfo {
    uint32_t vendorFlags;
    uint32_t colorCount;
    uint32_t deviceChannels;
    ColorName prefix;
    ColorName suffix;
} NamedProfileInfo;

/* Copies what the profile says about all its colours. */
ZOEPCM_API EngineError MOX_GetNamedProfileInfo(EngineContext* context, ProfileRecord* profile,
                                               NamedProfileInfo* info);
ZOEPCM_API EngineError MOXGetNamedProfileInfo(ProfileRecord* profile, NamedProfileInfo* info);

/* The index of the first colour with each name. Names go without their prefix and suffix. */
ZOEPCM_API EngineError MOX_ConvertColorNameToIndex(EngineContext* context, ProfileRecord* profile,
                                                   const ColorName* names, uint32_t* indexes, uint32_t count);
ZOEPCM_API EngineError MOXConvertColorNameToIndex(ProfileRecord* profile, const ColorName* names,
                                                  uint32_t* indexes, uint32_t count);

/* The name of each colour. */
ZOEPCM_API EngineError MOX_ConvertIndexToColorName(EngineContext* context, ProfileRecord* profile,
                                                   const uint32_t* indexes, ColorName* names, uint32_t count);
ZOEPCM_API EngineError MOXConvertIndexToColorName(ProfileRecord* profile, const uint32_t* indexes,
                                                  ColorName* names, uint32_t count);

/* Each colour's Lab or XYZ values and its RGB, CMY or CMYK values; unused slots are left alone. Any other
 * device space, or a profile without device values, gives MOX_ERR_CONFIGURATION after the first colour's
 * connection values have been written. */
ZOEPCM_API EngineError MOX_GetIndexNamedColorValue(EngineContext* context, ProfileRecord* profile,
                                                   const uint32_t* indexes, uint16_t (*connection)[4],
                                                   uint16_t (*device)[4], uint32_t count);
ZOEPCM_API EngineError MOXGetIndexNamedColorValue(ProfileRecord* profile, const uint32_t* indexes,
                                                  uint16_t (*connection)[4], uint16_t (*device)[4],
                                                  uint32_t count);

/* The same by name. */
ZOEPCM_API EngineError MOX_GetNamedColorValue(EngineContext* context, ProfileRecord* profile,
                                              const ColorName* names, uint16_t (*connection)[4],
                                              uint16_t (*device)[4], uint32_t count);
ZOEPCM_API EngineError MOXGetNamedColorValue(ProfileRecord* profile, const ColorName* names,
                                             uint16_t (*connection)[4], uint16_t (*device)[4],
                                             uint32_t count);

/* Both with ten slots to a colour, which also serves five to ten inks. */
ZOEPCM_API EngineError MOX_GetIndexNamedColorValueExt(EngineContext* context, ProfileRecord* profile,
                                                      const uint32_t* indexes,
                                                      uint16_t (*connection)[MOX_MAX_CHANNELS],
                                                      uint16_t (*device)[MOX_MAX_CHANNELS], uint32_t count);
ZOEPCM_API EngineError MOXGetIndexNamedColorValueExt(ProfileRecord* profile, const uint32_t* indexes,
                                                     uint16_t (*connection)[MOX_MAX_CHANNELS],
                                                     uint16_t (*device)[MOX_MAX_CHANNELS], uint32_t count);

ZOEPCM_API EngineError MOX_GetNamedColorValueExt(EngineContext* context, ProfileRecord* profile,
                                                 const ColorName* names,
                                                 uint16_t (*connection)[MOX_MAX_CHANNELS],
                                                 uint16_t (*device)[MOX_MAX_CHANNELS], uint32_t count);
ZOEPCM_API EngineError MOXGetNamedColorValueExt(ProfileRecord* profile, const ColorName* names,
                                                uint16_t (*connection)[MOX_MAX_CHANNELS],
                                                uint16_t (*device)[MOX_MAX_CHANNELS], uint32_t count);

ZOEPCM_END_DECLS

#endif
