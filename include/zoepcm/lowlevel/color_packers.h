/* The packers that move colour lists into the buffer that operators work on, and out again.
 *
 * The plain forms keep a value's high byte in a 16-bit slot, but 11 bits for XYZ; the HQ forms always keep
 * 11 bits; the Comp forms keep the high byte in a slot of one byte. */
#ifndef ZOEPCM_LOWLEVEL_COLOR_PACKERS_H
#define ZOEPCM_LOWLEVEL_COLOR_PACKERS_H

#include <zoepcm/match.h>

ZOEPCM_BEGIN_DECLS

/* Four-slot pixels. A space other than gray and CMYK counts as three channels. */
ZOEPCM_API EngineError cpColor2internal(const Color* colors, void* pixels, uint32_t count, ICSignature space);
ZOEPCM_API EngineError cpColor2internalHQ(const Color* colors, void* pixels, uint32_t count,
                                          ICSignature space);
ZOEPCM_API EngineError cpCompColor2internal(const Color* colors, void* pixels, uint32_t count,
                                            ICSignature space);
ZOEPCM_API EngineError cpinternal2Color(const void* pixels, Color* colors, uint32_t count, ICSignature space);
ZOEPCM_API EngineError cpinternal2ColorHQ(const void* pixels, Color* colors, uint32_t count,
                                          ICSignature space);
ZOEPCM_API EngineError cpCompinternal2Color(const void* pixels, Color* colors, uint32_t count,
                                            ICSignature space);

ZOEPCM_API EngineError cpExColor2internal(const ExColor* colors, void* pixels, uint32_t count,
                                          ICSignature space);
ZOEPCM_API EngineError cpExColor2internalHQ(const ExColor* colors, void* pixels, uint32_t count,
                                            ICSignature space);
ZOEPCM_API EngineError cpCompExColor2internal(const ExColor* colors, void* pixels, uint32_t count,
                                              ICSignature space);
ZOEPCM_API EngineError cpinternal2ExColor(const void* pixels, ExColor* colors, uint32_t count,
                                          ICSignature space);
ZOEPCM_API EngineError cpinternal2ExColorHQ(const void* pixels, ExColor* colors, uint32_t count,
                                            ICSignature space);
ZOEPCM_API EngineError cpCompinternal2ExColor(const void* pixels, ExColor* colors, uint32_t count,
                                              ICSignature space);

/* Ten-slot pixels, for five to ten inks. Gray, RGB, XYZ and CMYK take the slots that they have in a four-slot
 * pixel; any other space gives MOX_ERR_CONFIGURATION. */
ZOEPCM_API EngineError cpColor2internal_ex(const ExColor* colors, void* pixels, uint32_t count,
                                           ICSignature space);
ZOEPCM_API EngineError cpColor2internalHQ_ex(const ExColor* colors, void* pixels, uint32_t count,
                                             ICSignature space);
ZOEPCM_API EngineError cpCompColor2internal_ex(const ExColor* colors, void* pixels, uint32_t count,
                                               ICSignature space);
ZOEPCM_API EngineError cpinternal2Color_ex(const void* pixels, ExColor* colors, uint32_t count,
                                           ICSignature space);
ZOEPCM_API EngineError cpinternal2ColorHQ_ex(const void* pixels, ExColor* colors, uint32_t count,
                                             ICSignature space);
ZOEPCM_API EngineError cpCompinternal2Color_ex(const void* pixels, ExColor* colors, uint32_t count,
                                               ICSignature space);

/* One gamut byte from the last slot of each four-slot pixel, or ten-slot pixel in the _ex forms. */
ZOEPCM_API EngineError cpinternal2Gamut(const void* pixels, uint8_t* results, uint32_t count);
ZOEPCM_API EngineError cpinternal2GamutHQ(const void* pixels, uint8_t* results, uint32_t count);
ZOEPCM_API EngineError cpCompinternal2Gamut(const void* pixels, uint8_t* results, uint32_t count);
ZOEPCM_API EngineError cpinternal2Gamut_ex(const void* pixels, uint8_t* results, uint32_t count);
ZOEPCM_API EngineError cpinternal2GamutHQ_ex(const void* pixels, uint8_t* results, uint32_t count);
ZOEPCM_API EngineError cpCompinternal2Gamut_ex(const void* pixels, uint8_t* results, uint32_t count);

ZOEPCM_END_DECLS

#endif
