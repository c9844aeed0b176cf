/* The generators behind the PostScript calls, and the writers of their pieces.
 *
 * Each returns a new text in *text and *length, without a terminator; the caller frees it through the
 * context. A writer of a piece adds the dictionary keys that it defined to *keys, and changes nothing when it
 * fails. `isColorSpace` chooses between a colour-space array and, with 0, a rendering dictionary. */
#ifndef ZOEPCM_LOWLEVEL_POSTSCRIPT_GENERATORS_H
#define ZOEPCM_LOWLEVEL_POSTSCRIPT_GENERATORS_H

#include <zoepcm/lowlevel/mapping.h>
#include <zoepcm/lowlevel/xform_list.h>
#include <zoepcm/postscript.h>

ZOEPCM_BEGIN_DECLS

/* ---- Whole texts ---- */

/* As the calls of postscript.h, whatever the profile's class and stored tags. Also MOX_ERR_CHAIN_TOO_SHORT,
 * and MOX_ERR_CONFIGURATION for a table whose device side is XYZ. */
ZOEPCM_API EngineError genPS2ColorSpace(EngineContext* context, ProfileRecord* profile, uint8_t** text,
                                        uint32_t* length, uint32_t* binary);
ZOEPCM_API EngineError genPS2CRD(EngineContext* context, ProfileRecord* profile, uint16_t intent,
                                 uint8_t** text, uint32_t* length, uint32_t* binary);

/* Null is allowed. */
ZOEPCM_API EngineError disposePS2ColorSpace(EngineContext* context, uint8_t* text);
ZOEPCM_API EngineError disposePS2CRD(EngineContext* context, uint8_t* text);

/* The openings of both, for `keys` more keys. The array's family follows from `sampled` and `components`;
 * the dictionary takes only its date from the profile. The other arguments are not read. */
ZOEPCM_API EngineError genPS2ColorSpaceHeader(EngineContext* context, ProfileRecord* profile, uint8_t** text,
                                              uint32_t* length, uint32_t keys, uint32_t sampled,
                                              uint32_t components, uint32_t reserved);
ZOEPCM_API EngineError genPS2CRDHeader(EngineContext* context, ProfileRecord* profile, uint8_t** text,
                                       uint32_t* length, uint32_t keys, uint32_t sampled);

/* ---- Lists ---- */

#define MOX_PS_COLOR_SPACE 1u
#define MOX_PS_RENDERING 2u

/* The prepared list between a profile's device and the D50 connection space. *isSequence or *isTable, both 0
 * on entry, is set to MOX_ALL_ONES when the list has to be sampled; it then meets Lab instead of XYZ. *flags
 * gains what the profile asks for. A matrix profile without private information adds XFORM_FORCE_CAT, so that
 * its own white decides on sampling; a sampled list then still takes the colorants as they are stored, unless
 * the caller had set the flag. The caller frees the list after disposeXformList. */
ZOEPCM_API EngineError createPS2XformList(EngineContext* context, ProfileRecord* profile, uint16_t intent,
                                          XformList** list, uint32_t direction, uint32_t* isSequence,
                                          uint32_t* isTable, XformFlags* flags);

/* As buildXformList, with 8-bit curves and matrices, and joined to `inSpace` and `outSpace` unless they are
 * 0. `inWhite` comes back as the white of the last mapping's output. */
ZOEPCM_API EngineError buildPS2XformList(EngineContext* context, XformList** list, Mapping* const* mappings,
                                         uint16_t count, XformFlags flags, float* inWhite,
                                         const float* outWhite, ICSignature inSpace, ICSignature outSpace);

/* ---- List entries as procedures and matrices ---- */

/* Calls the writer of the entry's kind; MOX_ERR_LAYOUT or MOX_ERR_NOT_SUPPORTED if there is none. */
ZOEPCM_API EngineError genPS2FromXformList(EngineContext* context, const XformListEntry* entry,
                                           uint8_t** text, uint32_t* length, uint32_t* keys,
                                           uint32_t isColorSpace);

/* `block` points to an entry's matrix, gamma, curves and gray member, in this order.
 * Errors: MOX_ERR_INVALID_PROFILE for a curve of an unknown type or without an inverse. */
typedef EngineError PS2EntryWriter(EngineContext* context, const void* block, uint8_t** text,
                                   uint32_t* length, uint32_t* keys, uint32_t isColorSpace);
ZOEPCM_API PS2EntryWriter createPS2MtrxModel, createPS2GammaModel, createPS2UpdtModel, createPS2GrayModel;

/* ---- Folded grids as tables ---- */

/* `state` is that of the operator that a fold with `flags` made: of three inputs, or four in the 4D forms.
 * Errors: MOX_ERR_MISSING_ARGUMENT without a grid, MOX_ERR_CONFIGURATION for one that is too small. */
typedef EngineError PS2TableWriter(EngineContext* context, void* state, XformFlags flags, uint32_t inputs,
                                   uint8_t outputs, uint8_t** text, uint32_t* length, uint32_t* keys,
                                   uint32_t isColorSpace, uint32_t* binary);
ZOEPCM_API PS2TableWriter genPS2fromXform, genPS2fromXformHQ, genPS2fromXform4D, genPS2fromXform4DHQ;

/* For a gray device, always in hexadecimal. A colour space gets /DecodeA from a grid of one input, whose
 * lightness becomes luminance in place if `space` is Lab. A dictionary gets three procedures from the neutral
 * axis of a grid of three inputs and one output; it needs a `mapping`, but does not read it. */
typedef EngineError PS2GrayWriter(EngineContext* context, void* state, XformFlags flags, uint32_t inputs,
                                  uint8_t outputs, uint8_t** text, uint32_t* length, uint32_t* keys,
                                  uint32_t isColorSpace, uint32_t* binary, ICSignature space,
                                  const Mapping* mapping);
ZOEPCM_API PS2GrayWriter genPS2fromXform1D, genPS2fromXform1DHQ;

/* Put 8 bits of luminance into the first byte of `count` Lab nodes, from a table that reaches about 1023. */
ZOEPCM_API void genPS2L2y(uint8_t* grid, const uint16_t* lightnessToY, uint32_t count);
ZOEPCM_API void genPS2L2yHQ(uint16_t* grid, const uint16_t* lightnessToY, uint32_t count);

/* ---- Between a table's Lab, or a gray value, and PostScript's XYZ ---- */

/* The text of genPS2xyz2lab1D leaves the /EncodeABC array open for the three procedures. */
typedef EngineError PS2StageWriter(EngineContext* context, uint8_t** text, uint32_t* length, uint32_t* keys);
ZOEPCM_API PS2StageWriter genPS2lab2xyz, genPS2lab2xyz1D, genPS2xyz2lab, genPS2xyz2lab1D;

ZOEPCM_END_DECLS

#endif
