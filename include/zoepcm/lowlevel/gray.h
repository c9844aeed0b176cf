/* Operators between one gray channel and XYZ or Lab. They keep the contract of <zoepcm/lowlevel/xform.h>. */
#ifndef ZOEPCM_LOWLEVEL_GRAY_H
#define ZOEPCM_LOWLEVEL_GRAY_H

#include <zoepcm/lowlevel/xform.h>

ZOEPCM_BEGIN_DECLS

/* Values of `mode`, by which a factory chooses the Run. */
#define MOX_GRAY_TO_XYZ 0u
#define MOX_GRAY_TO_LAB 1u
#define MOX_XYZ_TO_GRAY 2u
#define MOX_LAB_TO_GRAY 3u

typedef struct GrayParams {
    uint16_t inBits;
    uint16_t outBits;
    uint16_t inChannels;
    uint16_t outChannels;
    ICSignature inSpace;
    ICSignature outSpace;
    float white[3]; /* X, Y, Z with Y at 100 */
    uint32_t mode;
} GrayParams;

/* Gray is in slot 3, XYZ and Lab in slots 1 to 3. Towards XYZ, gray scales the white; towards Lab, it becomes
 * L with a neutral a and b. The other way it is taken from Y or L, and slots 1 and 2 are cleared. Errors:
 * MOX_ERR_CONFIGURATION from the Init for more than 16 bits; MOX_ERR_MISSING_ARGUMENT from a Run without a
 * state, except MOX_lab2gray, which reads none. */
ZOEPCM_API EngineError MOX_InitGray(EngineContext* context, const GrayParams* params, void** state);
ZOEPCM_API EngineError MOX_gray2xyz(EngineContext* context, void* pixels, void* state, uint16_t count);
ZOEPCM_API EngineError MOX_gray2lab(EngineContext* context, void* pixels, void* state, uint16_t count);
ZOEPCM_API EngineError MOX_xyz2gray(EngineContext* context, void* pixels, void* state, uint16_t count);
ZOEPCM_API EngineError MOX_lab2gray(EngineContext* context, void* pixels, void* state, uint16_t count);
ZOEPCM_API EngineError MOX_KillGray(EngineContext* context, void* state);

ZOEPCM_END_DECLS

#endif
