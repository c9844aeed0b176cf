/* The calls that append entries to a transform list: mappers for a profile's own steps, and joints for the
 * way from one mapping's output to the next one's input.
 *
 * Each writes from entries[*count] on and advances *count, or answers MOX_ERR_XFORM_FULL. None marks its
 * entries active. Unless it says otherwise, a mapper that fails leaves *count alone and nothing allocated.
 * Whites are X, Y, Z on the scale Y = 100. */
#ifndef ZOEPCM_LOWLEVEL_MAPPERS_H
#define ZOEPCM_LOWLEVEL_MAPPERS_H

#include <zoepcm/lowlevel/viewing.h>
#include <zoepcm/lowlevel/xform_list.h>

ZOEPCM_BEGIN_DECLS

/* ---- Tone curves with a matrix, or alone. The preview role gives MOX_ERR_NOT_SUPPORTED. ---- */

/* Curves and matrix of a profile. If entries[*count] holds a joint code, the call appends that joint's matrix
 * instead and reads only the last four arguments: `toXyz` chooses between CRGB of `firstWhite` to XYZ and XYZ
 * to CRGB of `secondWhite`. */
ZOEPCM_API EngineError mappingMtrxModel(EngineContext* context, XformListEntry* entries, uint32_t* count,
                                        ProfileRecord* profile, TagSelector selector, XformFlags flags,
                                        const float* firstWhite, const float* secondWhite, uint32_t toXyz,
                                        const float* jointMatrix);

/* The same at 8 bits throughout: with a matrix that flags what it clips, and with a plain one. */
ZOEPCM_API EngineError mappingMtrxGamutModel(EngineContext* context, XformListEntry* entries, uint32_t* count,
                                             ProfileRecord* profile, TagSelector selector, XformFlags flags);
ZOEPCM_API EngineError mappingPS2MtrxModel(EngineContext* context, XformListEntry* entries, uint32_t* count,
                                           ProfileRecord* profile, TagSelector selector, XformFlags flags);

/* Between gray and XYZ or Lab. Errors: MOX_ERR_LAYOUT if the device side is not gray. */
ZOEPCM_API EngineError mappingGrayModel(EngineContext* context, XformListEntry* entries, uint32_t* count,
                                        ProfileRecord* profile, TagSelector selector, XformFlags flags,
                                        ICSignature inputSpace, ICSignature outputSpace);

/* From Lab to black ink alone, through the inverse of `blackTable` unless that is null. The call takes the
 * table over, whatever the outcome. */
ZOEPCM_API EngineError mappingBlackModel(EngineContext* context, XformListEntry* entries, uint32_t* count,
                                         ProfileRecord* profile, TagSelector selector, XformFlags flags,
                                         ICSignature inputSpace, ICSignature outputSpace,
                                         uint16_t* blackTable, uint16_t blackEntries, uint16_t bytesPerEntry);

/* ---- Lookup tables. `previous` is not read. ---- */

/* Any lookup-table tag. */
ZOEPCM_API EngineError mappingIntrpModel(EngineContext* context, XformListEntry* entries, uint32_t* count,
                                         ProfileRecord* profile, TagSelector selector,
                                         ProfileRecord* previous, uint32_t outputIsXyz, uint32_t inputIsXyz);

/* An 'mft1' or 'mft2' tag, with its grid kept at 11 bits. */
ZOEPCM_API EngineError mappingIntrpPrecModel(EngineContext* context, XformListEntry* entries, uint32_t* count,
                                             ProfileRecord* profile, TagSelector selector,
                                             ProfileRecord* previous, uint32_t outputIsXyz,
                                             uint32_t inputIsXyz);

/* An 'mAB ' or 'mBA ' tag; the second call keeps 11 bits between the elements whatever the grid holds.
 * Errors: MOX_ERR_CONFIGURATION for an exponent that is not positive. */
ZOEPCM_API EngineError mappingIntrpCurveModel(EngineContext* context, XformListEntry* entries,
                                              uint32_t* count, ProfileRecord* profile, TagSelector selector,
                                              ProfileRecord* previous, uint32_t outputIsXyz,
                                              uint32_t inputIsXyz);
ZOEPCM_API EngineError mappingIntrpCurvePrecModel(EngineContext* context, XformListEntry* entries,
                                                  uint32_t* count, ProfileRecord* profile,
                                                  TagSelector selector, ProfileRecord* previous,
                                                  uint32_t outputIsXyz, uint32_t inputIsXyz);

/* ---- Private sequences ---- */

/* The operations of a sequence. After a failure, *count includes the entries of the earlier operations, but
 * their tables are freed. Errors: MOX_ERR_INVALID_PROFILE; MOX_ERR_NOT_SUPPORTED for an unknown operation. */
ZOEPCM_API EngineError mappingSequenceModel(EngineContext* context, XformListEntry* entries, uint32_t* count,
                                            ProfileRecord* profile, TagSelector selector,
                                            ProfileRecord* previous, uint32_t sequenceId);

/* The tables that privCreate1DLUT and privCreate3DLUT made for the entries of one sequence, oldest first. A
 * caller who appends a sequence's operations one by one and meets a failure frees each of them through the
 * context's free callback: entries that are never switched on have no other owner. Once the entries are
 * switched on, the list owns these tables, and the register only names them. */
#define MOX_SEQUENCE_TABLES (2 * MOX_MAX_ENTRIES)
typedef struct SequenceTables {
    uint32_t count;
    void* table[MOX_SEQUENCE_TABLES];
} SequenceTables;

/* One operation each. The curve and grid creators add the tables of their entry to `tables` unless it is
 * null; MOX_ERR_XFORM_FULL when they do not fit, with nothing appended or registered. */
ZOEPCM_API EngineError privCreateMtrx(EngineContext* context, XformListEntry* entries, uint32_t* count,
                                      ProfileRecord* profile, TagSelector selector, uint32_t sequenceId,
                                      ICSignature sequenceSpace, uint32_t index, const OperationInfo* info);
ZOEPCM_API EngineError privCreate1DLUT(EngineContext* context, XformListEntry* entries, uint32_t* count,
                                       ProfileRecord* profile, TagSelector selector, uint32_t sequenceId,
                                       uint32_t index, const OperationInfo* info, SequenceTables* tables);
ZOEPCM_API EngineError privCreate3DLUT(EngineContext* context, XformListEntry* entries, uint32_t* count,
                                       ProfileRecord* profile, TagSelector selector, uint32_t sequenceId,
                                       uint32_t index, const OperationInfo* info, SequenceTables* tables);
ZOEPCM_API EngineError privCreateXform(EngineContext* context, XformListEntry* entries, uint32_t* count,
                                       ProfileRecord* profile, TagSelector selector, ProfileRecord* previous,
                                       uint32_t sequenceId, uint32_t variant);
ZOEPCM_API EngineError privCreateColorWarp(EngineContext* context, XformListEntry* entries, uint32_t* count,
                                           ProfileRecord* profile, TagSelector selector, uint32_t sequenceId,
                                           uint32_t index, const OperationInfo* info);
ZOEPCM_API EngineError privCreateBgUcr(EngineContext* context, XformListEntry* entries, uint32_t* count,
                                       ProfileRecord* profile, TagSelector selector, uint32_t sequenceId,
                                       uint32_t index, const OperationInfo* info);
ZOEPCM_API EngineError privCreateKGen(EngineContext* context, XformListEntry* entries, uint32_t* count,
                                      ProfileRecord* profile, TagSelector selector, uint32_t sequenceId,
                                      const OperationInfo* info);

/* ---- Joints ---- */

/* From one of XYZ, Lab, RGB and CRGB to another, adapting where IsIdenticalCAMInfo asks for it. The kinds are
 * those of the two mappings. Errors: MOX_ERR_NOT_SUPPORTED for any other space. */
ZOEPCM_API EngineError mappingColorSpace(XformListEntry* entries, uint32_t* count, ICSignature fromSpace,
                                         ICSignature toSpace, const float* fromWhite, const float* toWhite,
                                         CAMInfo* from, CAMInfo* to, uint32_t fromKind, uint32_t toKind,
                                         XformFlags flags);

/* Completes both records with defaults, and answers 0 if the two sides need adapting, MOX_ALL_ONES if they do
 * not, and MOX_ERR_NOT_SUPPORTED if there is no method to do it with. */
ZOEPCM_API uint32_t IsIdenticalCAMInfo(uint32_t fromIsTable, uint32_t toIsTable, const float* fromWhite,
                                       const float* toWhite, CAMInfo* from, CAMInfo* to, XformFlags flags);

/* Adapts CRGB from one white to another, by the higher of the two methods. */
ZOEPCM_API EngineError mappingCRGB(XformListEntry* entries, uint32_t* count, const float* fromWhite,
                                   const float* toWhite, const CAMInfo* from, const CAMInfo* to);

/* A plain matrix between 8-bit codes. `entry` is the very entry to write. */
ZOEPCM_API EngineError addMtrxMapping(XformListEntry* entry, const float* matrix, uint32_t* count);

/* Adaptation by CIE 1994, CIECAM97s and CIECAM02, between RGB spaces that the two matrices define. */
ZOEPCM_API EngineError addCATMapping(XformListEntry* entries, uint32_t* count, const float* fromWhite,
                                     const float* toWhite, const float* rgbToXyz, const float* xyzToRgb,
                                     const CAMInfo* from, const CAMInfo* to);
ZOEPCM_API EngineError addCAMMapping(XformListEntry* entries, uint32_t* count, const float* fromWhite,
                                     const float* toWhite, const float* rgbToXyz, const float* xyzToRgb,
                                     const CAMInfo* from, const CAMInfo* to);
ZOEPCM_API EngineError addCAM02Mapping(XformListEntry* entries, uint32_t* count, const float* fromWhite,
                                       const float* toWhite, const float* rgbToXyz, const float* xyzToRgb,
                                       const CAMInfo* from, const CAMInfo* to);

/* Between 8-bit Lab and 11-bit XYZ, which in the last two is divided by the white. */
ZOEPCM_API EngineError mappingXYZ2LabModel(XformListEntry* entries, const float* white, uint32_t* count);
ZOEPCM_API EngineError mappingLab2XYZModel(XformListEntry* entries, const float* white, uint32_t* count);
ZOEPCM_API EngineError mappingXnYnZn2LabModel(XformListEntry* entries, const float* white, uint32_t* count);
ZOEPCM_API EngineError mappingLab2XnYnZnModel(XformListEntry* entries, const float* white, uint32_t* count);

ZOEPCM_END_DECLS

#endif
