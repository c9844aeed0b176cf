/* 3x3 matrices of nine floats, row by row, and vectors of three. Arithmetic is carried in extended
 * precision and rounded where it is stored. */
#ifndef ZOEPCM_LOWLEVEL_MATRIX_H
#define ZOEPCM_LOWLEVEL_MATRIX_H

#include <zoepcm/errors.h>

ZOEPCM_BEGIN_DECLS

/* Inverts in place. A determinant below 1e-7 gives MOX_ERR_SINGULAR_MATRIX and changes nothing. */
ZOEPCM_API EngineError computeInvMtrx(float* matrix);

/* left := left x right */
ZOEPCM_API void compute3x3M3x3(float* left, const float* right);

/* vector := matrix x vector */
ZOEPCM_API void compute3x3M3x1(const float* matrix, float* vector);

/* Copy nine values; the first columns of rows that are five values apart; rows x columns values. */
ZOEPCM_API void copyMtrx(float* destination, const float* source);
ZOEPCM_API void copyMtrx3x5(float* destination, const float* source, uint16_t rows, uint16_t columns);
ZOEPCM_API void copyMtrxMxN(float* destination, const float* source, uint16_t rows, uint16_t columns);

/* Scales the columns so that (1, 1, 1) maps to the white. A singular matrix is copied and reported. */
ZOEPCM_API EngineError tristim2mtrx(const float* matrix, const float* white, float* out);

/* Scales the rows so that (1, 1, 1) maps to the white. */
ZOEPCM_API void getICCmtrx(const float* matrix, const float* white, float* out);

/* Adapts an RGB-to-XYZ matrix from its own white to another, by the Bradford method. */
ZOEPCM_API void getICCmtrxB(const float* matrix, const float* white, float* out);

/* out := inverse(adaptation) x matrix; a singular adaptation is used uninverted. */
ZOEPCM_API void getICCmtrxC(const float* matrix, const float* adaptation, float* out);

/* From primaries in columns and a white, the matrix that takes XYZ (white at Y = 1) to RGB, or with
 * `invert` RGB to XYZ. */
ZOEPCM_API void chroma2mtrx(const float* primaries, const float* white, float* out, uint32_t invert);

ZOEPCM_END_DECLS

#endif
