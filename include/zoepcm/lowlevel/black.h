/* Operators that make the black channel of a CMYK pixel and take colour out from under it. They keep the
 * contract of <zoepcm/lowlevel/xform.h>. Only MOX_bgucrLut reads its state. */
#ifndef ZOEPCM_LOWLEVEL_BLACK_H
#define ZOEPCM_LOWLEVEL_BLACK_H

#include <zoepcm/lowlevel/xform.h>

ZOEPCM_BEGIN_DECLS

#define MOX_BGUCR_ENTRIES 256

typedef struct KGenParams {
    uint16_t inBits;
    uint16_t outBits;
} KGenParams;

/* Tables of MOX_BGUCR_ENTRIES bytes by black code, all taken over. Only MOX_bgucrLut needs them. */
typedef struct BgucrParams {
    uint8_t* cyanRemoval;
    uint8_t* magentaRemoval;
    uint8_t* yellowRemoval;
    uint8_t* blackGeneration;
} BgucrParams;

typedef struct BlackParams {
    uint16_t inBits;
    uint16_t outBits;
    uint16_t inChannels;
    uint16_t outChannels;
    ICSignature inSpace;
    ICSignature outSpace;
    uint32_t mode;
} BlackParams;

/* CMY to CMYK, with the smallest of the three as black. */
ZOEPCM_API EngineError MOX_InitKGen_minCMY(EngineContext* context, const KGenParams* params, void** state);
ZOEPCM_API EngineError MOX_kgenMinCMY(EngineContext* context, void* pixels, void* state, uint16_t count);
ZOEPCM_API EngineError MOX_KillKGen(EngineContext* context, void* state);

/* Under-colour removal. The three Runs lower C, M and Y by what the tables give for K (and replace K), by K
 * itself, or by the smallest of them. The first answers MOX_ERR_MISSING_ARGUMENT if a table is missing. */
ZOEPCM_API EngineError MOX_InitBgucr(EngineContext* context, const BgucrParams* params, void** state);
ZOEPCM_API EngineError MOX_bgucrLut(EngineContext* context, void* pixels, void* state, uint16_t count);
ZOEPCM_API EngineError MOX_bgucrKRemoval(EngineContext* context, void* pixels, void* state, uint16_t count);
ZOEPCM_API EngineError MOX_bgucrMin(EngineContext* context, void* pixels, void* state, uint16_t count);
ZOEPCM_API EngineError MOX_KillBgucr(EngineContext* context, void* state);

/* Lab to CMYK: the L code becomes K, without colour. */
ZOEPCM_API EngineError MOX_InitBlack(EngineContext* context, const BlackParams* params, void** state);
ZOEPCM_API EngineError MOX_lab2black(EngineContext* context, void* pixels, void* state, uint16_t count);
ZOEPCM_API EngineError MOX_KillBlack(EngineContext* context, void* state);

ZOEPCM_END_DECLS

#endif
