/* The inside of an ink-conversion context, and the steps of starting one. Only CT_startEx makes a context
 * that these calls and the end calls accept: it keeps more behind the fields shown here. */
#ifndef ZOEPCM_LOWLEVEL_CT_CONTEXT_H
#define ZOEPCM_LOWLEVEL_CT_CONTEXT_H

#include <zoepcm/info_module_ct.h>
#include <zoepcm/lowlevel/ct_kernels.h>
#include <zoepcm/lowlevel/frontend.h>

ZOEPCM_BEGIN_DECLS

/* Which of a class's pointers lead to copies that ct_ReleaseMemory frees. */
typedef struct CtCopyFlags {
    uint32_t tables[CT_SET_COUNT];
    uint32_t grayCurve;
} CtCopyFlags;

/* info_module_ct.h describes the settings. */
struct CtContext {
    CtParams params;
    uint32_t tableTypes[OBJECT_CLASS_COUNT];
    uint32_t grayType;
    uint32_t hasMmx; /* always 0 */
    CtSharedCurve sharedCurves[CT_INK_COUNT];
    CtMaskingCache maskingCaches[OBJECT_CLASS_COUNT];
    CtConversion conversions[OBJECT_CLASS_COUNT];
    CtColorKernel* colorKernels[OBJECT_CLASS_COUNT]; /* null in high precision */
    CtLineKernel* lineKernels[OBJECT_CLASS_COUNT];
    CtGrayColorKernel* grayColorKernel;
    CtGrayLineKernel* grayLineKernel;
    CtOutputCurves outputCurves[OBJECT_CLASS_COUNT];
    WclHandle* module;
    InfoInstance instance;
    uint32_t pureColorType;
    const uint8_t* grayCurves[OBJECT_CLASS_COUNT];
    CtCopyFlags copies[OBJECT_CLASS_COUNT];
    CtHqColorKernel* hqColorKernels[OBJECT_CLASS_COUNT]; /* null except in high precision */
    CtWideCurves wideCurves[OBJECT_CLASS_COUNT];
    uint32_t blackTypes[OBJECT_CLASS_COUNT];
    CtBlackColorKernel* blackColorKernels[OBJECT_CLASS_COUNT];
    CtBlackLineKernel* blackLineKernels[OBJECT_CLASS_COUNT];
    CtBlackTables blackTables[OBJECT_CLASS_COUNT];
    CtHqConversion hqConversions[OBJECT_CLASS_COUNT];
    uint32_t outputBits[OBJECT_CLASS_COUNT];
    CtBoosts boosts[OBJECT_CLASS_COUNT];
    const void* finalCurves[OBJECT_CLASS_COUNT];
    uint16_t inkLimits[CT_INK_COUNT]; /* as levels */
    SubObjTable* subObjects;
    CtContext* subContext; /* holds up to three sub-objects as its classes, and owns nothing */
};

/* Loads the printer's module, reads it and chooses the kernels. Answers 1 if a module was loaded. */
ZOEPCM_API int32_t ct_GetParamFromInfoFile(CtContext* context, const char* model, uint16_t pdl);

/* Reads the loaded module, or one level's table. Each answers what the module's getParams did, or 0. */
ZOEPCM_API int32_t ct_GetExternalParam(CtContext* context, const char* model, uint16_t pdl);
ZOEPCM_API int32_t ct_GetExternalParamL1(CtContext* context, const char* model, uint16_t pdl,
                                         const InfoCtLevel1* table);
ZOEPCM_API int32_t ct_GetExternalParamL2(CtContext* context, const char* model, uint16_t pdl,
                                         const InfoCtLevel2* table);
ZOEPCM_API int32_t ct_GetExternalParamL3(CtContext* context, const char* model, uint16_t pdl,
                                         const InfoCtLevel3* table);
ZOEPCM_API int32_t ct_GetExternalParamL4(CtContext* context, const char* model, uint16_t pdl,
                                         const InfoCtLevel4* table);
ZOEPCM_API int32_t ct_GetExternalParamL5(CtContext* context, const char* model, uint16_t pdl,
                                         const InfoCtLevel5* table);
ZOEPCM_API int32_t ct_GetExternalParamL6(CtContext* context, const char* model, uint16_t pdl,
                                         const InfoCtLevel6* table);
ZOEPCM_API int32_t ct_GetExternalParamL7(CtContext* context, const char* model, uint16_t pdl,
                                         const InfoCtLevel7* table);
ZOEPCM_API int32_t ct_GetExternalParamL8(CtContext* context, const char* model, uint16_t pdl,
                                         const InfoCtLevel8* table);

/* Copies the tables of a module of levels 1 to 5. If every copy succeeds, releases the module's instance and
 * answers 1; otherwise 0. */
ZOEPCM_API int32_t ct_EfficientMemory(CtContext* context);

/* Frees those copies. Answers 1, for a null context too. */
ZOEPCM_API int32_t ct_ReleaseMemory(CtContext* context);

/* Fills the kernel slots, those of the sub-objects included, from the flags and the types. */
ZOEPCM_API void ct_LoopInitEx(CtContext* context);

/* Looks a sub-object up. Answers the sub-object context if an entry wins, enabled or not, else `context`,
 * and rewrites *object to the class there. The kernel slots of a disabled entry may be null. */
ZOEPCM_API CtContext* SetSubObjParamCT(CtContext* context, uint32_t* object);

/* CT_1RasterEx in high precision. */
ZOEPCM_API int32_t ct_1RasterExHQ(CtContext* context, const uint8_t* source, void* destination,
                                  int32_t leftPad, int32_t count, int32_t rightPad, uint32_t format,
                                  uint32_t set, uint32_t object);

/* Answers 0. */
ZOEPCM_API int32_t IsAvailableMMX(void);

ZOEPCM_END_DECLS

#endif
