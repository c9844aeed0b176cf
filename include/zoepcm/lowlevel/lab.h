/* Operators between CIE 1976 L*a*b* and XYZ, or white-relative XYZ ("XnYnZn"), in slots 1 to 3. They keep the
 * contract of <zoepcm/lowlevel/xform.h>.
 *
 * XYZ codes have 11 bits, with the white's Y at 1023.5. A white-relative value t is written as 1023.5 t but
 * read from 2047 t: the matrix between two such steps doubles. Lab codes have 8 bits, with a* = 0 at 128, or
 * in the HQ forms 11 bits, with a* = 0 at 1024.
 *
 * An Init answers MOX_ERR_CONFIGURATION for a white that it needs and that is not positive, an HQ Init also
 * for precisions other than 11. A Run answers MOX_ERR_MISSING_ARGUMENT without a state. */
#ifndef ZOEPCM_LOWLEVEL_LAB_H
#define ZOEPCM_LOWLEVEL_LAB_H

#include <zoepcm/lowlevel/xform.h>

ZOEPCM_BEGIN_DECLS

typedef struct LabHQParams {
    float white[3]; /* X, Y, Z with Y at 100 */
    uint16_t inBits;
    uint16_t outBits;
} LabHQParams;

typedef struct XnYnZnParams {
    uint16_t inBits;
    uint16_t outBits;
    float white[3]; /* not read */
} XnYnZnParams;

/* XYZ to 8-bit Lab and back. These Inits read only the white. */
ZOEPCM_API EngineError MOX_InitXYZ2Lab(EngineContext* context, const LabHQParams* params, void** state);
ZOEPCM_API EngineError MOX_XYZ2Lab(EngineContext* context, void* pixels, void* state, uint16_t count);
ZOEPCM_API EngineError MOX_KillXYZ2Lab(EngineContext* context, void* state);

ZOEPCM_API EngineError MOX_InitLab2XYZ(EngineContext* context, const LabHQParams* params, void** state);
ZOEPCM_API EngineError MOX_Lab2XYZ(EngineContext* context, void* pixels, void* state, uint16_t count);
ZOEPCM_API EngineError MOX_KillLab2XYZ(EngineContext* context, void* state);

/* White-relative XYZ to 8-bit Lab and back. The way back truncates, so its white is 1023. */
ZOEPCM_API EngineError MOX_InitXnYnZn2Lab(EngineContext* context, const XnYnZnParams* params, void** state);
ZOEPCM_API EngineError MOX_XnYnZn2Lab(EngineContext* context, void* pixels, void* state, uint16_t count);
ZOEPCM_API EngineError MOX_KillXnYnZn2Lab(EngineContext* context, void* state);

ZOEPCM_API EngineError MOX_InitLab2XnYnZn(EngineContext* context, const XnYnZnParams* params, void** state);
ZOEPCM_API EngineError MOX_Lab2XnYnZn(EngineContext* context, void* pixels, void* state, uint16_t count);
ZOEPCM_API EngineError MOX_KillLab2XnYnZn(EngineContext* context, void* state);

/* XYZ to 11-bit Lab and back. */
ZOEPCM_API EngineError MOX_InitXYZ2LabHQ(EngineContext* context, const LabHQParams* params, void** state);
ZOEPCM_API EngineError MOX_XYZ2LabHQ(EngineContext* context, void* pixels, void* state, uint16_t count);
ZOEPCM_API EngineError MOX_KillXYZ2LabHQ(EngineContext* context, void* state);

ZOEPCM_API EngineError MOX_InitLab2XYZHQ(EngineContext* context, const LabHQParams* params, void** state);
ZOEPCM_API EngineError MOX_Lab2XYZHQ(EngineContext* context, void* pixels, void* state, uint16_t count);
ZOEPCM_API EngineError MOX_KillLab2XYZHQ(EngineContext* context, void* state);

/* White-relative XYZ to 11-bit Lab and back. The way back rounds, so its white is 1024. */
ZOEPCM_API EngineError MOX_InitXnYnZn2LabHQ(EngineContext* context, const XnYnZnParams* params, void** state);
ZOEPCM_API EngineError MOX_XnYnZn2LabHQ(EngineContext* context, void* pixels, void* state, uint16_t count);
ZOEPCM_API EngineError MOX_KillXnYnZn2LabHQ(EngineContext* context, void* state);

ZOEPCM_API EngineError MOX_InitLab2XnYnZnHQ(EngineContext* context, const XnYnZnParams* params, void** state);
ZOEPCM_API EngineError MOX_Lab2XnYnZnHQ(EngineContext* context, void* pixels, void* state, uint16_t count);
ZOEPCM_API EngineError MOX_KillLab2XnYnZnHQ(EngineContext* context, void* state);

/* One table of 2048 entries as the Inits towards Lab build it: scale x f(t) + offset, rounded, with f the CIE
 * function, which is linear up to the code `threshold`. The first two take XYZ codes and one component of the
 * white, the others white-relative codes. */
ZOEPCM_API void computXYZTbl(uint16_t* table, float white, float scale, float offset, int32_t threshold);
ZOEPCM_API void computXYZHQTbl(int32_t* table, float white, float scale, float offset, int32_t threshold);
ZOEPCM_API void computC2LXYZTbl(uint16_t* table, float scale, float offset, int32_t threshold);
ZOEPCM_API void computC2LXYZHQTbl(int32_t* table, float scale, float offset, int32_t threshold);

ZOEPCM_END_DECLS

#endif
