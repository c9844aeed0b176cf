/* The steps that make up the colour-matching calls of cms.h. A name that ends in 2 is the step for the
 * larger context layout. */
#ifndef ZOEPCM_LOWLEVEL_CMS_STEPS_H
#define ZOEPCM_LOWLEVEL_CMS_STEPS_H

#include <zoepcm/lowlevel/cms_context.h>

ZOEPCM_BEGIN_DECLS

/* ---- Building a context */

/* A context before its info module is read and its output conversions are chosen. The PDL is ignored. */
ZOEPCM_API CmContext* PrepareCM(const CmState* state, const CmDevMode* devMode,
                                const wchar_t* sourceDirectory, const wchar_t* destinationDirectory,
                                uint32_t* lutIds, uint16_t pdl);
ZOEPCM_API CmContext* PrepareCM2(const CmState* state, const CmDevMode* devMode,
                                 const wchar_t* sourceDirectory, const wchar_t* destinationDirectory,
                                 uint32_t* lutIds, uint16_t pdl, const RenameList* renames);

/* Fill in the table of engine calls; 0 for a null context. There is nothing to release. */
ZOEPCM_API uint32_t SetupMOX(CmContext* context, ...);
ZOEPCM_API uint32_t SetupMOX2(CmContext* context, ...);
ZOEPCM_API void ReleaseMOX(CmContext* context);
ZOEPCM_API void ReleaseMOX2(CmContext* context);

/* Clear the three identifiers, if there is an array. */
ZOEPCM_API void SetLutID(const CmState* state, const CmDevMode* devMode, uint32_t* lutIds);
ZOEPCM_API void SetLutID2(const CmState* state, const CmDevMode* devMode, uint32_t* lutIds);

/* Applies the list to the names that are kept for a colour module. */
ZOEPCM_API void GetReNameString(CmContext* context, const RenameList* renames);

/* What the mode selector asks of one class. */
#define CM_PASS_NONE 0u
#define CM_PASS_UNMATCHED 1u /* in colour output, the identity curve */
#define CM_PASS_UNCHANGED 2u /* in colour output nothing at all, else the identity curve */

/* Sets up an object from its record and reads its profiles into copies of its own (see CmObject). A file that
 * is not a whole profile, whose header claims more than 64 MiB, or whose header does not give RGB as its data
 * colour space, is left out as if it were missing, and nothing after its header is read; the same holds for
 * the profiles that the info module names and those of sub-objects. */
ZOEPCM_API void set_1obj2(CmObject* object, const CmObjParam* record, const wchar_t* sourceDirectory,
                          const wchar_t* destinationDirectory, uint16_t layout, const CmState* state,
                          uint16_t pass, const wchar_t* replacementName);

/* The same without a replacement name, and with neither mode nor client version in the descriptors. */
ZOEPCM_API void set_1obj(CmObject* object, const CmObjParam* record, const wchar_t* sourceDirectory,
                         const wchar_t* destinationDirectory, uint16_t layout, const CmState* state,
                         uint16_t pass);

/* What follows the directory in a profile's path, slash included. Both return `output`, which needs
 * CM_SOURCE_NAME_LENGTH + 2 characters. */
ZOEPCM_API wchar_t* GetSrcPrfName(wchar_t* output, const char* name);
ZOEPCM_API wchar_t* GetDstPrfName(const CmState* state, wchar_t* output);

/* Copies the fields up to `moreModes`, and turns CM_KIND_MODULE into CM_KIND_ENGINE in the copy. */
ZOEPCM_API void ConvertDevMode(CmDevMode* destination, const CmDevMode* source);

/* Choose each class's output conversions and allocate the work buffer. CM_KIND_MODULE counts as matched in
 * the second only. */
ZOEPCM_API void CmsConv_LoopInit(CmContext* context);
ZOEPCM_API void CmsConv_LoopInit2(CmContext* context);

/* ---- Reading the info module */

/* Loads the module into the context and reads it. Answers whether it loaded. */
ZOEPCM_API uint32_t cms_GetParamFromInfoFile(CmContext* context, const char* model, uint16_t pdl);

/* Read the loaded module at the level that it offers, or read a given table. 0 means that nothing was. */
ZOEPCM_API uint32_t cms_GetExternalParam(CmContext* context, const char* model, uint16_t pdl);
ZOEPCM_API uint32_t cms_GetExternalParamL1(CmContext* context, const char* model, uint16_t pdl,
                                           const InfoCmLevel1* table);
ZOEPCM_API uint32_t cms_GetExternalParamL2(CmContext* context, const char* model, uint16_t pdl,
                                           const InfoCmLevel2* table);
ZOEPCM_API uint32_t cms_GetExternalParamL3(CmContext* context, const char* model, uint16_t pdl,
                                           const InfoCmLevel3* table);
ZOEPCM_API uint32_t cms_GetExternalParamL4(CmContext* context, const char* model, uint16_t pdl,
                                           const InfoCmLevel4* table);

/* Read a matched sub-object's own profiles, as set_1obj2 does. */
ZOEPCM_API void cms_SetSubObjProfileL3(CmContext* context, const char* model, uint16_t pdl,
                                       const InfoCmLevel3* table, uint32_t baseClass,
                                       uint32_t useSystemDirectory, CmObject* subObject);
ZOEPCM_API void cms_SetSubObjProfileL4(CmContext* context, const char* model, uint16_t pdl,
                                       const InfoCmLevel4* table, uint32_t baseClass,
                                       uint32_t useSystemDirectory, CmObject* subObject);

/* Loads the module just to ask for its colour-matching level. Answers whether it could be asked. */
ZOEPCM_API uint32_t cms_GetOrvanelFlagFromInfoFile(const char* model, uint16_t pdl, int32_t* level);

/* ---- Converting */

/* The class in an object argument's low two bits, where 3 counts as 0. */
ZOEPCM_API uint32_t GetBaseObjectID(uint32_t object);

/* Return the context that serves the object argument, and rewrite that to the class within it. */
ZOEPCM_API CmContext* SetSubObjParamCM(CmContext* context, uint32_t* object);
ZOEPCM_API CmContext* SetSubObjParamCM2(CmContext* context, uint32_t* object);

/* A class's first use: makes its transform, or else leaves the class unmatched. Always 0. */
ZOEPCM_API uint32_t prepare(CmContext* context, uint32_t objectClass);
ZOEPCM_API uint32_t prepare2(CmContext* context, uint32_t objectClass);

/* ExecuteCM and ExecuteCMLine for the gray formats. */
ZOEPCM_API uint32_t ExecuteCM_1channel(CmContext* context, uint32_t color, uint32_t object, uint32_t format);
ZOEPCM_API uint32_t ExecuteCMLine_1channel(CmContext* context, const uint8_t* source, uint8_t* destination,
                                           uint32_t count, uint32_t object, uint32_t format);

/* ---- Ending */

/* FinishCMExt once the info module is gone. */
ZOEPCM_API uint32_t FinishCM(CmContext* context);
ZOEPCM_API uint32_t FinishCM2(CmContext* context);

ZOEPCM_END_DECLS

#endif
