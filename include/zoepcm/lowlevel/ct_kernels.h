/* The kernels of ink conversion, one pair for each table type, and the arithmetic behind them.
 * ct_LoopInitEx chooses among them; a driver calls <zoepcm/ct.h> instead.
 *
 * ct1C_ kernels convert one colour and ct1R_ kernels a line, both through the caches of the context. They
 * trust that the object class is 0, 1 or 2 and has what its table type needs. The cores take their tables as
 * arguments and cache nothing. <zoepcm/info_module_ct.h> describes the table types. */
#ifndef ZOEPCM_LOWLEVEL_CT_KERNELS_H
#define ZOEPCM_LOWLEVEL_CT_KERNELS_H

#include <zoepcm/ct.h>

ZOEPCM_BEGIN_DECLS

/* RGB to ink: an ink word, or K, Y, M, C for each pixel (bytes; uint16_t from the HQ kernels). */
typedef uint32_t CtColorKernel(CtContext* context, uint32_t color, uint32_t set, uint32_t objectClass);
typedef void CtLineKernel(CtContext* context, const uint8_t* source, void* destination, int32_t count,
                          uint32_t format, uint32_t set, uint32_t objectClass);

/* RGB to high-precision ink. Answers 1. */
typedef int32_t CtHqColorKernel(CtContext* context, uint8_t r, uint8_t g, uint8_t b, uint32_t* k, uint32_t* y,
                                uint32_t* m, uint32_t* c, uint32_t set, uint32_t objectClass);

/* RGB to 255 minus its gray value, one byte for each pixel. */
typedef uint32_t CtGrayColorKernel(uint32_t color);
typedef void CtGrayLineKernel(CtContext* context, const uint8_t* source, uint8_t* destination, int32_t count,
                              uint32_t format);

/* Gray to black ink. The line form pads as CT_GrayToK1RasterEx does, and answers 1. */
typedef uint32_t CtBlackColorKernel(CtContext* context, uint8_t gray, uint32_t objectClass);
typedef int32_t CtBlackLineKernel(CtContext* context, const uint8_t* source, void* destination,
                                  int32_t leftPad, int32_t count, int32_t rightPad, uint32_t objectClass);

/* The simple rule and density masking, which need no table. */
ZOEPCM_API CtColorKernel ct1C_SIMPLE, ct1C_RF;
ZOEPCM_API CtLineKernel ct1R_SIMPLE, ct1R_RF;

/* Table types 1 to 8. */
ZOEPCM_API CtColorKernel ct1C_LUT_Type1, ct1C_LUT_Type2, ct1C_LUT_Type3, ct1C_LUT_Type4, ct1C_LUT_Type5,
    ct1C_LUT_Type6, ct1C_LUT_Type7, ct1C_LUT_Type8;
ZOEPCM_API CtLineKernel ct1R_LUT_Type1, ct1R_LUT_Type2, ct1R_LUT_Type3, ct1R_LUT_Type4, ct1R_LUT_Type5,
    ct1R_LUT_Type6, ct1R_LUT_Type7, ct1R_LUT_Type8;

/* Types 3 to 5 with the pure colours of dwCADKYMC. */
ZOEPCM_API CtColorKernel ct1C_LUT_Type3_CAD, ct1C_LUT_Type4_CAD, ct1C_LUT_Type5_CAD;
ZOEPCM_API CtLineKernel ct1R_LUT_Type3_CAD, ct1R_LUT_Type4_CAD, ct1R_LUT_Type5_CAD;

/* The same with those of dwCADKYMC_Type2. */
ZOEPCM_API CtColorKernel ct1C_LUT_Type3_CAD_Type2, ct1C_LUT_Type4_CAD_Type2, ct1C_LUT_Type5_CAD_Type2;
ZOEPCM_API CtLineKernel ct1R_LUT_Type3_CAD_Type2, ct1R_LUT_Type4_CAD_Type2, ct1R_LUT_Type5_CAD_Type2;

/* High precision. */
ZOEPCM_API CtHqColorKernel ct1C_SIMPLEHQ, ct1C_LUT_Type6HQ, ct1C_LUT_Type7HQ, ct1C_LUT_Type8HQ;
ZOEPCM_API CtLineKernel ct1R_SIMPLEHQ, ct1R_LUT_Type6HQ, ct1R_LUT_Type7HQ, ct1R_LUT_Type8HQ;

/* Gray types 1, 2 and 3. */
ZOEPCM_API CtGrayColorKernel gt1C_NTSC_MORV, gt1C_sRGB, gt1C_NTSC_PCL;
ZOEPCM_API CtGrayLineKernel gt1R_NTSC_MORV, gt1R_sRGB, gt1R_NTSC_PCL;

/* Gray-to-black types 0, 1 and 2. */
ZOEPCM_API CtBlackColorKernel gtok1C_NOT, gtok1C_LUT_Type1, gtok1C_LUT_Type2;
ZOEPCM_API CtBlackLineKernel gtok1R_NOT, gtok1R_LUT_Type1, gtok1R_LUT_Type2;

/* The same in high precision. */
ZOEPCM_API CtBlackColorKernel gtok1C_NOT_HQ, gtok1C_LUT_Type1_HQ, gtok1C_LUT_Type2_HQ;
ZOEPCM_API CtBlackLineKernel gtok1R_NOT_HQ, gtok1R_LUT_Type1_HQ, gtok1R_LUT_Type2_HQ;

/* The cores. Those that answer a word answer an ink word, except ct_RF. */

/* Types 1 and 2 before their curves. ct_LUT writes C, M, Y, K. */
ZOEPCM_API void ct_LUT(const void* table, const uint8_t* rgb, uint8_t* inks);
ZOEPCM_API uint32_t ct_LUT2(const void* table, uint8_t r, uint8_t g, uint8_t b);

/* Types 3 to 5, through 12-bit output curves. */
typedef uint32_t CtTableCore(const void* table, uint8_t r, uint8_t g, uint8_t b, const uint8_t* curveY,
                             const uint8_t* curveM, const uint8_t* curveC, const uint8_t* curveK);
ZOEPCM_API CtTableCore ct_LUT3, ct_LUT3_CAD, ct_LUT3_CAD_Type2;
ZOEPCM_API CtTableCore ct_LUT4, ct_LUT4_CAD, ct_LUT4_CAD_Type2;
ZOEPCM_API CtTableCore ct_LUT5, ct_LUT5_CAD, ct_LUT5_CAD_Type2;

/* Answers 1 for a pure colour: one whose channels are each 0 or 255. */
ZOEPCM_API int32_t IsCADRGB(uint8_t r, uint8_t g, uint8_t b);

/* The simple rule, and the fixed inks of a pure colour, through 12-bit output curves. */
typedef uint32_t CtRuleCore(uint8_t r, uint8_t g, uint8_t b, const uint8_t* curveY, const uint8_t* curveM,
                            const uint8_t* curveC, const uint8_t* curveK);
ZOEPCM_API CtRuleCore ct_SIMPLE, ct_CAD, ct_CAD_Type2;

/* The simple rule through 16-bit curves or, when they are null, shifted to `bits`. */
ZOEPCM_API void ct_SIMPLEHQ(uint8_t r, uint8_t g, uint8_t b, uint16_t* y, uint16_t* m, uint16_t* c,
                            uint16_t* k, const uint16_t* curveY, const uint16_t* curveM,
                            const uint16_t* curveC, const uint16_t* curveK, uint32_t bits);

/* Types 6 and 7. Each word of limits has its first ink in the low half; `bits` is not read. */
#define CT_MODE_DIRECT 1
#define CT_MODE_ADD_RATIO 2
typedef uint32_t CtLimitedCore(const void* table, uint8_t r, uint8_t g, uint8_t b, const uint16_t* curveY,
                               const uint16_t* curveM, const uint16_t* curveC, const uint16_t* curveK,
                               uint32_t mode, const uint16_t* addY, const uint16_t* addM,
                               const uint16_t* addC, const uint8_t* finalY, const uint8_t* finalM,
                               const uint8_t* finalC, const uint8_t* finalK, uint32_t limitsYM,
                               uint32_t limitsCK);
typedef void CtLimitedHqCore(const void* table, uint8_t r, uint8_t g, uint8_t b, const uint16_t* curveY,
                             const uint16_t* curveM, const uint16_t* curveC, const uint16_t* curveK,
                             uint32_t mode, const uint16_t* addY, const uint16_t* addM, const uint16_t* addC,
                             const uint16_t* finalY, const uint16_t* finalM, const uint16_t* finalC,
                             const uint16_t* finalK, uint32_t limitsYM, uint32_t limitsCK, uint16_t* y,
                             uint16_t* m, uint16_t* c, uint16_t* k, uint32_t bits);
ZOEPCM_API CtLimitedCore ct_LUT6, ct_LUT7;
ZOEPCM_API CtLimitedHqCore ct_LUT6HQ, ct_LUT7HQ;

/* Type 8. */
ZOEPCM_API void ct_LUT8(const void* table, uint8_t r, uint8_t g, uint8_t b, uint8_t* y, uint8_t* m,
                        uint8_t* c, uint8_t* k, const uint16_t* curveY, const uint16_t* curveM,
                        const uint16_t* curveC, const uint16_t* curveK);
ZOEPCM_API void ct_LUT8HQ(const void* table, uint8_t r, uint8_t g, uint8_t b, uint16_t* y, uint16_t* m,
                          uint16_t* c, uint16_t* k, const uint16_t* curveY, const uint16_t* curveM,
                          const uint16_t* curveC, const uint16_t* curveK);

/* Density masking. Answers K | Y << 8 | M << 16 | C << 24, the order of a line. */
ZOEPCM_API uint32_t ct_RF(const uint8_t* rgb);

ZOEPCM_END_DECLS

#endif
