/* The operators that interpolate in grids of 16-bit nodes, at input codes of 1 to 16 bits in 16-bit slots.
 *
 * Grids, ownership and errors are those of <zoepcm/lowlevel/interpolation.h>. The cells on an axis are a
 * power of two in number, and no more than the input codes. A slot above the largest code counts as that
 * code. Node values are weighted as they are, whatever their precision, and results are rounded down. The top
 * code lands on the last node, except in simplex interpolation with cells of one or two codes. */
#ifndef ZOEPCM_LOWLEVEL_INTERPOLATION_HQ_H
#define ZOEPCM_LOWLEVEL_INTERPOLATION_HQ_H

#include <zoepcm/lowlevel/interpolation.h>

ZOEPCM_BEGIN_DECLS

/* ---- The same number of points on every axis ---- */

typedef struct IntrpHQParams {
    uint16_t inputs;      /* the number in the Init's name */
    uint16_t inPrecision; /* bits of an input code */
    uint16_t outputs;
    uint16_t outPrecision; /* not read */
    uint16_t gridPoints;
    uint16_t* grid;
    uint16_t* centre; /* only the pyramid operator reads it and takes it over */
} IntrpHQParams;

typedef EngineError IntrpHQInit(EngineContext* context, const IntrpHQParams* params, void** state);

/* Simplex interpolation from one, three and four inputs. With outputs other than 1 and 3 to 10 the Runs
 * answer MOX_ERR_PARAMETER. Without a state the Kills answer MOX_ERR_MISSING_ARGUMENT. */
ZOEPCM_API IntrpHQInit MOX_Init1DtoNDIntrpHQ;
ZOEPCM_API IntrpRun MOX_1DtoNDInterpHQ;
ZOEPCM_API IntrpKill MOX_Kill1DtoNDIntrpHQ;

ZOEPCM_API IntrpHQInit MOX_Init3DtoNDTetraIntrpHQ;
ZOEPCM_API IntrpRun MOX_3DtoNDTetraInterpHQ;
ZOEPCM_API IntrpKill MOX_Kill3DtoNDTetraIntrpHQ;

ZOEPCM_API IntrpHQInit MOX_Init4DtoNDTetraIntrpHQ;
ZOEPCM_API IntrpRun MOX_4DtoNDTetraInterpHQ;
ZOEPCM_API IntrpKill MOX_Kill4DtoNDTetraIntrpHQ;

/* Simplex interpolation from five to ten inputs to one to ten outputs. */
ZOEPCM_API IntrpHQInit MOX_Init5DtoNDTetraIntrpHQ;
ZOEPCM_API IntrpHQInit MOX_Init6DtoNDTetraIntrpHQ;
ZOEPCM_API IntrpHQInit MOX_Init7DtoNDTetraIntrpHQ;
ZOEPCM_API IntrpHQInit MOX_Init8DtoNDTetraIntrpHQ;
ZOEPCM_API IntrpHQInit MOX_Init9DtoNDTetraIntrpHQ;
ZOEPCM_API IntrpHQInit MOX_Init10DtoNDTetraIntrpHQ;

ZOEPCM_API IntrpRun MOX_5DtoNDTetraInterpHQ;
ZOEPCM_API IntrpRun MOX_6DtoNDTetraInterpHQ;
ZOEPCM_API IntrpRun MOX_7DtoNDTetraInterpHQ;
ZOEPCM_API IntrpRun MOX_8DtoNDTetraInterpHQ;
ZOEPCM_API IntrpRun MOX_9DtoNDTetraInterpHQ;
ZOEPCM_API IntrpRun MOX_10DtoNDTetraInterpHQ;

ZOEPCM_API IntrpKill MOX_Kill5DtoNDTetraIntrpHQ;
ZOEPCM_API IntrpKill MOX_Kill6DtoNDTetraIntrpHQ;
ZOEPCM_API IntrpKill MOX_Kill7DtoNDTetraIntrpHQ;
ZOEPCM_API IntrpKill MOX_Kill8DtoNDTetraIntrpHQ;
ZOEPCM_API IntrpKill MOX_Kill9DtoNDTetraIntrpHQ;
ZOEPCM_API IntrpKill MOX_Kill10DtoNDTetraIntrpHQ;

/* Pyramid interpolation from three inputs to one to ten outputs, on 9, 17 or 33 points; fewer give
 * MOX_ERR_GRID_TOO_COARSE. Without a state the Run and the Kill answer MOX_ERR_MISSING_ARGUMENT. */
ZOEPCM_API IntrpHQInit MOX_Init3DtoNDPyrIntrpHQ;
ZOEPCM_API IntrpRun MOX_3DtoNDPyrInterpHQ;
ZOEPCM_API IntrpKill MOX_Kill3DtoNDPyrIntrpHQ;

/* ---- Simplex interpolation with a number of points for each axis ---- */

typedef struct IntrpCrvHQParams {
    uint16_t inputs;                       /* the number in the Init's name */
    uint16_t inPrecision;                  /* bits of an input code */
    uint16_t outputs;                      /* 1 to 10, but not 2 from three or four inputs */
    uint16_t outPrecision;                 /* not read */
    uint16_t gridPoints[MOX_MAX_CHANNELS]; /* only the first `inputs` are read */
    uint16_t* grid;
} IntrpCrvHQParams;

typedef EngineError IntrpCrvHQInit(EngineContext* context, const IntrpCrvHQParams* params, void** state);

/* Without a state the Kills for three and four inputs answer MOX_ERR_MISSING_ARGUMENT. */
ZOEPCM_API IntrpCrvHQInit MOX_Init3DtoNDTetraIntrpCrvHQ;
ZOEPCM_API IntrpCrvHQInit MOX_Init4DtoNDTetraIntrpCrvHQ;
ZOEPCM_API IntrpCrvHQInit MOX_Init5DtoNDTetraIntrpCrvHQ;
ZOEPCM_API IntrpCrvHQInit MOX_Init6DtoNDTetraIntrpCrvHQ;
ZOEPCM_API IntrpCrvHQInit MOX_Init7DtoNDTetraIntrpCrvHQ;
ZOEPCM_API IntrpCrvHQInit MOX_Init8DtoNDTetraIntrpCrvHQ;
ZOEPCM_API IntrpCrvHQInit MOX_Init9DtoNDTetraIntrpCrvHQ;
ZOEPCM_API IntrpCrvHQInit MOX_Init10DtoNDTetraIntrpCrvHQ;

ZOEPCM_API IntrpRun MOX_3DtoNDTetraInterpCrvHQ;
ZOEPCM_API IntrpRun MOX_4DtoNDTetraInterpCrvHQ;
ZOEPCM_API IntrpRun MOX_5DtoNDTetraInterpCrvHQ;
ZOEPCM_API IntrpRun MOX_6DtoNDTetraInterpCrvHQ;
ZOEPCM_API IntrpRun MOX_7DtoNDTetraInterpCrvHQ;
ZOEPCM_API IntrpRun MOX_8DtoNDTetraInterpCrvHQ;
ZOEPCM_API IntrpRun MOX_9DtoNDTetraInterpCrvHQ;
ZOEPCM_API IntrpRun MOX_10DtoNDTetraInterpCrvHQ;

ZOEPCM_API IntrpKill MOX_Kill3DtoNDTetraIntrpCrvHQ;
ZOEPCM_API IntrpKill MOX_Kill4DtoNDTetraIntrpCrvHQ;
ZOEPCM_API IntrpKill MOX_Kill5DtoNDTetraIntrpCrvHQ;
ZOEPCM_API IntrpKill MOX_Kill6DtoNDTetraIntrpCrvHQ;
ZOEPCM_API IntrpKill MOX_Kill7DtoNDTetraIntrpCrvHQ;
ZOEPCM_API IntrpKill MOX_Kill8DtoNDTetraIntrpCrvHQ;
ZOEPCM_API IntrpKill MOX_Kill9DtoNDTetraIntrpCrvHQ;
ZOEPCM_API IntrpKill MOX_Kill10DtoNDTetraIntrpCrvHQ;

ZOEPCM_END_DECLS

#endif
