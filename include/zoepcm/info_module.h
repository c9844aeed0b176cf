/* The contract with info modules, and the tables that they offer to colour matching.
 *
 * An info module is a shared library that holds the parameters of one family of printers. Each start call
 * of the front end loads it from /usr/lib, under the name that GetInfoFileName gives for the driver's model
 * name and page-description-language value (PDL), and then
 *
 *   1. asks CMI_GetLevelInfo which interface level the module offers to that component,
 *   2. asks CMI_GetEntryPoint for that level's table of functions,
 *   3. calls the table's `init`, and after it the other slots, all on the thread of the start call.
 *
 * The component's end call unloads the module. Any slot may be null. Whatever is missing (module, export,
 * level, table, slot or answer) leaves the built-in default in place, and the driver is not told.
 *
 * To write a module, include this header and define the two exports; there is nothing to link. The tables
 * for the other components are in info_module_ct.h and info_module_ht.h. */
#ifndef ZOEPCM_INFO_MODULE_H
#define ZOEPCM_INFO_MODULE_H

#include <zoepcm/base.h>

ZOEPCM_BEGIN_DECLS

/* ---- What all components share */

typedef uint32_t InfoKind;
#define INFO_KIND_HT 1u /* halftoning: levels 1 to 3 */
#define INFO_KIND_CT 2u /* colour conversion: levels 1 to 8 */
#define INFO_KIND_CM 3u /* colour matching: levels 1 to 4 */

/* Stands for the table type of the kind and level in question, such as InfoCmLevel1. */
typedef void InfoEntryTable;

/* Export: the level offered to a component; 0 or less for none. `model` is the driver's, and may be null. */
ZOEPCM_API int32_t CMI_GetLevelInfo(const char* model, uint16_t pdl, InfoKind kind,
                                    const char* dataDirectory);

/* Export: that level's table, or null. */
ZOEPCM_API const InfoEntryTable* CMI_GetEntryPoint(InfoKind kind, int32_t level);

/* The module's own word in each context, wide enough for a pointer. Every slot gets its address first. */
typedef uintptr_t InfoInstanceWord;

/* Starts an instance and stores a nonzero word; leaving the word 0 means failure. */
typedef void (*InfoInit)(InfoInstanceWord* instance, const char* model, const char* dataDirectory);

/* Ends the instance. */
typedef void (*InfoRelease)(InfoInstanceWord* instance);

/* Says that there will be no more questions. The tables handed out stay in use until the release. */
typedef void (*InfoClose)(InfoInstanceWord* instance);

/* A question whose answer is one number. */
typedef uint32_t (*InfoGetNumber)(InfoInstanceWord* instance, const char* model, uint16_t pdl);

/* The driver sorts what it draws into three object classes, each with settings of its own. */
#define OBJECT_CLASS_COUNT 3u

/* A sub-object is a finer class, such as small text. An object argument whose bits 0 to 14 are 3 or more is
 * looked up among the module's sub-objects:
 *
 *   - with SUB_OBJECT_BY_ID set, the first entry whose id equals the argument wins;
 *   - without it, bits 8 to 14 are a size. Among the entries whose id has the argument's low two bits, the
 *     first with the smallest threshold above that size wins.
 *
 * Without an enabled winner, the argument's low two bits are the object class.
 *
 * Colour matching and colour conversion have room for three sets of sub-object settings: one for each of
 * the two ids below, and one that all other ids share, where the last enabled entry wins. */
#define SUB_OBJECT_BY_ID 0x8000u
#define SUB_OBJECT_FIRST_ID 0x8101u
#define SUB_OBJECT_SECOND_ID 0x8201u

typedef struct SubObjEntry {
    uint32_t id;
    uint32_t enabled;       /* exactly 1: the sub-object gets settings of its own */
    uint32_t baseClass;     /* whose settings it starts from; above 2, the entry counts as disabled */
    uint32_t thresholds[4]; /* for 300, 600 and 1,200 dpi, and for every other resolution */
} SubObjEntry;

/* A module that announces more sub-objects than this gets none. */
#define SUB_OBJECT_MAX_COUNT 65535u

/* Fills in the words of SubObjEntry for a number from 1 to the count, and answers nonzero if it did. */
typedef uint32_t (*InfoGetSubObject)(InfoInstanceWord* instance, const char* model, uint16_t pdl,
                                     uint32_t number, uint32_t* id, uint32_t* enabled, uint32_t* baseClass,
                                     uint32_t* threshold300, uint32_t* threshold600, uint32_t* threshold1200,
                                     uint32_t* thresholdOther);

/* Recently converted colours. The entry of a colour is R + G / 2 + 2 B. */
#define COLOR_CACHE_SIZE 893

typedef struct ColorCacheEntry {
    uint32_t key;     /* 0x00BBGGRR */
    uint8_t value[4]; /* R, G, B and a spare byte in colour matching; C, M, Y, K in colour conversion */
} ColorCacheEntry;

typedef struct ColorCache {
    ColorCacheEntry entries[COLOR_CACHE_SIZE];
} ColorCache;

/* ---- Colour matching
 *
 * An object class is either matched, from a source to a destination ICC profile, or passed through a curve
 * of 256 bytes that serves all three channels. An output conversion follows. The module is asked, class by
 * class, for the destination profile of the former and for the tables of the latter. The PDL comes with bit
 * 0x8 cleared; `outputType` is 1 for monochrome and 2 for colour. */

/* The conversion of lines that stay RGB. Matched classes get theirs from the destination profile, so it
 * applies to the others. In monochrome output it puts the gray of that space in all three channels, for
 * every class. */
#define CM_RGB_NONE 0u   /* the default */
#define CM_RGB_TZR 1u    /* to the copier line's RGB, by a fixed matrix */
#define CM_RGB_DEVICE 2u /* through the module's device table */

/* The conversion of lines that become gray. The default is CM_GRAY_NTSC_PCL for the PDLs 0x100, 0x110 and
 * 0x200, else CM_GRAY_SRGB. */
#define CM_GRAY_TZR 1u       /* the copier line's gray, weighted in linear light */
#define CM_GRAY_SRGB 2u      /* (21 R + 72 G + 7 B) / 100; any unknown number means this too */
#define CM_GRAY_NTSC_PCL 3u  /* (5 R + 9 G + 2 B) / 16 */
#define CM_GRAY_NTSC_MORV 4u /* (30 R + 59 G + 11 B) / 100 */
#define CM_GRAY_DEVICE 5u    /* sRGB's weights, then the device table as a curve if the class has one */

#define CM_CURVE_SIZE 256
#define CM_NAME_SCRATCH_SIZE 1024

/* The device table has 16 x 16 x 16 nodes, at the inputs 0, 17, ... 255. Node r + 16 g + 256 b has four
 * bytes: R, G, B and one that is not read. The gray conversions read its first 256 bytes as a curve. */
#define CM_DEVICE_TABLE_SIZE 16384

/* The destination profile's file name within the driver's profile directory, or null for the default. It
 * may be built in `scratch`, which has CM_NAME_SCRATCH_SIZE bytes. If the named file is not an RGB profile,
 * the class goes unmatched. */
typedef const char* (*InfoCmGetProfileName1)(InfoInstanceWord* instance, const char* model, uint16_t pdl,
                                             uint16_t outputType, uint16_t resolution, uint16_t mode,
                                             uint8_t method, char* scratch);

/* The same from level 2 on. `useSystemDirectory` is the module's own answer to that slot: if it is 1,
 * monochrome output looks for the file in the engine's system profile directory instead. */
typedef const char* (*InfoCmGetProfileName)(InfoInstanceWord* instance, const char* model, uint16_t pdl,
                                            uint16_t outputType, uint16_t resolution, uint16_t mode,
                                            uint8_t method, uint32_t useSystemDirectory, char* scratch);

/* A number that is only handed on to the driver. `kind` is the one that the driver gave the class. */
typedef uint32_t (*InfoCmGetLutId)(InfoInstanceWord* instance, const char* model, uint16_t pdl, uint8_t kind);

/* The curve for a gamma index from 0 to 3, or null for the default. It is copied. */
typedef const uint8_t* (*InfoCmGetCurve)(InfoInstanceWord* instance, const char* model, uint16_t pdl,
                                         uint16_t outputType, uint8_t gammaIndex);

/* The class's curve and device table, or null. Both are used in place until the release. */
typedef const uint8_t* (*InfoCmGetDeviceCurve)(InfoInstanceWord* instance, const char* model, uint16_t pdl,
                                               uint16_t outputType, uint8_t gammaIndex, uint32_t objectClass);
typedef const uint8_t* (*InfoCmGetDeviceTable)(InfoInstanceWord* instance, const char* model, uint16_t pdl,
                                               uint16_t outputType, uint8_t kind, uint32_t objectClass);

/* At levels 1 and 2 the instance is released before the start call returns. */
typedef struct InfoCmLevel1 {
    InfoRelease release;
    InfoInit init;
    InfoCmGetProfileName1 profileName;
    InfoCmGetLutId lutId;
    InfoCmGetCurve curve;
} InfoCmLevel1;

typedef struct InfoCmLevel2 {
    InfoRelease release;
    InfoInit init;
    InfoCmGetProfileName profileName;
    InfoCmGetLutId lutId;
    InfoCmGetCurve curve;
    InfoGetNumber rgbConversion;  /* a CM_RGB_ number */
    InfoGetNumber grayConversion; /* a CM_GRAY_ number */
    InfoGetNumber useSystemDirectory;
} InfoCmLevel2;

/* At levels 3 and 4 the instance lives until the end call. `profileName` is asked again for each enabled
 * sub-object whose base class is matched. */
typedef struct InfoCmLevel3 {
    InfoRelease release;
    InfoInit init;
    InfoClose close;
    InfoCmGetProfileName profileName;
    InfoCmGetLutId lutId;
    InfoCmGetDeviceCurve curve;
    InfoGetNumber rgbConversion;
    InfoGetNumber grayConversion;
    InfoGetNumber useSystemDirectory;
    InfoCmGetDeviceTable deviceTable;
    InfoGetNumber subObjectCount;
    InfoGetSubObject subObject;
} InfoCmLevel3;

/* A level above 3 also makes PrepareCMExExt choose the context layout for an external colour module. */
typedef InfoCmLevel3 InfoCmLevel4;

ZOEPCM_END_DECLS

#endif
