/* What an info module offers to ink conversion (INFO_KIND_CT), at levels 1 to 8. info_module.h says how a
 * module is found and started; ct.h has the driver's records and the ink order Y, M, C, K.
 *
 * There is one question, `getParams`. It hands the module the addresses of settings inside the library's
 * context, each already holding its default, and the module overwrites those it cares about. Arrays are
 * indexed by object class first. Nothing depends on the answer. A level 3 module, for instance:
 *
 *     static int32_t getParams(InfoInstanceWord* instance, ..., uint32_t* tableTypes, uint32_t* grayType,
 *                              CtConversion* conversions, CtOutputCurves* curves) {
 *         for (unsigned c = 0; c < OBJECT_CLASS_COUNT; ++c) {
 *             tableTypes[c] = CT_TABLE_16_BYTES;
 *             conversions[c].tables[CT_SET_NORMAL] = normalGrid;
 *             conversions[c].tables[CT_SET_KEEP_GRAY] = keepGrayGrid;
 *         }
 *         return 1;
 *     }
 *     static const InfoCtLevel3 level3 = {NULL, NULL, getParams};
 */
#ifndef ZOEPCM_INFO_MODULE_CT_H
#define ZOEPCM_INFO_MODULE_CT_H

#include <zoepcm/ct.h>

ZOEPCM_BEGIN_DECLS

/* ---- Table types
 *
 * A colour table is a cube of N x N x N nodes, evenly spaced from code 0 to code 255, with node (r, g, b) at
 * r + N g + N N b. Colours between nodes are interpolated tetrahedrally.
 *
 *     type  level  N   node        what follows the interpolation
 *     1, 2  2      16  CtByteNode  the shared curves
 *     3     3      16  CtWordNode  the class's output curves
 *     4     3      32  CtWordNode  the class's output curves
 *     5     3      16  CtByteNode  the class's output curves
 *     6     6      32  CtByteNode  ink limits, wide curves, boosts, final curves
 *     7     6      16  CtByteNode  ink limits, wide curves, boosts, final curves
 *     8     6      16  CtByteNode  wide curves, indexed by 10 bits; 8-bit output is their value / 4
 *
 * Only types 6 to 8 have a high-precision form. Any other type, and a type whose normal table or curves are
 * missing, means the simple rule. A class without a keep-gray table converts that set as the normal one. */
#define CT_TABLE_MASKING 0u   /* no table: the built-in density-masking model */
#define CT_TABLE_GRAY_RAMP 1u /* its keep-gray table is 256 bytes: the black of a gray, by 255 - gray */
#define CT_TABLE_SHARED_CURVES 2u
#define CT_TABLE_16_WORDS 3u
#define CT_TABLE_32_WORDS 4u
#define CT_TABLE_16_BYTES 5u
#define CT_TABLE_32_LIMITED 6u
#define CT_TABLE_16_LIMITED 7u
#define CT_TABLE_16_TEN_BITS 8u
#define CT_TABLE_NONE 9999u /* the default: the simple rule, then the output curves (or the wide curves) */

typedef struct CtByteNode {
    uint8_t c, m, y, k;
} CtByteNode;

/* Each is 16 times an ink level. */
typedef struct CtWordNode {
    uint16_t y, k, c, m;
} CtWordNode;

/* Between table and curves, inks are levels of 12 bits: 16 times the 8-bit value. Wherever a level indexes a
 * curve, a larger one counts as CT_FULL_INK. */
#define CT_FULL_INK 4080
#define CT_CURVE_SIZE (CT_FULL_INK + 1)

/* The caches are preset so that white gets no ink, whatever the table says, until the colour (255, 254, 255)
 * takes its entry. A table's white corner should agree. */
typedef struct CtConversion {
    ColorCache caches[CT_SET_COUNT];
    const void* tables[CT_SET_COUNT];
} CtConversion;

/* The last colour word that density masking saw in each set, and its K | Y << 8 | M << 16 | C << 24. */
typedef struct CtMaskingCache {
    uint32_t keys[CT_SET_COUNT];
    uint32_t values[CT_SET_COUNT];
} CtMaskingCache;

/* One for each ink, serving all classes. They start as zeros, and only level 2 can fill them. */
typedef uint8_t CtSharedCurve[256];

/* From level to ink byte. They start as (level + 8) / 16. */
typedef uint8_t CtOutputCurves[CT_INK_COUNT][CT_CURVE_SIZE];

/* ---- Pure colours, from level 4
 *
 * The type counts only when the driver sets CT_FLAG_PURE_COLORS, and not in high precision. A table type that
 * does not go with it gives way to the simple rule. With the first two, classes 0 and 1 print the eight
 * corners of the RGB cube with fixed inks, through the output curves. */
#define CT_PURE_NONE 0u    /* the default; goes with every table type */
#define CT_PURE_STRONG 1u  /* for types 3 to 5: red, green and blue have 80 % of their second ink */
#define CT_PURE_WEAK 2u    /* the same with 70 % */
#define CT_PURE_BOOSTED 3u /* for types 6 to 8: no fixed inks, only the boosts */

/* ---- Monochrome output and gray lines */

/* How monochrome output weighs R, G and B. The default follows from the printer identifier. */
#define CT_GRAY_NTSC_MORV 1u /* (30 R + 59 G + 11 B) / 100; any unknown number means this too */
#define CT_GRAY_SRGB 2u      /* (21 R + 72 G + 7 B) / 100 */
#define CT_GRAY_NTSC_PCL 3u  /* (5 R + 9 G + 2 B) / 16 */

/* From level 5, a class may have a curve for the black of monochrome output and of CT_BLACK_COMPLEMENT. */
#define CT_GRAY_CURVE_SIZE 256

/* How gray lines become black, from level 6. A table has 256 entries, by gray; the level that it gives goes
 * through the class's output curve of K, or in high precision its wide curve of K. */
#define CT_BLACK_COMPLEMENT 0u  /* 255 - gray: the default, and what an unknown type or no table means */
#define CT_BLACK_LEVELS 1u      /* the entries are levels */
#define CT_BLACK_FINE_LEVELS 2u /* the entries are four times the levels */

typedef struct CtBlackTables {
    const uint16_t* table;
    const void* unused;
} CtBlackTables;

/* ---- Levels 6 to 8
 *
 * Wide curves and boosts come as pointers to the library's own tables. The module may fill those or put its
 * own in their place, which stay its own. They are null for monochrome output (except the wide curve of K in
 * high precision) and when memory ran out. */

/* CT_CURVE_SIZE entries each, starting as (level + 2) / 4. Types 6 and 7 use their values as levels again,
 * and type 8 indexes only the first quarter, so a module with one of these types refills them. */
typedef uint16_t* CtWideCurves[CT_INK_COUNT];

/* The add-ratio tables of Y, M and C, starting as zeros: what types 6 and 7 add to the wide curve's value,
 * by level - CT_BOOST_START. The boost counts in full while the four limited levels sum to CT_FULL_INK at
 * most, and next to nothing above that. It applies to the keep-gray set and, with CT_FLAG_PURE_COLORS, to
 * class 0. Making class 0's table of Y null switches it off for all classes. Among sub-objects,
 * SUB_OBJECT_FIRST_ID plays the part of class 0: without it, none of them is boosted. */
#define CT_BOOST_START 3072
#define CT_BOOST_SIZE (CT_CURVE_SIZE - CT_BOOST_START)
#define CT_BOOSTED_INK_COUNT 3
typedef uint16_t* CtBoosts[CT_BOOSTED_INK_COUNT];

typedef struct CtHqCacheEntry {
    uint32_t key;
    uint32_t c, m, y, k;
} CtHqCacheEntry;

/* High precision takes its tables from here, not from CtConversion. */
typedef struct CtHqConversion {
    CtHqCacheEntry* caches[CT_SET_COUNT]; /* COLOR_CACHE_SIZE entries each, or null */
    const void* tables[CT_SET_COUNT];
} CtHqConversion;

/* ---- The question, level by level
 *
 * `value`, `word`, `flags`, `calibration` and `classFlags` come from the driver's CtParams. */

typedef int32_t (*InfoCtGetParams1)(InfoInstanceWord* instance, const char* model, uint16_t pdl,
                                    uint32_t* tableTypes, uint32_t* grayType, CtMaskingCache* maskingCaches);

typedef int32_t (*InfoCtGetParams2)(InfoInstanceWord* instance, const char* model, uint16_t pdl,
                                    uint32_t value, int32_t flags, int32_t word, CalibRecord0* calibration,
                                    uint32_t* tableTypes, uint32_t* grayType, CtConversion* conversions,
                                    CtSharedCurve* sharedCurves);

typedef int32_t (*InfoCtGetParams3)(InfoInstanceWord* instance, const char* model, uint16_t pdl,
                                    uint32_t value, int32_t flags, int32_t word, CalibRecord1* calibration,
                                    uint16_t* classFlags, uint32_t* tableTypes, uint32_t* grayType,
                                    CtConversion* conversions, CtOutputCurves* curves);

typedef int32_t (*InfoCtGetParams4)(InfoInstanceWord* instance, const char* model, uint16_t pdl,
                                    uint32_t value, int32_t flags, int32_t word, CalibRecord1* calibration,
                                    uint16_t* classFlags, uint32_t* tableTypes, uint32_t* grayType,
                                    CtConversion* conversions, CtOutputCurves* curves,
                                    uint32_t* pureColorType);

typedef int32_t (*InfoCtGetParams5)(InfoInstanceWord* instance, const char* model, uint16_t pdl,
                                    uint32_t value, int32_t flags, int32_t word, CalibRecord1* calibration,
                                    uint16_t* classFlags, uint32_t* tableTypes, uint32_t* grayType,
                                    CtConversion* conversions, CtOutputCurves* curves,
                                    uint32_t* pureColorType, const uint8_t** grayCurves);

/* `outputBits` is the width to which high precision shifts levels in a class without wide curves. Each of
 * `finalCurves` is the module's: a CtOutputCurves, or in high precision the same array of uint16_t. */
typedef int32_t (*InfoCtGetParams6)(InfoInstanceWord* instance, const char* model, uint16_t pdl,
                                    uint32_t value, int32_t flags, CalibRecord2* calibration,
                                    uint16_t* classFlags, uint32_t* tableTypes, CtConversion* conversions,
                                    CtOutputCurves* curves, uint32_t* pureColorType, CtWideCurves* wideCurves,
                                    uint32_t* blackTypes, CtBlackTables* blackTables,
                                    CtHqConversion* hqConversions, uint32_t* outputBits, CtBoosts* boosts,
                                    const void** finalCurves);

/* At levels 1 to 5 the library copies the gray curves, and the tables of each class of type 1 to 5 that has
 * both, and then releases the instance at once; if memory runs out, only at the end. Whatever it does not
 * copy must stay valid until the module is unloaded. Only level 1 gives up when `init` fails. */
typedef struct InfoCtLevel1 {
    InfoRelease release;
    InfoInit init;
    InfoCtGetParams1 getParams;
} InfoCtLevel1;

typedef struct InfoCtLevel2 {
    InfoRelease release;
    InfoInit init;
    InfoCtGetParams2 getParams;
} InfoCtLevel2;

typedef struct InfoCtLevel3 {
    InfoRelease release;
    InfoInit init;
    InfoCtGetParams3 getParams;
} InfoCtLevel3;

typedef struct InfoCtLevel4 {
    InfoRelease release;
    InfoInit init;
    InfoCtGetParams4 getParams;
} InfoCtLevel4;

typedef struct InfoCtLevel5 {
    InfoRelease release;
    InfoInit init;
    InfoCtGetParams5 getParams;
} InfoCtLevel5;

/* At levels 6 to 8 nothing is copied, and the instance lives until the end call. An enabled sub-object
 * converts with the tables and curves of its base class; a disabled one is converted as that class itself. */
typedef struct InfoCtLevel6 {
    InfoRelease release;
    InfoInit init;
    InfoClose close;
    InfoCtGetParams6 getParams;
    InfoGetNumber subObjectCount;
    InfoGetSubObject subObject;
} InfoCtLevel6;

typedef InfoCtLevel6 InfoCtLevel7;
typedef InfoCtLevel6 InfoCtLevel8;

ZOEPCM_END_DECLS

#endif
