/* Below the halftoning handle: single contexts, line routines, matrix tools and the built-in tables. */
#ifndef ZOEPCM_LOWLEVEL_HALFTONE_H
#define ZOEPCM_LOWLEVEL_HALFTONE_H

#include <zoepcm/halftone.h>

ZOEPCM_BEGIN_DECLS

/* Contexts: the method, geometry and matrices or errors of one object class or sub-object. */

typedef struct HtContext HtContext;

/* HT_1RasterEx on one context, with the geometry that HT_LoopInit gave it. */
typedef void HtLineRoutine(HtContext* context, const void* source, uint8_t* destination, uint32_t plane,
                           int32_t line);

/* Makes a context for `params->methodFlags`, which HT_end frees; null when memory runs out. */
ZOEPCM_API HtContext* HT_start(const HtParams* params);
ZOEPCM_API void HT_end(HtContext* context);

/* Installs the built-in matrices, or starts the diffusion. The calls that need either do this themselves. */
ZOEPCM_API void ht_s(HtContext* context);

/* As HT_FuncInit. Answers the routine for the lines, or null when the flags name none or memory runs out. */
ZOEPCM_API HtLineRoutine* HT_LoopInit(HtContext* context, int32_t xOrigin, int32_t leftPad, int32_t count,
                                      int32_t rightPad, uint32_t reserved);

/* As HT_SetMatrixEx, HT_GetMatrixEx2 and HT_GetMatrixEx. */
ZOEPCM_API int32_t ht_SetDitherInfo(HtContext* context, const void* description);
ZOEPCM_API int32_t HT_GetMatrix2(HtContext* context, void* buffer, uint32_t rotation);
ZOEPCM_API int32_t HT_GetMatrix(HtContext* context, void* buffer, uint32_t mode);

/* From an object word to its context. */

typedef struct HtLinePair {
    HtContext* context;
    HtLineRoutine* routine;
} HtLinePair;

typedef struct HtSubObjEntry {
    SubObjEntry entry;
    HtContext* context; /* null when the sub-object is disabled or could not be set up */
    HtLinePair pair;
} HtSubObjEntry;

/* HT_LoopInit on the context of an object. */
ZOEPCM_API void HT_LoopInitEx(HtLinePair* pair, HtHandle* handle, int32_t xOrigin, int32_t leftPad,
                              int32_t count, int32_t rightPad, uint32_t reserved, uint32_t object);

/* Answers 1 and the entry if the object word names a sub-object, and cuts the word to its low two bits. */
ZOEPCM_API int32_t SetSubObjParamHT(HtHandle* handle, uint32_t* object, HtSubObjEntry** entry);

/* Reading the info module: load it and read it; read the loaded one; read one level's table. Each answers
 * what the module's dither or curve function answered last, or 0 if nothing was set. */
ZOEPCM_API int32_t ht_GetParamFromInfoFile(HtHandle* handle, const char* model, uint16_t pdl);
ZOEPCM_API int32_t ht_GetExternalParam(HtHandle* handle, const char* model, uint16_t pdl);
ZOEPCM_API int32_t ht_GetExternalParamL1(HtHandle* handle, const char* model, uint16_t pdl,
                                         const InfoHtLevel1* table);
ZOEPCM_API int32_t ht_GetExternalParamL2(HtHandle* handle, const char* model, uint16_t pdl,
                                         const InfoHtLevel2* table);
ZOEPCM_API int32_t ht_GetExternalParamL3(HtHandle* handle, const char* model, uint16_t pdl,
                                         const InfoHtLevel3* table);

/* Ordered dither. The routines named for a tile give the same output as the general ones. */

ZOEPCM_API HtLineRoutine ht1R_1bitEx;
ZOEPCM_API HtLineRoutine ht1R_1bit_8x8;
ZOEPCM_API HtLineRoutine ht1R_1bit_16x16;
ZOEPCM_API HtLineRoutine ht1R_2bitEx;
ZOEPCM_API HtLineRoutine ht1R_2bit_16x16;
ZOEPCM_API HtLineRoutine ht1R_4bitEx;
ZOEPCM_API HtLineRoutine ht1R_NoDither;
ZOEPCM_API HtLineRoutine ht1R_1bitExHQ;
ZOEPCM_API HtLineRoutine ht1R_2bitExHQ;
ZOEPCM_API HtLineRoutine ht1R_4bitExHQ;
ZOEPCM_API HtLineRoutine ht1R_NoDitherHQ;

/* The built-in matrices: clustered dots, on a tile of 16, or of 8 at 4 bits. */
extern ZOEPCM_API const uint8_t Dither_Color_1bit[1024];
extern ZOEPCM_API const uint8_t Dither_Color_2bit[3072];
extern ZOEPCM_API const uint8_t Dither_Color_4bit[3840];
extern ZOEPCM_API const uint8_t Dither_Mono_1bit[256];
extern ZOEPCM_API const uint8_t Dither_Mono_2bit[768];
extern ZOEPCM_API const uint8_t Dither_Mono_4bit[960];
extern ZOEPCM_API const uint16_t Dither_Color_1bitHQ[1024];
extern ZOEPCM_API const uint16_t Dither_Color_2bitHQ[3072];
extern ZOEPCM_API const uint16_t Dither_Color_4bitHQ[3840];
extern ZOEPCM_API const uint16_t Dither_Mono_1bitHQ[256];
extern ZOEPCM_API const uint16_t Dither_Mono_2bitHQ[768];
extern ZOEPCM_API const uint16_t Dither_Mono_4bitHQ[960];

/* Matrix tools. A matrix is size x size cells of `perCell` thresholds. A new block is the caller's, to free
 * with zoWclHeapFree; it is null for an empty matrix or when memory runs out. */

/* Turn each of the planes in place. */
ZOEPCM_API void ht_RotateDither2(uint8_t* block, uint32_t size, uint32_t perCell, uint32_t planes,
                                 uint32_t rotation);
ZOEPCM_API void ht_RotateDither2HQ(uint16_t* block, uint32_t size, uint32_t perCell, uint32_t planes,
                                   uint32_t rotation);

/* Four matrices, turned, one after another in a new block. The context notes their sizes and places. */
ZOEPCM_API uint8_t* ht_NoExpandWithRotate(HtContext* context, uint32_t rotation, uint32_t perCell,
                                          const uint8_t* m0, uint32_t s0, const uint8_t* m1, uint32_t s1,
                                          const uint8_t* m2, uint32_t s2, const uint8_t* m3, uint32_t s3);
ZOEPCM_API uint16_t* ht_NoExpandWithRotateHQ(HtContext* context, uint32_t rotation, uint32_t perCell,
                                             const uint16_t* m0, uint32_t s0, const uint16_t* m1, uint32_t s1,
                                             const uint16_t* m2, uint32_t s2, const uint16_t* m3,
                                             uint32_t s3);

/* The same, each repeated to fill the smallest common tile, which the context notes if there is one. */
ZOEPCM_API uint8_t* ht_expandWithRotate2(HtContext* context, uint32_t rotation, uint32_t perCell,
                                         const uint8_t* m0, uint32_t s0, const uint8_t* m1, uint32_t s1,
                                         const uint8_t* m2, uint32_t s2, const uint8_t* m3, uint32_t s3);

/* Copy `count` thresholds, into a new block or into the caller's. */
ZOEPCM_API uint8_t* ht_GetDither(UserWord unused, const uint8_t* source, uint32_t count);
ZOEPCM_API uint16_t* ht_GetDitherHQ(UserWord unused, const uint16_t* source, uint32_t count);
ZOEPCM_API void ht_fmemcpy(uint8_t* destination, const uint8_t* source, uint32_t count);
ZOEPCM_API void ht_fmemcpyHQ(uint16_t* destination, const uint16_t* source, uint32_t count);
ZOEPCM_API void ht_fmemcpyHQ2(uint16_t* destination, const uint16_t* source, uint32_t count);

/* The greatest common divisor. */
ZOEPCM_API uint32_t ht_GCD(uint32_t a, uint32_t b);

/* Forgets the errors that either diffusion has carried along. */
ZOEPCM_API void HT_ClrErrBuf(HtContext* context);

/* Error diffusion. Starting clears the errors, HT_LoopInit makes room for them, and ending frees it. */

ZOEPCM_API void ED_start(HtContext* context);
ZOEPCM_API void ED_end(HtContext* context);
ZOEPCM_API HtLineRoutine ht1R_1bit_ED;

/* One line, left to right and right to left. `errors` is at the x origin in the first of three error lines,
 * which are 10,004 entries apart unless the context's lines are longer; `order` is a row of err_index_p. */
ZOEPCM_API void ED_Follow(HtContext* context, const uint8_t* source, uint8_t* destination, uint32_t step,
                          int16_t* errors, const uint8_t* order, const uint8_t* curve, const int8_t* noise);
ZOEPCM_API void ED_Rewind(HtContext* context, const uint8_t* source, uint8_t* destination, uint32_t step,
                          int16_t* errors, const uint8_t* order, const uint8_t* curve, const int8_t* noise);

extern ZOEPCM_API const uint8_t err_index_p[9]; /* by line % 3: the current, previous and oldest error line */
extern ZOEPCM_API const uint8_t ED_bit[8];      /* the bits of a byte, from the top */
extern ZOEPCM_API const int8_t ED_rndptn[1024]; /* 32 rows of 32 threshold offsets */

/* Noise-table diffusion, with the same life. Starting also installs the built-in curves, and answers 1. */

ZOEPCM_API int32_t TBIC_start(HtContext* context);
ZOEPCM_API void TBIC_end(HtContext* context);
ZOEPCM_API HtLineRoutine ht1R_1bit_TBIC;

/* The same as err_index_p and ED_bit. */
extern ZOEPCM_API const uint8_t TBIC_err_index_p[9];
extern ZOEPCM_API const uint8_t TBIC_bit[8];

/* Input curves: the identity for four colour planes, and one for black alone at each resolution. */
extern ZOEPCM_API const uint8_t TBIC_Convert_Data_Default[1024];
extern ZOEPCM_API const uint8_t TBIC_Convert_Data_Mono300[256];
extern ZOEPCM_API const uint8_t TBIC_Convert_Data_Mono600[256];
extern ZOEPCM_API const uint8_t TBIC_Convert_Data_Mono1200[256];

ZOEPCM_END_DECLS

#endif
