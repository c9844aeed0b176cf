/* Small tags, built in host byte order for MOX_SetProfileTag. */
#ifndef ZOEPCM_LOWLEVEL_TAG_BUILDERS_H
#define ZOEPCM_LOWLEVEL_TAG_BUILDERS_H

#include <zoepcm/context.h>

ZOEPCM_BEGIN_DECLS

/* A text description that holds an ASCII text in all three forms; a null text counts as empty. A null tag
 * asks for the size. MOX_ERR_PARAMETER for a null or too small size. */
ZOEPCM_API EngineError createProfileDescriptionTag(const char* text, void* tag, uint32_t* size);

/* An XYZ tag of `count` triples, and a curve tag of `count` entries. The caller frees the tag through the
 * context; null when memory runs out. */
ZOEPCM_API uint8_t* MakeAnXYZ(EngineContext* context, const float* values, uint32_t count, uint32_t* size);
ZOEPCM_API uint8_t* MakeACurve(EngineContext* context, const uint16_t* entries, uint32_t count,
                               uint32_t* size);

ZOEPCM_END_DECLS

#endif
