/* The output conversions that follow colour matching, with their tables. TZR is the RGB of the copier line,
 * whose gamma is 1 / 0.6; a "d" stands for the device. */
#ifndef ZOEPCM_LOWLEVEL_CMS_CONVERSIONS_H
#define ZOEPCM_LOWLEVEL_CMS_CONVERSIONS_H

#include <zoepcm/lowlevel/cms_context.h>

ZOEPCM_BEGIN_DECLS

/* ---- Tables */

/* The curves of the gamma indices: 1.0, 1.4, 1.8 and 2.2. */
extern ZOEPCM_API const uint8_t Gamm[4][CM_CURVE_SIZE];

/* From linear light, 0 to 4,095, to a TZR code. */
extern ZOEPCM_API const uint8_t byGamma06[4096];

/* From a code to its share of the gray in linear light. */
extern ZOEPCM_API const uint16_t wTZRRGBtoTZRGray_GammaR[256];
extern ZOEPCM_API const uint16_t wTZRRGBtoTZRGray_GammaG[256];
extern ZOEPCM_API const uint16_t wTZRRGBtoTZRGray_GammaB[256];
extern ZOEPCM_API const uint16_t wsRGBtoTZRGray_GammaR[256];
extern ZOEPCM_API const uint16_t wsRGBtoTZRGray_GammaG[256];
extern ZOEPCM_API const uint16_t wsRGBtoTZRGray_GammaB[256];

/* From a code to its share of a TZR channel in linear light: the row is the output, the column the input. */
extern ZOEPCM_API const uint16_t wsRGBtoTZRRGB_Mtx00[256];
extern ZOEPCM_API const uint16_t wsRGBtoTZRRGB_Mtx01[256];
extern ZOEPCM_API const uint16_t wsRGBtoTZRRGB_Mtx02[256];
extern ZOEPCM_API const uint16_t wsRGBtoTZRRGB_Mtx10[256];
extern ZOEPCM_API const uint16_t wsRGBtoTZRRGB_Mtx11[256];
extern ZOEPCM_API const uint16_t wsRGBtoTZRRGB_Mtx12[256];
extern ZOEPCM_API const uint16_t wsRGBtoTZRRGB_Mtx20[256];
extern ZOEPCM_API const uint16_t wsRGBtoTZRRGB_Mtx21[256];
extern ZOEPCM_API const uint16_t wsRGBtoTZRRGB_Mtx22[256];

/* The shares of R, G and B in the gray, about 21 : 72 : 7. Those of a neutral add up to it exactly. */
extern ZOEPCM_API const uint8_t sRGB2sGray[3][256];

/* ---- One colour, channel by channel */

ZOEPCM_API uint8_t TZRconv_TZRRGBtoTZRGray(uint8_t r, uint8_t g, uint8_t b);
ZOEPCM_API uint8_t TZRconv_sRGBtoTZRGray(uint8_t r, uint8_t g, uint8_t b);
ZOEPCM_API void TZRconv_sRGBtoTZRRGB(uint8_t* r, uint8_t* g, uint8_t* b);

/* Both add the shares of sRGB2sGray. */
ZOEPCM_API uint8_t GrayConv_sRGB2sGray(uint8_t r, uint8_t g, uint8_t b);
ZOEPCM_API uint8_t GrayConv_dRGB2dGray(uint8_t r, uint8_t g, uint8_t b);

/* The same, then through `curve` unless that is null. */
ZOEPCM_API uint8_t GrayConv_sRGB2dGray(const uint8_t* curve, uint8_t r, uint8_t g, uint8_t b);

/* Tetrahedral interpolation in a device table, in place. Answers 0 if a pointer is null, else 1. */
ZOEPCM_API uint32_t cms_Lut_Type1(const uint8_t* table, uint8_t* r, uint8_t* g, uint8_t* b);

/* ---- The conversions that a context holds
 *
 * 1C converts a colour word, arranged as for ExecuteCM, and 1R a line, in place or not. 1ch takes the gray
 * formats and yields one byte a pixel. 3ch takes the other formats and yields the same format, leaving a
 * pixel's fourth byte alone; a gray goes into all three channels. The names that end in _2, which the
 * larger layout installs, do what their namesakes do. */

/* sRGB to the copier line's gray. */
ZOEPCM_API CmColorConversion CmsConv_1C_1ch_sRGBtoTZRGray;
ZOEPCM_API CmLineConversion CmsConv_1R_1ch_sRGBtoTZRGray;
ZOEPCM_API CmColorConversion CmsConv_1C_3ch_sRGBtoTZRGray;
ZOEPCM_API CmLineConversion CmsConv_1R_3ch_sRGBtoTZRGray;

/* The copier line's RGB to its gray. */
ZOEPCM_API CmColorConversion CmsConv_1C_1ch_TZRRGBtoTZRGray;
ZOEPCM_API CmLineConversion CmsConv_1R_1ch_TZRRGBtoTZRGray;
ZOEPCM_API CmColorConversion CmsConv_1C_3ch_TZRRGBtoTZRGray;
ZOEPCM_API CmLineConversion CmsConv_1R_3ch_TZRRGBtoTZRGray;

/* The weighted sums CM_GRAY_SRGB, CM_GRAY_NTSC_PCL and CM_GRAY_NTSC_MORV. */
ZOEPCM_API CmColorConversion CmsConv_1C_1ch_sRGBtoGray;
ZOEPCM_API CmLineConversion CmsConv_1R_1ch_sRGBtoGray;
ZOEPCM_API CmColorConversion CmsConv_1C_1ch_NTSCPCLtoGray;
ZOEPCM_API CmLineConversion CmsConv_1R_1ch_NTSCPCLtoGray;
ZOEPCM_API CmColorConversion CmsConv_1C_1ch_NTSCMORVtoGray;
ZOEPCM_API CmLineConversion CmsConv_1R_1ch_NTSCMORVtoGray;

/* GrayConv_dRGB2dGray. */
ZOEPCM_API CmColorConversion CmsConv_1C_1ch_dRGBtodGray;
ZOEPCM_API CmLineConversion CmsConv_1R_1ch_dRGBtodGray;
ZOEPCM_API CmColorConversion CmsConv_1C_3ch_dRGBtodGray;
ZOEPCM_API CmLineConversion CmsConv_1R_3ch_dRGBtodGray;

/* GrayConv_sRGB2dGray with the class's device table. */
ZOEPCM_API CmColorConversion CmsConv_1C_1ch_sRGBtodGray;
ZOEPCM_API CmLineConversion CmsConv_1R_1ch_sRGBtodGray;
ZOEPCM_API CmColorConversion CmsConv_1C_3ch_sRGBtodGray;
ZOEPCM_API CmLineConversion CmsConv_1R_3ch_sRGBtodGray;
ZOEPCM_API CmColorConversion CmsConv_1C_1ch_sRGBtodGray_2;
ZOEPCM_API CmLineConversion CmsConv_1R_1ch_sRGBtodGray_2;
ZOEPCM_API CmColorConversion CmsConv_1C_3ch_sRGBtodGray_2;
ZOEPCM_API CmLineConversion CmsConv_1R_3ch_sRGBtodGray_2;

/* sRGB to the copier line's RGB. This line conversion copies the fourth bytes. */
ZOEPCM_API CmColorConversion CmsConv_1C_3ch_sRGBtoTZRRGB;
ZOEPCM_API CmLineConversion CmsConv_1R_3ch_sRGBtoTZRRGB;

/* cms_Lut_Type1 with the class's device table, through its cache. */
ZOEPCM_API CmColorConversion CmsConv_1C_3ch_sRGBtodRGB;
ZOEPCM_API CmLineConversion CmsConv_1R_3ch_sRGBtodRGB;
ZOEPCM_API CmColorConversion CmsConv_1C_3ch_sRGBtodRGB_2;
ZOEPCM_API CmLineConversion CmsConv_1R_3ch_sRGBtodRGB_2;

ZOEPCM_END_DECLS

#endif
