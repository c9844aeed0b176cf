/* Colour matching: the application's RGB to the printer's RGB, or to gray.
 *
 * Each object class is either matched from a source to a destination ICC profile or passed through a gamma
 * curve; the output conversion that the printer's info module chose comes last (see info_module.h).
 *
 * The zocms calls of <zoepcm/driver.h> are the short way to use this component. The calls here add the
 * driver's own profile names and directories, single colours, whole bitmaps and gray without matching. */
#ifndef ZOEPCM_CMS_H
#define ZOEPCM_CMS_H

#include <zoepcm/info_module.h>

ZOEPCM_BEGIN_DECLS

typedef struct CmContext CmContext;

/* Output types. */
#define CM_OUTPUT_MONOCHROME 1u
#define CM_OUTPUT_COLOR 2u

/* Object kinds. */
#define CM_KIND_CURVE 0u  /* not matched: a gamma curve only */
#define CM_KIND_ENGINE 1u /* matched through ICC profiles */
#define CM_KIND_MODULE 2u /* matched by an external colour module; for the larger context layout only */

/* Line formats. A gray format reads the same pixels as its namesake and writes one byte for each. */
#define CM_FORMAT_RGB 0u
#define CM_FORMAT_BGR 1u
#define CM_FORMAT_BGRX 2u
#define CM_FORMAT_RGB_TO_GRAY 3u
#define CM_FORMAT_BGR_TO_GRAY 4u
#define CM_FORMAT_BGRX_TO_GRAY 5u

/* ---- What the driver describes */

/* Mode selectors. Any other value counts as CM_MATCH_ALL. */
#define CM_MATCH_ALL 0u
#define CM_MATCH_CLASS_2 1u /* in colour output, classes 0 and 1 get the identity curve */
#define CM_PASS_CLASS_0 2u  /* class 0 is not matched; in colour output it is not converted either */

typedef struct CmState {
    uint32_t callerWord; /* kept in the context, and never read */
    uint32_t printerId;  /* the start call fills this in, in its own copy */
    uint16_t outputType;
    uint8_t reserved[20];
    uint16_t profileResolution;   /* for the module's choice of destination profile */
    uint16_t thresholdResolution; /* picks the column of the sub-objects' thresholds */
    uint16_t spareResolution;
    uint16_t mode; /* for the module's choice of destination profile */
    uint16_t modeSelector;
} CmState;

/* Layout words. Any other value reads the records as CM_RECORDS_SECOND does. */
#define CM_RECORDS_FIRST 256u
#define CM_RECORDS_SECOND 512u

/* The most characters that a source profile's name may have, if its field has the room. */
#define CM_SOURCE_NAME_LENGTH 28

/* One class's choices, as in CmObjSelector of driver.h. The profile is named within the source directory; a
 * name that is too long, is not terminated or has a ".." segment gives no profile. */
typedef union CmObjParam {
    struct {
        uint8_t kind, method, gammaIndex;
        uint8_t reserved[15];
        char sourceName[38];
    } first;
    struct {
        uint8_t reserved[36];
        uint8_t kind, method, gammaIndex, spare;
        char sourceName[16];
    } second;
} CmObjParam;

/* Kinds of viewing condition. */
#define CM_VIEWING_NONE 0u
#define CM_VIEWING_6500K 1u
#define CM_VIEWING_5000K 2u
#define CM_VIEWING_XYZ 3u
#define CM_VIEWING_LUMINANCE 4u

/* Only an external colour module is told these. */
typedef struct CmViewing {
    uint32_t kind;
    uint16_t white[3]; /* X, Y, Z in ten-thousandths */
    uint16_t spare;
    uint32_t luminance; /* in thousandths */
    uint16_t flag;
    uint16_t option;    /* reaches the module as 0 if it is 1, else as -1 */
    uint16_t extraStep; /* nonzero: the module's `prepareExtra` is called */
    uint8_t reserved[34];
} CmViewing;

#define CM_REPLACEMENT_NAME_SIZE 260

typedef struct CmDevMode {
    CmObjParam objects[OBJECT_CLASS_COUNT];
    uint8_t modes[2]; /* like `moreModes`, copied and never read */
    uint16_t layout;  /* which member of each CmObjParam holds */
    uint8_t moreModes[7];
    uint8_t spare;
    /* If not empty, replaces what follows the last slash of the class's source name, under the same rules. */
    wchar_t replacementNames[OBJECT_CLASS_COUNT][CM_REPLACEMENT_NAME_SIZE];
    CmViewing viewing[OBJECT_CLASS_COUNT];
    uint8_t reserved[32];
} CmDevMode;

/* What a RenameList entry names. */
#define CM_RENAME_MODULE_FILE 0u
#define CM_RENAME_MODULE_DIRECTORY 1u /* loses one trailing slash */
#define CM_RENAME_FIRST_METHOD 2u     /* to 7; loses a three-letter extension */

/* An entry with another id, or whose text is null or does not fit, is skipped. */
typedef struct RenameEntry {
    uint32_t id;
    const wchar_t* text;
} RenameEntry;

typedef struct RenameList {
    uint32_t count;
    const RenameEntry* entries;
} RenameList;

/* ---- Start and end. What zocmsInitialize and zocmsTerminate say holds here too. */

/* Copies the records, reads the profiles and reads the info module. A directory that is null or too long
 * holds no profiles. Answers null for a missing record and when there is no memory for the context itself;
 * later lack of memory does what zocmsInitialize says. */
ZOEPCM_API CmContext* PrepareCMExt(const CmState* state, const CmDevMode* devMode,
                                   const wchar_t* sourceDirectory, const wchar_t* destinationDirectory,
                                   uint32_t* lutIds, const char* model, uint16_t pdl,
                                   const char* dataDirectory);

/* The same in the larger context layout, leaving gszDllDir as it is. There, transforms come from an external
 * colour module that the caller must put into the context (see lowlevel/cms_context.h) and the engine is not
 * started; until the caller has seen to both, lines of matched classes fail. `renames` may be null. */
ZOEPCM_API CmContext* PrepareCMExt2(const CmState* state, const CmDevMode* devMode,
                                    const wchar_t* sourceDirectory, const wchar_t* destinationDirectory,
                                    uint32_t* lutIds, const char* model, uint16_t pdl,
                                    const RenameList* renames);

/* PrepareCMExt2 if `renames` has a CM_RENAME_MODULE_FILE entry or the info module's level is above 3; null
 * if that level cannot be asked. Otherwise turns CM_KIND_MODULE into CM_KIND_ENGINE in the caller's record
 * and calls PrepareCMExt with an empty data directory. */
ZOEPCM_API CmContext* PrepareCMExExt(const CmState* state, CmDevMode* devMode, const wchar_t* sourceDirectory,
                                     const wchar_t* destinationDirectory, uint32_t* lutIds, const char* model,
                                     uint16_t pdl, const RenameList* renames);

/* Ends a context of either layout, and the engine's process-wide context with it. */
ZOEPCM_API uint32_t FinishCMExt(CmContext* context);

/* ---- Conversion */

/* As zocmsMatchLine. In CM_FORMAT_BGRX, a matched line leaves the destination's fourth bytes alone, and any
 * other line copies them. */
ZOEPCM_API uint32_t ExecuteCMLine(CmContext* context, const uint8_t* source, uint8_t* destination,
                                  uint32_t count, uint32_t object, uint32_t format);

#define CM_COLOR_FAILED 0xFFFFFFFFu

/* Converts one colour: 0x00BBGGRR in the two RGB formats, 0x00RRGGBB in the others. The answer is arranged
 * alike, or is a gray value, or CM_COLOR_FAILED. Unlike in a line, black and white stay as they are. */
ZOEPCM_API uint32_t ExecuteCM(CmContext* context, uint32_t color, uint32_t object, uint32_t format);

/* Convert a bitmap, in place or into another. Source rows are padded to a multiple of 4 bytes, and the
 * destination has the same row step even in a gray format. All rows are tried; 0 means that one failed. */
ZOEPCM_API uint32_t ExecuteCM_1Plane_S2S_DIB(CmContext* context, uint8_t* bitmap, int32_t width,
                                             int32_t height, uint32_t object, uint32_t format);
ZOEPCM_API uint32_t ExecuteCM_1Plane_S2D_DIB(CmContext* context, const uint8_t* source, uint8_t* destination,
                                             int32_t width, int32_t height, uint32_t object, uint32_t format);

/* The class's gray conversion alone, without matching, curve or sub-objects. Gray formats only. */
ZOEPCM_API uint32_t ExecuteGT(CmContext* context, uint32_t color, uint32_t object, uint32_t format);
ZOEPCM_API uint32_t ExecuteGTLine(CmContext* context, const uint8_t* source, uint8_t* destination,
                                  uint32_t count, uint32_t object, uint32_t format);

/* ---- Queries */

/* The CM_RGB_ conversion that the module chose. */
ZOEPCM_API uint32_t cms_GetCorrectionType(const CmContext* context);

/* Answers 1 and the sub-object's threshold at that resolution, or 0 and a threshold of 0. */
ZOEPCM_API uint32_t CMS_GetSubObjThreshold(const CmContext* context, uint16_t id, uint16_t resolution,
                                           uint16_t* threshold);

ZOEPCM_END_DECLS

#endif
