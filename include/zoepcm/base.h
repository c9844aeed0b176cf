/* What every public header needs: linkage, the export marker, user words and ICC signatures. */
#ifndef ZOEPCM_BASE_H
#define ZOEPCM_BASE_H

#include <stddef.h>
#include <stdint.h>

/* clang-format off */
#ifdef __cplusplus
#define ZOEPCM_BEGIN_DECLS extern "C" {
#define ZOEPCM_END_DECLS }
#else
#define ZOEPCM_BEGIN_DECLS
#define ZOEPCM_END_DECLS
#endif
/* clang-format on */

/* Marks a function or table that the library exports. */
#define ZOEPCM_API __attribute__((visibility("default")))

/* A word that the library hands back to the caller's callbacks unread. It can carry a pointer. */
typedef uintptr_t UserWord;

/* Four characters that name a tag, tag type, profile class or colour space, the first in the top byte. */
typedef uint32_t ICSignature;

#define IC_SIGNATURE(a, b, c, d) \
    (((ICSignature)(a) << 24) | ((ICSignature)(b) << 16) | ((ICSignature)(c) << 8) | (ICSignature)(d))

/* The colour spaces that a transform can start or end in. */
#define IC_SPACE_GRAY IC_SIGNATURE('G', 'R', 'A', 'Y')
#define IC_SPACE_RGB IC_SIGNATURE('R', 'G', 'B', ' ')
#define IC_SPACE_CMY IC_SIGNATURE('C', 'M', 'Y', ' ')
#define IC_SPACE_CMYK IC_SIGNATURE('C', 'M', 'Y', 'K')
#define IC_SPACE_XYZ IC_SIGNATURE('X', 'Y', 'Z', ' ')
#define IC_SPACE_LAB IC_SIGNATURE('L', 'a', 'b', ' ')
#define IC_SPACE_LUV IC_SIGNATURE('L', 'u', 'v', ' ')
#define IC_SPACE_YCBCR IC_SIGNATURE('Y', 'C', 'b', 'r')
#define IC_SPACE_YXY IC_SIGNATURE('Y', 'x', 'y', ' ')
#define IC_SPACE_HSV IC_SIGNATURE('H', 'S', 'V', ' ')
#define IC_SPACE_HLS IC_SIGNATURE('H', 'L', 'S', ' ')
#define IC_SPACE_5CLR IC_SIGNATURE('5', 'C', 'L', 'R')
#define IC_SPACE_6CLR IC_SIGNATURE('6', 'C', 'L', 'R')
#define IC_SPACE_7CLR IC_SIGNATURE('7', 'C', 'L', 'R')
#define IC_SPACE_8CLR IC_SIGNATURE('8', 'C', 'L', 'R')
#define IC_SPACE_9CLR IC_SIGNATURE('9', 'C', 'L', 'R')
#define IC_SPACE_10CLR IC_SIGNATURE('A', 'C', 'L', 'R')
#define IC_SPACE_CRGB                                                                     \
    IC_SIGNATURE('C', 'R', 'G', 'B') /* the linear RGB in which the engine joins profiles \
                                      */
#define IC_SPACE_GAMUT 0xFF000001u   /* the one-channel result of a gamut check */

/* The most channels that a colour can have. */
#define MOX_MAX_CHANNELS 10

#endif
