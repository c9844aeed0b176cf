/* The inner loops of the interpolation operators, for callers that keep a grid and its tables themselves.
 *
 * Each loop computes from the tables it is given, as they are: the node-offset tables (for each input code
 * the offset of the node at or below it), the fractions, the corner offsets, the products and their rows, the
 * pairs of cell and fraction, the strides and the weights. With the tables that the loop's operator builds it
 * converts pixels exactly as that operator's Run does. `step` and `cell` are what the weights add up to, and
 * `shift` divides the weighted sum by them. Where one argument holds the tables of all inputs, that of the
 * first input comes first: the 8-bit loops have 257 entries a table, the others `codes` + 1.
 *
 * The loops cannot report an error: one that is given a null table, a shift above 16, more codes than a slot
 * holds, or a number of outputs without a layout leaves the pixels unchanged. Tables whose entries point
 * outside the grid or the product table are the caller's fault, and are not detected.
 */
#ifndef ZOEPCM_LOWLEVEL_INTERPOLATION_KERNELS_H
#define ZOEPCM_LOWLEVEL_INTERPOLATION_KERNELS_H

#include <zoepcm/base.h>

ZOEPCM_BEGIN_DECLS

/* A table of offsets, fractions or strides. */
typedef const uint32_t* IntrpTable;

/* ---- Simplex interpolation, 8-bit nodes ---- */

/* NOLINTBEGIN(bugprone-reserved-identifier): the names are fixed. */
ZOEPCM_API void _1DtoNDIntrp(uint16_t* pixels, uint16_t count, uint16_t outputs, uint32_t step,
                             uint32_t shift, IntrpTable nodeOffsets, IntrpTable corners,
                             IntrpTable productRows, IntrpTable fractions, const uint8_t* grid,
                             const uint16_t* products);
ZOEPCM_API void _1DtoNDInterpComp(uint8_t* pixels, uint16_t count, uint16_t outputs, uint32_t step,
                                  uint32_t shift, IntrpTable nodeOffsets, IntrpTable corners,
                                  IntrpTable productRows, IntrpTable fractions, const uint8_t* grid,
                                  const uint16_t* products);
/* NOLINTEND(bugprone-reserved-identifier) */

ZOEPCM_API void tetraIntrp3xND(uint16_t* pixels, uint16_t count, uint16_t outputs, uint32_t step,
                               uint32_t shift, IntrpTable nodeOffsets1, IntrpTable nodeOffsets2,
                               IntrpTable nodeOffsets3, IntrpTable corners, IntrpTable productRows,
                               IntrpTable fractions, const uint8_t* grid, const uint16_t* products);
ZOEPCM_API void tetraIntrpComp3xND(uint8_t* pixels, uint16_t count, uint16_t outputs, uint32_t step,
                                   uint32_t shift, IntrpTable nodeOffsets1, IntrpTable nodeOffsets2,
                                   IntrpTable nodeOffsets3, IntrpTable corners, IntrpTable productRows,
                                   IntrpTable fractions, const uint8_t* grid, const uint16_t* products);

ZOEPCM_API void tetraIntrp4xND(uint16_t* pixels, uint16_t count, uint16_t outputs, uint32_t step,
                               uint32_t shift, IntrpTable nodeOffsets1, IntrpTable nodeOffsets2,
                               IntrpTable nodeOffsets3, IntrpTable nodeOffsets4, IntrpTable corners,
                               IntrpTable productRows, IntrpTable fractions, const uint8_t* grid,
                               const uint16_t* products);
ZOEPCM_API void tetraIntrpComp4xND(uint8_t* pixels, uint16_t count, uint16_t outputs, uint32_t step,
                                   uint32_t shift, IntrpTable nodeOffsets1, IntrpTable nodeOffsets2,
                                   IntrpTable nodeOffsets3, IntrpTable nodeOffsets4, IntrpTable corners,
                                   IntrpTable productRows, IntrpTable fractions, const uint8_t* grid,
                                   const uint16_t* products);

typedef void IntrpKernel(uint16_t* pixels, uint16_t count, uint16_t outputs, uint32_t step, uint32_t shift,
                         IntrpTable nodeOffsets, IntrpTable corners, IntrpTable productRows,
                         IntrpTable fractions, const uint8_t* grid, const uint16_t* products);
ZOEPCM_API IntrpKernel tetraIntrp5xND, tetraIntrp6xND, tetraIntrp7xND, tetraIntrp8xND, tetraIntrp9xND,
    tetraIntrp10xND;

typedef void IntrpCompKernel(uint8_t* pixels, uint16_t count, uint16_t outputs, uint32_t step, uint32_t shift,
                             IntrpTable nodeOffsets, IntrpTable corners, IntrpTable productRows,
                             IntrpTable fractions, const uint8_t* grid, const uint16_t* products);
ZOEPCM_API IntrpCompKernel tetraIntrp5xNDComp, tetraIntrp6xNDComp, tetraIntrp7xNDComp, tetraIntrp8xNDComp,
    tetraIntrp9xNDComp, tetraIntrp10xNDComp;

typedef void IntrpCrvKernel(uint16_t* pixels, uint16_t count, uint16_t outputs, const uint32_t* shifts,
                            uint32_t maxShift, IntrpTable nodeOffsets, IntrpTable corners,
                            IntrpTable fractions, const uint8_t* grid);
ZOEPCM_API IntrpCrvKernel tetraIntrp3xNDCrv, tetraIntrp4xNDCrv, tetraIntrp5xNDCrv, tetraIntrp6xNDCrv,
    tetraIntrp7xNDCrv, tetraIntrp8xNDCrv, tetraIntrp9xNDCrv, tetraIntrp10xNDCrv;

/* ---- Simplex interpolation, 16-bit nodes. The names give inputs and outputs. ---- */

typedef void Intrp1DHQKernel(uint16_t* pixels, uint16_t count, uint32_t gridPoints, uint32_t cell,
                             uint32_t shift, IntrpTable nodeOffsets, IntrpTable corners, IntrpTable fractions,
                             const uint16_t* grid);
ZOEPCM_API Intrp1DHQKernel tetraIntrp1x1DHQ_RunTime, tetraIntrp1x3DHQ_RunTime, tetraIntrp1x4DHQ_RunTime;
ZOEPCM_API void tetraIntrp1xNDHQ_RunTime(uint16_t* pixels, uint16_t count, uint32_t gridPoints, uint32_t cell,
                                         uint32_t shift, IntrpTable nodeOffsets, IntrpTable corners,
                                         IntrpTable fractions, const uint16_t* grid, uint32_t outputs);

typedef void Intrp3DHQKernel(uint16_t* pixels, uint16_t count, uint32_t gridPoints, uint32_t cell,
                             uint32_t shift, IntrpTable nodeOffsets1, IntrpTable nodeOffsets2,
                             IntrpTable nodeOffsets3, IntrpTable corners, IntrpTable fractions,
                             const uint16_t* grid);
ZOEPCM_API Intrp3DHQKernel tetraIntrp3x1DHQ_RunTime, tetraIntrp3x3DHQ_RunTime, tetraIntrp3x4DHQ_RunTime;
ZOEPCM_API void tetraIntrp3xNDHQ_RunTime(uint16_t* pixels, uint16_t count, uint32_t gridPoints, uint32_t cell,
                                         uint32_t shift, IntrpTable nodeOffsets1, IntrpTable nodeOffsets2,
                                         IntrpTable nodeOffsets3, IntrpTable corners, IntrpTable fractions,
                                         const uint16_t* grid, uint32_t outputs);

typedef void Intrp4DHQKernel(uint16_t* pixels, uint16_t count, uint32_t gridPoints, uint32_t cell,
                             uint32_t shift, IntrpTable nodeOffsets1, IntrpTable nodeOffsets2,
                             IntrpTable nodeOffsets3, IntrpTable nodeOffsets4, IntrpTable corners,
                             IntrpTable fractions, const uint16_t* grid);
ZOEPCM_API Intrp4DHQKernel tetraIntrp4x1DHQ_RunTime, tetraIntrp4x3DHQ_RunTime, tetraIntrp4x4DHQ_RunTime;
ZOEPCM_API void tetraIntrp4xNDHQ_RunTime(uint16_t* pixels, uint16_t count, uint32_t gridPoints, uint32_t cell,
                                         uint32_t shift, IntrpTable nodeOffsets1, IntrpTable nodeOffsets2,
                                         IntrpTable nodeOffsets3, IntrpTable nodeOffsets4, IntrpTable corners,
                                         IntrpTable fractions, const uint16_t* grid, uint32_t outputs);

/* `codes` is 2 to the power of the input precision. */
typedef void IntrpHQKernel(uint16_t* pixels, uint16_t count, uint32_t gridPoints, uint32_t cell,
                           uint32_t shift, IntrpTable nodeOffsets, uint32_t codes, IntrpTable corners,
                           IntrpTable fractions, const uint16_t* grid, uint32_t outputs);
ZOEPCM_API IntrpHQKernel tetraIntrp5xNDHQ, tetraIntrp6xNDHQ, tetraIntrp7xNDHQ, tetraIntrp8xNDHQ,
    tetraIntrp9xNDHQ, tetraIntrp10xNDHQ;

typedef void IntrpCrvHQKernel(uint16_t* pixels, uint16_t count, uint32_t outputs, const uint32_t* shifts,
                              uint32_t maxShift, IntrpTable corners, uint32_t codes, IntrpTable nodeOffsets,
                              IntrpTable fractions, const uint16_t* grid);
ZOEPCM_API IntrpCrvHQKernel tetraIntrp3xNDCrvHQ, tetraIntrp4xNDCrvHQ, tetraIntrp5xNDCrvHQ,
    tetraIntrp6xNDCrvHQ, tetraIntrp7xNDCrvHQ, tetraIntrp8xNDCrvHQ, tetraIntrp9xNDCrvHQ, tetraIntrp10xNDCrvHQ;

/* ---- Pyramid interpolation. Each kernel takes any number of outputs. ---- */

/* The four points that a pixel is interpolated from: the centre of its cell and three corners of a face. */
typedef struct PyramidChoice {
    uint32_t centreWeight; /* the weights add up to the codes in a cell */
    uint32_t baseWeight;
    uint32_t weight1;
    uint32_t weight2;
    uint32_t offset1; /* from the face's lowest corner, its base, to the other two */
    uint32_t offset2;
    uint32_t upperFace[3]; /* 1 for the input along which the base lies one node further */
} PyramidChoice;

typedef PyramidChoice PyrWeightRecord;

/* Chooses the face nearest to a pixel from its place in the cell; lower faces and earlier inputs win ties. */
ZOEPCM_API void selectPyramid(PyramidChoice* choice, uint32_t fraction1, uint32_t fraction2,
                              uint32_t fraction3, uint32_t stride1, uint32_t stride2, uint32_t stride3,
                              uint32_t cell);

typedef void PyrIntrpKernel(uint16_t* pixels, uint16_t count, const uint8_t* codePairs,
                            const uint16_t* products, const uint8_t* grid, const uint8_t* centre,
                            IntrpTable nodeStrides1, IntrpTable nodeStrides2, IntrpTable centreStrides1,
                            IntrpTable centreStrides2, IntrpTable strides3, const PyrWeightRecord* weights,
                            uint32_t outputs, uint32_t gridBits, uint32_t shift, uint32_t cell);
ZOEPCM_API PyrIntrpKernel pyrIntrp, pyrIntrp3x3, pyrIntrp3x4, pyrIntrp3xMulti;

typedef void PyrIntrpCompKernel(uint8_t* pixels, uint16_t count, const uint8_t* codePairs,
                                const uint16_t* products, const uint8_t* grid, const uint8_t* centre,
                                IntrpTable nodeStrides1, IntrpTable nodeStrides2, IntrpTable centreStrides1,
                                IntrpTable centreStrides2, IntrpTable strides3,
                                const PyrWeightRecord* weights, uint32_t outputs, uint32_t gridBits,
                                uint32_t shift, uint32_t cell);
ZOEPCM_API PyrIntrpCompKernel pyrIntrpComp, pyrIntrp3x3Comp, pyrIntrp3x4Comp, pyrIntrp3xMultiComp;

typedef void PyrIntrpHQKernel(uint16_t* pixels, uint16_t count, const uint16_t* codePairs,
                              const uint16_t* grid, const uint16_t* centre, IntrpTable nodeStrides1,
                              IntrpTable nodeStrides2, IntrpTable strides3, IntrpTable centreStrides1,
                              IntrpTable centreStrides2, uint32_t zero, uint32_t precision, uint32_t outputs,
                              uint32_t shift, uint32_t cell, uint32_t stride1, uint32_t stride2,
                              uint32_t stride3);
ZOEPCM_API PyrIntrpHQKernel pyrIntrpHQ, pyrIntrp3x3DHQ, pyrIntrp3x4DHQ, pyrIntrp3xMultiHQ;

ZOEPCM_END_DECLS

#endif
