/* The operators that interpolate in grids of 8-bit nodes. They keep the contract of
 * <zoepcm/lowlevel/xform.h>: a grid comes from the context's allocator, an Init that succeeds takes it over,
 * and the Kill frees it. States are opaque. Runs only read them, so threads may share one.
 *
 * A grid holds `outputs` values for each node; the first input varies slowest. An axis has 2, 3, 5, 9, 17,
 * 33, 65, 129 or 257 points. A Run whose name ends in Comp takes compact pixels; the others take 16-bit slots
 * and read their low bytes. Slots in front of the outputs are cleared whenever a pixel is or becomes wide;
 * otherwise some Runs clear them and some do not.
 *
 * Unless said otherwise:
 * - Results are rounded down, and code 255 lands exactly on the last node.
 * - An Init answers MOX_ERR_CONFIGURATION for inputs, bits, outputs or points that it does not take and for a
 *   grid beyond 4 GB, or MOX_ERR_NO_MEMORY.
 * - Run and Kill answer MOX_ERR_NO_XFORM without a state, and a Run MOX_ERR_MISSING_ARGUMENT if the Init was
 *   given no grid. */
#ifndef ZOEPCM_LOWLEVEL_INTERPOLATION_H
#define ZOEPCM_LOWLEVEL_INTERPOLATION_H

#include <zoepcm/lowlevel/xform.h>

ZOEPCM_BEGIN_DECLS

/* The many entry points below are declared through the types of their functions. */
typedef EngineError IntrpRun(EngineContext* context, void* pixels, void* state, uint16_t count);
typedef EngineError IntrpKill(EngineContext* context, void* state);

/* ---- Simplex interpolation with the same number of points on every axis ---- */

typedef struct IntrpParams {
    uint16_t inputs; /* the number in the Init's name */
    uint16_t inBits; /* 8 */
    uint16_t outputs;
    uint16_t layoutHint; /* not read */
    uint16_t outBits;    /* not read */
    uint16_t gridPoints;
    uint8_t* grid;
} IntrpParams;

typedef EngineError IntrpInit(EngineContext* context, const IntrpParams* params, void** state);

/* One, three and four inputs. With outputs other than 1 and 3 to 10 the Runs leave the pixels as they are. */
ZOEPCM_API IntrpInit MOX_Init1DtoNDIntrp;
ZOEPCM_API IntrpInit MOX_Init1DtoNDIntrpComp;
ZOEPCM_API IntrpRun MOX_1DtoNDInterp;
ZOEPCM_API IntrpRun MOX_1DtoNDInterpComp;
ZOEPCM_API IntrpKill MOX_Kill1DtoNDIntrp;

ZOEPCM_API IntrpInit MOX_Init3DtoNDTetraIntrp;
ZOEPCM_API IntrpRun MOX_3DtoNDTetraInterp;
ZOEPCM_API IntrpRun MOX_3DtoNDTetraInterpComp;
ZOEPCM_API IntrpKill MOX_Kill3DtoNDTetraIntrp;

ZOEPCM_API IntrpInit MOX_Init4DtoNDTetraIntrp;
ZOEPCM_API IntrpInit MOX_Init4DtoNDTetraIntrpComp;
ZOEPCM_API IntrpRun MOX_4DtoNDTetraInterp;
ZOEPCM_API IntrpRun MOX_4DtoNDTetraInterpComp;
ZOEPCM_API IntrpKill MOX_Kill4DtoNDTetraIntrp;

/* Five to ten inputs, and one to ten outputs. */
ZOEPCM_API IntrpInit MOX_Init5DtoNDTetraIntrp, MOX_Init5DtoNDTetraIntrpComp;
ZOEPCM_API IntrpInit MOX_Init6DtoNDTetraIntrp, MOX_Init6DtoNDTetraIntrpComp;
ZOEPCM_API IntrpInit MOX_Init7DtoNDTetraIntrp, MOX_Init7DtoNDTetraIntrpComp;
ZOEPCM_API IntrpInit MOX_Init8DtoNDTetraIntrp, MOX_Init8DtoNDTetraIntrpComp;
ZOEPCM_API IntrpInit MOX_Init9DtoNDTetraIntrp, MOX_Init9DtoNDTetraIntrpComp;
ZOEPCM_API IntrpInit MOX_Init10DtoNDTetraIntrp, MOX_Init10DtoNDTetraIntrpComp;

ZOEPCM_API IntrpRun MOX_5DtoNDTetraInterp, MOX_5DtoNDTetraInterpComp;
ZOEPCM_API IntrpRun MOX_6DtoNDTetraInterp, MOX_6DtoNDTetraInterpComp;
ZOEPCM_API IntrpRun MOX_7DtoNDTetraInterp, MOX_7DtoNDTetraInterpComp;
ZOEPCM_API IntrpRun MOX_8DtoNDTetraInterp, MOX_8DtoNDTetraInterpComp;
ZOEPCM_API IntrpRun MOX_9DtoNDTetraInterp, MOX_9DtoNDTetraInterpComp;
ZOEPCM_API IntrpRun MOX_10DtoNDTetraInterp, MOX_10DtoNDTetraInterpComp;

ZOEPCM_API IntrpKill MOX_Kill5DtoNDTetraIntrp, MOX_Kill5DtoNDTetraIntrpComp;
ZOEPCM_API IntrpKill MOX_Kill6DtoNDTetraIntrp, MOX_Kill6DtoNDTetraIntrpComp;
ZOEPCM_API IntrpKill MOX_Kill7DtoNDTetraIntrp, MOX_Kill7DtoNDTetraIntrpComp;
ZOEPCM_API IntrpKill MOX_Kill8DtoNDTetraIntrp, MOX_Kill8DtoNDTetraIntrpComp;
ZOEPCM_API IntrpKill MOX_Kill9DtoNDTetraIntrp, MOX_Kill9DtoNDTetraIntrpComp;
ZOEPCM_API IntrpKill MOX_Kill10DtoNDTetraIntrp, MOX_Kill10DtoNDTetraIntrpComp;

/* Entry points of a three-input variant that the engine does not have. The Runs convert nothing and answer
 * MOX_ERR_NOT_SUPPORTED. A state from this Init is freed by MOX_Kill3DtoNDTetraIntrp; the Asm Runs and the
 * working ones answer MOX_ERR_MISSING_ARGUMENT to it. */
ZOEPCM_API IntrpInit MOX_Init3DtoNDTetraIntrpMMX;
ZOEPCM_API IntrpRun MOX_3DtoNDTetraInterpMMX, MOX_3DtoNDTetraInterpCompMMX;
ZOEPCM_API IntrpRun MOX_3DtoNDTetraInterpAsm, MOX_3DtoNDTetraInterpCompAsm;

/* ---- Simplex interpolation with a number of points for each axis ---- */

typedef struct IntrpCrvParams {
    uint16_t inputs;                       /* the number in the Init's name */
    uint16_t inBits;                       /* 8 */
    uint16_t outputs;                      /* 1 to 10, but not 2 from three or four inputs */
    uint16_t outBits;                      /* not read */
    uint16_t gridPoints[MOX_MAX_CHANNELS]; /* only the first `inputs` are read */
    uint8_t* grid;
} IntrpCrvParams;

typedef EngineError IntrpCrvInit(EngineContext* context, const IntrpCrvParams* params, void** state);

ZOEPCM_API IntrpCrvInit MOX_Init3DtoNDTetraIntrpCrv;
ZOEPCM_API IntrpCrvInit MOX_Init4DtoNDTetraIntrpCrv;
ZOEPCM_API IntrpCrvInit MOX_Init5DtoNDTetraIntrpCrv;
ZOEPCM_API IntrpCrvInit MOX_Init6DtoNDTetraIntrpCrv;
ZOEPCM_API IntrpCrvInit MOX_Init7DtoNDTetraIntrpCrv;
ZOEPCM_API IntrpCrvInit MOX_Init8DtoNDTetraIntrpCrv;
ZOEPCM_API IntrpCrvInit MOX_Init9DtoNDTetraIntrpCrv;
ZOEPCM_API IntrpCrvInit MOX_Init10DtoNDTetraIntrpCrv;

ZOEPCM_API IntrpRun MOX_3DtoNDTetraInterpCrv;
ZOEPCM_API IntrpRun MOX_4DtoNDTetraInterpCrv;
ZOEPCM_API IntrpRun MOX_5DtoNDTetraInterpCrv;
ZOEPCM_API IntrpRun MOX_6DtoNDTetraInterpCrv;
ZOEPCM_API IntrpRun MOX_7DtoNDTetraInterpCrv;
ZOEPCM_API IntrpRun MOX_8DtoNDTetraInterpCrv;
ZOEPCM_API IntrpRun MOX_9DtoNDTetraInterpCrv;
ZOEPCM_API IntrpRun MOX_10DtoNDTetraInterpCrv;

ZOEPCM_API IntrpKill MOX_Kill3DtoNDTetraIntrpCrv;
ZOEPCM_API IntrpKill MOX_Kill4DtoNDTetraIntrpCrv;
ZOEPCM_API IntrpKill MOX_Kill5DtoNDTetraIntrpCrv;
ZOEPCM_API IntrpKill MOX_Kill6DtoNDTetraIntrpCrv;
ZOEPCM_API IntrpKill MOX_Kill7DtoNDTetraIntrpCrv;
ZOEPCM_API IntrpKill MOX_Kill8DtoNDTetraIntrpCrv;
ZOEPCM_API IntrpKill MOX_Kill9DtoNDTetraIntrpCrv;
ZOEPCM_API IntrpKill MOX_Kill10DtoNDTetraIntrpCrv;

/* ---- Pyramid interpolation: three inputs, and a second table of values at the centres of the cells ---- */

typedef struct PyrIntrpParams {
    uint32_t inputs;         /* 3 */
    uint32_t inBits;         /* 8 */
    uint32_t outputs;        /* 1 to 10 */
    uint32_t outBits;        /* not read */
    uint32_t gridBits;       /* log2 of the cells on an axis: 3, 4 or 5 */
    uint32_t centreGridBits; /* not read */
    uint8_t* grid;
    uint8_t* centre; /* laid out like a grid of one point fewer on every axis */
} PyrIntrpParams;

typedef EngineError PyrIntrpInit(EngineContext* context, const PyrIntrpParams* params, void** state);

/* The Inits answer MOX_ERR_GRID_TOO_COARSE below 9 points. Without a state the Runs answer
 * MOX_ERR_MISSING_ARGUMENT and the Kills MOX_OK. */
ZOEPCM_API PyrIntrpInit MOX_Init3DtoNDPyrIntrp, MOX_Init3DtoNDPyrIntrpComp;
ZOEPCM_API IntrpRun MOX_3DtoNDPyrInterp, MOX_3DtoNDPyrInterpComp;
ZOEPCM_API IntrpKill MOX_Kill3DtoNDPyrIntrp, MOX_Kill3DtoNDPyrIntrpComp;

/* ---- Draft: compact pixels of three channels, each interpolated along its own axis alone ---- */

#define MOX_DRAFT_GRID_POINTS 33

typedef struct DraftRGB2CMYParams {
    uint8_t* grid;       /* three values for each node */
    uint16_t gridPoints; /* MOX_DRAFT_GRID_POINTS */
    uint16_t sameSpace;  /* 1 if both ends are in one colour space, else 0xFFFF; not read */
} DraftRGB2CMYParams;

/* Results are rounded to nearest, and the last node is never quite reached. */
ZOEPCM_API EngineError MOX_InitDraftRGB2CMY(EngineContext* context, const DraftRGB2CMYParams* params,
                                            void** state);
ZOEPCM_API IntrpRun MOX_DraftRGB2CMY;
ZOEPCM_API IntrpKill MOX_KillDraftRGB2CMY;

/* ---- Trilinear interpolation: three inputs in 16-bit slots. No transform uses it. ---- */

typedef struct TriIntrpParams {
    uint8_t* grid;
    uint32_t gridPoints;
    uint32_t outputs; /* 1 to 4 */
} TriIntrpParams;

/* Results are rounded to nearest. */
ZOEPCM_API EngineError MOX_Init3DtoNDTriIntrp(EngineContext* context, const TriIntrpParams* params,
                                              void** state);
ZOEPCM_API IntrpRun MOX_3DtoNDTriInterp;
ZOEPCM_API IntrpKill MOX_Kill3DtoNDTriIntrp;

ZOEPCM_END_DECLS

#endif
