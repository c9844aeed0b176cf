/* The inside of a colour-matching context, and the interface to an external colour module. */
#ifndef ZOEPCM_LOWLEVEL_CMS_CONTEXT_H
#define ZOEPCM_LOWLEVEL_CMS_CONTEXT_H

#include <zoepcm/cms.h>
#include <zoepcm/lowlevel/frontend.h>
#include <zoepcm/match.h>

ZOEPCM_BEGIN_DECLS

/* The front end's only way to the engine: the process-wide calls. */
typedef struct MoxEntryTable {
    EngineError (*createXform)(ProfileDescriptor* source, ProfileDescriptor* destination,
                               ProfileDescriptor* proof, Xform** xform, ProgressCallback progress,
                               UserWord user, XformFlags flags, uint16_t intent);
    EngineError (*disposeXform)(Xform* xform);
    EngineError (*matchColors)(Xform* xform, const Color* source, Color* destination, uint32_t count);
    EngineError (*matchPixmap)(Xform* xform, const Pixmap* source, const Pixmap* destination,
                               ProgressCallback progress, UserWord user);
    EngineError (*initialize)(const uint32_t* version);
    EngineError (*terminate)(void);
    EngineError (*systemProfilePath)(char* buffer, uint16_t size);
} MoxEntryTable;

/* ---- An object class */

typedef struct CmCurveSettings {
    const uint8_t* table;
    uint32_t ownsTable;
    const uint8_t* deviceTable; /* the module's, or null */
    ColorCache* cache;          /* of the device table's results, or null */
} CmCurveSettings;

typedef struct CmMatchSettings {
    Xform* xform; /* made on first use */
    uint16_t intent;
    ProfileDescriptor source;
    ProfileDescriptor destination;
} CmMatchSettings;

typedef struct CmObject {
    uint8_t prepared;
    uint8_t kind; /* drops to CM_KIND_CURVE if no transform can be made */
    uint8_t givenKind;
    uint8_t passes; /* counts as matched, but has no transform and changes nothing */
    union {
        CmCurveSettings curve; /* for CM_KIND_CURVE */
        CmMatchSettings match; /* for every other kind */
    } as;
    /* The object's own copies of its profiles, read from their files and checked when it was set up, so that
     * a file changed afterwards changes nothing. Blocks of zoWclHeapAlloc that the object frees with
     * zoWclHeapFree, or null; the names go back to when they were mapped views of the files. */
    const void* sourceView;
    const void* destinationView;
} CmObject;

/* The output conversions of lowlevel/cms_conversions.h. */
typedef uint32_t CmColorConversion(CmContext* context, uint32_t color, uint32_t objectClass, uint32_t format);
typedef void CmLineConversion(CmContext* context, const uint8_t* source, uint8_t* destination, int32_t count,
                              uint32_t objectClass, uint32_t format);

/* ---- An external colour module
 *
 * The library loads none. Whoever does fills in `colorModule`, in the sub-object context too, before the
 * first line. A class's first use then calls the slots that are set, from `openProfile` on; CM_KIND_ENGINE
 * skips those between it and `createXform`. Any answer but 0 ends the sequence, and the class goes
 * unmatched. The engine runs the transform and disposes of it. */

typedef uintptr_t ColorModuleProfile;

#define COLOR_MODULE_FLAGS_ENGINE 0xD02u /* the creation flags for CM_KIND_ENGINE */
#define COLOR_MODULE_FLAGS_MODULE 0xA02u /* and for CM_KIND_MODULE */

typedef struct ColorModuleTable {
    /* A memory block's descriptor. A profile that is missing, damaged or not RGB (see set_1obj2) comes with a
     * null address. */
    uint32_t (*openProfile)(ProfileDescriptor* descriptor, ColorModuleProfile* profile, uint32_t mode);
    uint32_t (*closeProfile)(ColorModuleProfile profile);
    /* Called last, without a proof profile and a progress callback. */
    uint32_t (*createXform)(ColorModuleProfile source, ColorModuleProfile destination,
                            ColorModuleProfile proof, Xform** xform, ProgressCallback progress, UserWord user,
                            uint32_t flags, uint16_t intent);
    /* Paths are the directory, a backslash and a method: the first for the source, the rest for the
     * destination. */
    uint32_t (*setMethodFiles)(ColorModuleProfile profile, const char* path1, const char* path2,
                               const char* path3, const char* path4, const char* path5);
    /* One of these two, by the class's CmViewing. */
    uint32_t (*setViewingXyz)(ColorModuleProfile destination, float x, float y, float z, uint16_t flag,
                              int32_t option);
    uint32_t (*setViewingWhite)(ColorModuleProfile destination, uint32_t kelvin, float luminance,
                                uint16_t flag, int32_t option);
    uint32_t (*prepareDestination)(ColorModuleProfile destination);
    uint32_t (*preparePair)(ColorModuleProfile source, ColorModuleProfile destination);
    uint32_t (*prepareExtra)(ColorModuleProfile source, ColorModuleProfile destination, uintptr_t zero1,
                             uintptr_t zero2, uintptr_t zero3);
} ColorModuleTable;

/* ---- The context */

#define CM_LAYOUT_FIRST 0x01000000u
#define CM_LAYOUT_LARGER 0x02000000u

#define CM_PATH_SIZE 1024
#define CM_METHOD_COUNT 6

struct CmContext {
    uint32_t layout; /* of the main context only */
    uint32_t callerWord;
    uint16_t outputType;
    uint8_t sourceDirectoryLost; /* it was null or too long, which is not the same as empty */
    uint8_t destinationDirectoryLost;
    CmObject objects[OBJECT_CLASS_COUNT];
    MoxEntryTable engine;
    WclHandle* infoModule;
    CmState state;
    CmDevMode devMode;
    uint32_t* lutIds;
    wchar_t destinationDirectory[CM_PATH_SIZE];
    InfoInstance instance;
    uint32_t rgbConversion;
    uint32_t grayConversion;
    uint32_t workSize;
    uint8_t* work; /* holds a line between matching and the gray conversion */
    CmColorConversion* grayColor[OBJECT_CLASS_COUNT];
    CmLineConversion* grayLine[OBJECT_CLASS_COUNT];
    CmColorConversion* rgbColor[OBJECT_CLASS_COUNT]; /* null: none */
    CmLineConversion* rgbLine[OBJECT_CLASS_COUNT];
    SubObjTable* subObjects;
    wchar_t sourceDirectory[CM_PATH_SIZE];
    /* Its objects are the sub-objects. It owns their profile copies and transforms, and borrows all else. */
    CmContext* subContext;

    /* The rest serves CM_LAYOUT_LARGER only. */
    ColorModuleTable colorModule;
    ColorModuleProfile moduleSources[OBJECT_CLASS_COUNT];
    ColorModuleProfile moduleDestinations[OBJECT_CLASS_COUNT];
    wchar_t moduleFile[CM_PATH_SIZE];
    char moduleDirectory[CM_PATH_SIZE];
    char methods[CM_METHOD_COUNT][CM_PATH_SIZE];
};

ZOEPCM_END_DECLS

#endif
