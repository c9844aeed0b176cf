/* From a prepared list to a transform: one factory for each kind of entry.
 *
 * A factory makes the operator for the block of an entry, puts it in slot *slot of the transform and
 * advances *slot. The operator takes the block's tables, whose pointers are cleared; on failure they stay.
 * Errors: MOX_ERR_XFORM_FULL at 20 operators; MOX_ERR_MISSING_ARGUMENT without a transform;
 * MOX_ERR_NOT_SUPPORTED for a channel count without an operator, and for XFORM_FLOAT unless the factory is
 * said to take it; those of the operator's Init. */
#ifndef ZOEPCM_LOWLEVEL_FACTORIES_H
#define ZOEPCM_LOWLEVEL_FACTORIES_H

#include <zoepcm/lowlevel/xform.h>
#include <zoepcm/lowlevel/xform_list.h>

ZOEPCM_BEGIN_DECLS

/* Makes a transform from the active entries, and folds it if the flags ask for that and the chain costs more
 * than one matrix. Each call does nothing on the other's path: XFORM_HQ chooses the second. *consumed counts
 * the entries whose tables are no longer the list's. `progress` is not called.
 * Errors: MOX_ERR_UNKNOWN_SPACE; MOX_ERR_NOT_SUPPORTED for a kind that the path lacks; a factory's. */
ZOEPCM_API EngineError createXformList(EngineContext* context, XformList* list, Xform** xform,
                                       ProgressCallback progress, UserWord user, XformFlags flags,
                                       uint32_t* consumed);
ZOEPCM_API EngineError createXformListHQ(EngineContext* context, XformList* list, Xform** xform,
                                         ProgressCallback progress, UserWord user, XformFlags flags,
                                         uint32_t* consumed);

/* `block` points to the member of XformListEntry.block that is named above each group. */
typedef EngineError ModelFactory(EngineContext* context, void* block, uint32_t* slot, Xform* xform,
                                 XformFlags flags);

/* matrix. Its curve table is freed whatever the outcome. Transforms use the first two; createMtrxModel takes
 * XFORM_FLOAT. */
ZOEPCM_API ModelFactory createMtrx16Model, createMtrx16GamutModel;
ZOEPCM_API ModelFactory createMtrxModel, createMtrxGamutModel;

/* gamma; takes XFORM_FLOAT. */
ZOEPCM_API ModelFactory createGammaModel;

/* curves. The first takes XFORM_FLOAT. */
ZOEPCM_API ModelFactory createUpdtModel, createUpdt16PrecModel, createFUDGEModel;

/* grid of bytes. The first takes XFORM_FLOAT for three or four inputs, chooses compact pixels with
 * XFORM_COMPOSE, and passes a grid whose axes differ on to the second. */
ZOEPCM_API ModelFactory createIntrpModel, createIntrpCrvModel;

/* grid of uint16_t: on the normal path, on the high-precision path, and on either with axes that differ. */
ZOEPCM_API ModelFactory createIntrp16PrecModel, createIntrpHQModel, createIntrpCrvHQModel;

/* lab, with 8-bit Lab codes. The first two take XFORM_FLOAT. */
ZOEPCM_API ModelFactory createXYZ2LabModel, createLab2XYZModel;
ZOEPCM_API ModelFactory createXnYnZn2LabModel, createLab2XnYnZnModel;

/* lab, with 11-bit Lab codes. */
typedef EngineError LabHQFactory(EngineContext* context, void* block, uint32_t* slot, Xform* xform);
ZOEPCM_API LabHQFactory createXYZ2LabHQModel, createLab2XYZHQModel;
ZOEPCM_API LabHQFactory createXnYnZn2LabHQModel, createLab2XnYnZnHQModel;

/* No block. */
ZOEPCM_API ModelFactory createRGB2HLSModel, createHLS2CMYModel, createCMY2HLSModel, createHLS2RGBModel;

/* masking; kGeneration; gray; black; warp. */
ZOEPCM_API ModelFactory createMaskModel, createKGenModel, createGrayModel, createBlackModel;
ZOEPCM_API ModelFactory createColorWarpModel;

/* ucr with its four tables: MOX_bgucrLut. A block has no word for the removals without tables, which only a
 * list's entries of kinds MOX_ENTRY_UCR_BLACK and _MINIMUM reach; a block without tables gives
 * MOX_ERR_MISSING_ARGUMENT. */
ZOEPCM_API ModelFactory createBgUcrModel;

/* cat; cam; appearance. */
ZOEPCM_API ModelFactory createCATModel;
ZOEPCM_API ModelFactory createCAMModel, createCAM02Model;
ZOEPCM_API ModelFactory createFCAMModel, createICAMModel;

/* These have no high-precision operator, and always answer MOX_ERR_NOT_SUPPORTED. */
ZOEPCM_API ModelFactory createRGB2HLSHQModel, createHLS2CMYHQModel, createCMY2HLSHQModel,
    createHLS2RGBHQModel;
ZOEPCM_API ModelFactory createMaskHQModel, createBgUcrHQModel, createColorWarpHQModel;
ZOEPCM_API ModelFactory createFCAMHQModel, createICAMHQModel;

ZOEPCM_END_DECLS

#endif
