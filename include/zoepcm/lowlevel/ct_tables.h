/* The built-in tables of ink conversion. */
#ifndef ZOEPCM_LOWLEVEL_CT_TABLES_H
#define ZOEPCM_LOWLEVEL_CT_TABLES_H

#include <zoepcm/base.h>

ZOEPCM_BEGIN_DECLS

/* The ink words of the eight pure colours, by (R & 1) | (G & 2) | (B & 4), for pure-colour types 1 and 2. */
extern ZOEPCM_API const uint32_t dwCADKYMC[8];
extern ZOEPCM_API const uint32_t dwCADKYMC_Type2[8];

/* The grid of 32 nodes: a channel's position from 0 to 248, the cell and the fraction of a position, and the
 * node after each node. */
extern ZOEPCM_API const uint32_t dt_Lut32TBL[256];
extern ZOEPCM_API const uint32_t dt_Lut8Up5TBL[249];
extern ZOEPCM_API const uint32_t dt_Lut8Low3TBL[249];
extern ZOEPCM_API const uint32_t dt_Lut8add1TBL[32];

/* A ramp from 0 to 100, from which table types 6 and 7 take the strength of their boost in heavy ink. */
extern ZOEPCM_API const uint16_t AddRatioTbl[6129];

/* Density masking. The density of a channel, from 255 for black to 0 for white; both hold the same. */
extern ZOEPCM_API const uint8_t Log[256];
extern ZOEPCM_API const uint8_t pLog[256];

/* Four rows for each of M, C, Y and K: what the densities of G, R and B and the least of them add to that
 * ink, in 32nds. Made from the five tables after it. */
extern ZOEPCM_API const int16_t MskA[16][256];
extern ZOEPCM_API const int16_t msk_mat[12]; /* M, C, Y and K, each from G, R and B */
extern ZOEPCM_API const uint8_t UCR_M[256];  /* under-colour removal */
extern ZOEPCM_API const uint8_t UCR_C[256];
extern ZOEPCM_API const uint8_t UCR_Y[256];
extern ZOEPCM_API const uint8_t UCR_K[256]; /* black generation */

/* The black ink of a kept gray, by 255 - gray. */
extern ZOEPCM_API const uint8_t Mode2_Table[256];

ZOEPCM_END_DECLS

#endif
