/* PostScript Level 2 text for an open profile, so that a printer can do the colour conversion itself.
 *
 * Each call returns the profile's own PostScript tag as it is stored, and generates the text when there is
 * none. A null `buffer` asks for the length in *size. Otherwise at most *size bytes are copied and *size
 * receives their number: a short buffer cuts the text without an error. No terminator is added, and lines end
 * with a carriage return.
 *
 * Tone curves and matrices become procedures. Lookup tables, and matrix profiles whose white is far from D50
 * (sRGB is one), become tables of 8-bit values, with 17 points an axis or 9 for four inks. Either way the
 * colours are those of a matching transform, on average to within two codes.
 *
 * `binary` may be null. MOX_PS_BINARY on entry allows tables as binary strings, at half the length; on return
 * it says whether the text may hold any. The length depends on it, so ask for both with the same value.
 *
 * Errors: MOX_ERR_MISSING_ARGUMENT without a profile, MOX_ERR_PARAMETER without `size`, MOX_ERR_ACCESS_MODE,
 * MOX_ERR_UNKNOWN_CLASS, MOX_ERR_INVALID_PROFILE, and those of reading tags and of making a transform. */
#ifndef ZOEPCM_POSTSCRIPT_H
#define ZOEPCM_POSTSCRIPT_H

#include <zoepcm/transform.h>

ZOEPCM_BEGIN_DECLS

#define MOX_PS_TEXT 0u
#define MOX_PS_BINARY 1u

/* The stored texts. The dictionaries of the other intents follow 'psd0' as 'psd1' to 'psd3'. */
#define IC_TAG_PS2_COLOR_SPACE IC_SIGNATURE('p', 's', '2', 's')
#define IC_TAG_PS2_RENDERING0 IC_SIGNATURE('p', 's', 'd', '0')
#define IC_TAG_PS2_INTENT IC_SIGNATURE('p', 's', '2', 'i')

/* Code that leaves a colour-space array on the stack, for `setcolorspace`: from the device to XYZ, with the
 * intent that the profile's header names. Takes input, display and output profiles of up to four channels.
 * Others give MOX_ERR_CONFIGURATION, and so does a gray profile that has Lab but no table. */
ZOEPCM_API EngineError MOX_GetPS2ColorSpace(EngineContext* context, ProfileRecord* profile, uint8_t* buffer,
                                            uint32_t* size, uint32_t* binary);
ZOEPCM_API EngineError MOXGetPS2ColorSpace(ProfileRecord* profile, uint8_t* buffer, uint32_t* size,
                                           uint32_t* binary);

/* Code that leaves a rendering dictionary on the stack, for `setcolorrendering`: from XYZ to the device.
 * Takes the same profiles, and one of the MOX_INTENT_ values (else MOX_ERR_PARAMETER). */
ZOEPCM_API EngineError MOX_GetPS2ColorRendering(EngineContext* context, ProfileRecord* profile,
                                                uint32_t intent, uint8_t* buffer, uint32_t* size,
                                                uint32_t* binary);
ZOEPCM_API EngineError MOXGetPS2ColorRendering(ProfileRecord* profile, uint32_t intent, uint8_t* buffer,
                                               uint32_t* size, uint32_t* binary);

/* The name of the profile's own intent, such as "/Perceptual ". Takes profiles of every class. */
ZOEPCM_API EngineError MOX_GetPS2ColorRenderingIntent(EngineContext* context, ProfileRecord* profile,
                                                      uint8_t* buffer, uint32_t* size, uint32_t* binary);
ZOEPCM_API EngineError MOXGetPS2ColorRenderingIntent(ProfileRecord* profile, uint8_t* buffer, uint32_t* size,
                                                     uint32_t* binary);

ZOEPCM_END_DECLS

#endif
