/* The vocabulary of ICC profiles: the header, and the signatures of classes, tags and tag types. */
#ifndef ZOEPCM_ICC_H
#define ZOEPCM_ICC_H

#include <zoepcm/base.h>

#define IC_FILE_SIGNATURE IC_SIGNATURE('a', 'c', 's', 'p')

/* The profile header, with its numbers in host byte order. */
typedef struct ProfileHeader {
    uint32_t size; /* only an upper bound while the profile is being edited */
    ICSignature cmmType;
    uint32_t version; /* the major version is the top byte */
    ICSignature profileClass;
    ICSignature dataSpace;
    ICSignature connectionSpace;
    uint16_t date[6]; /* year, month, day, hours, minutes, seconds */
    ICSignature fileSignature;
    ICSignature platform;
    uint32_t flags;
    ICSignature manufacturer;
    ICSignature model;
    uint8_t attributes[8]; /* in file byte order */
    uint32_t renderingIntent;
    int32_t illuminant[3]; /* X, Y, Z as s15.16 */
    ICSignature creator;
    uint8_t reserved[44];
} ProfileHeader;

/* Profile classes. */
#define IC_CLASS_INPUT IC_SIGNATURE('s', 'c', 'n', 'r')
#define IC_CLASS_DISPLAY IC_SIGNATURE('m', 'n', 't', 'r')
#define IC_CLASS_OUTPUT IC_SIGNATURE('p', 'r', 't', 'r')
#define IC_CLASS_LINK IC_SIGNATURE('l', 'i', 'n', 'k')
#define IC_CLASS_ABSTRACT IC_SIGNATURE('a', 'b', 's', 't')
#define IC_CLASS_COLOR_SPACE IC_SIGNATURE('s', 'p', 'a', 'c')
#define IC_CLASS_NAMED_COLOR IC_SIGNATURE('n', 'm', 'c', 'l')

/* Tags that hold lookup tables. The digit is the ICC rendering intent. */
#define IC_TAG_A2B0 IC_SIGNATURE('A', '2', 'B', '0')
#define IC_TAG_A2B1 IC_SIGNATURE('A', '2', 'B', '1')
#define IC_TAG_A2B2 IC_SIGNATURE('A', '2', 'B', '2')
#define IC_TAG_B2A0 IC_SIGNATURE('B', '2', 'A', '0')
#define IC_TAG_B2A1 IC_SIGNATURE('B', '2', 'A', '1')
#define IC_TAG_B2A2 IC_SIGNATURE('B', '2', 'A', '2')
#define IC_TAG_PREVIEW0 IC_SIGNATURE('p', 'r', 'e', '0')
#define IC_TAG_PREVIEW1 IC_SIGNATURE('p', 'r', 'e', '1')
#define IC_TAG_PREVIEW2 IC_SIGNATURE('p', 'r', 'e', '2')
#define IC_TAG_GAMUT IC_SIGNATURE('g', 'a', 'm', 't')

/* Tags of the matrix and gray models. */
#define IC_TAG_RED_COLORANT IC_SIGNATURE('r', 'X', 'Y', 'Z')
#define IC_TAG_GREEN_COLORANT IC_SIGNATURE('g', 'X', 'Y', 'Z')
#define IC_TAG_BLUE_COLORANT IC_SIGNATURE('b', 'X', 'Y', 'Z')
#define IC_TAG_RED_TRC IC_SIGNATURE('r', 'T', 'R', 'C')
#define IC_TAG_GREEN_TRC IC_SIGNATURE('g', 'T', 'R', 'C')
#define IC_TAG_BLUE_TRC IC_SIGNATURE('b', 'T', 'R', 'C')
#define IC_TAG_GRAY_TRC IC_SIGNATURE('k', 'T', 'R', 'C')

/* Tags that describe the medium and how it is seen. */
#define IC_TAG_WHITE_POINT IC_SIGNATURE('w', 't', 'p', 't')
#define IC_TAG_BLACK_POINT IC_SIGNATURE('b', 'k', 'p', 't')
#define IC_TAG_CHROMATIC_ADAPTATION IC_SIGNATURE('c', 'h', 'a', 'd')
#define IC_TAG_LUMINANCE IC_SIGNATURE('l', 'u', 'm', 'i')
#define IC_TAG_MEASUREMENT IC_SIGNATURE('m', 'e', 'a', 's')
#define IC_TAG_VIEWING_CONDITIONS IC_SIGNATURE('v', 'i', 'e', 'w')
#define IC_TAG_TECHNOLOGY IC_SIGNATURE('t', 'e', 'c', 'h')

/* Tags that hold text. */
#define IC_TAG_DESCRIPTION IC_SIGNATURE('d', 'e', 's', 'c')
#define IC_TAG_COPYRIGHT IC_SIGNATURE('c', 'p', 'r', 't')
#define IC_TAG_MANUFACTURER_DESCRIPTION IC_SIGNATURE('d', 'm', 'n', 'd')
#define IC_TAG_MODEL_DESCRIPTION IC_SIGNATURE('d', 'm', 'd', 'd')
#define IC_TAG_SCREENING_DESCRIPTION IC_SIGNATURE('s', 'c', 'r', 'd')
#define IC_TAG_VIEWING_DESCRIPTION IC_SIGNATURE('v', 'u', 'e', 'd')

/* Tags of device links and named-colour profiles. */
#define IC_TAG_PROFILE_SEQUENCE IC_SIGNATURE('p', 's', 'e', 'q')
#define IC_TAG_NAMED_COLOR2 IC_SIGNATURE('n', 'c', 'l', '2')

/* Tag types: the first word of every tag. */
#define IC_TYPE_CURVE IC_SIGNATURE('c', 'u', 'r', 'v')
#define IC_TYPE_PARAMETRIC_CURVE IC_SIGNATURE('p', 'a', 'r', 'a')
#define IC_TYPE_LUT8 IC_SIGNATURE('m', 'f', 't', '1')
#define IC_TYPE_LUT16 IC_SIGNATURE('m', 'f', 't', '2')
#define IC_TYPE_LUT_A_TO_B IC_SIGNATURE('m', 'A', 'B', ' ')
#define IC_TYPE_LUT_B_TO_A IC_SIGNATURE('m', 'B', 'A', ' ')
#define IC_TYPE_XYZ IC_SIGNATURE('X', 'Y', 'Z', ' ')
#define IC_TYPE_S15_FIXED16_ARRAY IC_SIGNATURE('s', 'f', '3', '2')
#define IC_TYPE_U16_FIXED16_ARRAY IC_SIGNATURE('u', 'f', '3', '2')
#define IC_TYPE_UINT16_ARRAY IC_SIGNATURE('u', 'i', '1', '6')
#define IC_TYPE_UINT32_ARRAY IC_SIGNATURE('u', 'i', '3', '2')
#define IC_TYPE_UINT64_ARRAY IC_SIGNATURE('u', 'i', '6', '4')
#define IC_TYPE_MEASUREMENT IC_SIGNATURE('m', 'e', 'a', 's')
#define IC_TYPE_SCREENING IC_SIGNATURE('s', 'c', 'r', 'n')
#define IC_TYPE_VIEWING_CONDITIONS IC_SIGNATURE('v', 'i', 'e', 'w')
#define IC_TYPE_DATE_TIME IC_SIGNATURE('d', 't', 'i', 'm')
#define IC_TYPE_SIGNATURE IC_SIGNATURE('s', 'i', 'g', ' ')
#define IC_TYPE_DATA IC_SIGNATURE('d', 'a', 't', 'a')
#define IC_TYPE_TEXT IC_SIGNATURE('t', 'e', 'x', 't')
#define IC_TYPE_TEXT_DESCRIPTION IC_SIGNATURE('d', 'e', 's', 'c')
#define IC_TYPE_LOCALIZED_TEXT IC_SIGNATURE('m', 'l', 'u', 'c')
#define IC_TYPE_PROFILE_SEQUENCE IC_SIGNATURE('p', 's', 'e', 'q')
#define IC_TYPE_NAMED_COLOR IC_SIGNATURE('n', 'c', 'o', 'l')
#define IC_TYPE_NAMED_COLOR2 IC_SIGNATURE('n', 'c', 'l', '2')

#endif
