/* Sampling a transform on a grid: to fold its chain into one operator, or to write it as a device link.
 *
 * Points on each axis, by the number of inputs:
 *                       1    3    4   5, 6   7 to 10
 *     by default       33   17    9     5       5
 *     XFORM_FINE_GRID  33   33   17     9       5
 * A draft has 33. A sampled table holds the outputs of each node; the first input varies slowest. */
#ifndef ZOEPCM_LOWLEVEL_SAMPLING_H
#define ZOEPCM_LOWLEVEL_SAMPLING_H

#include <zoepcm/lowlevel/xform.h>

ZOEPCM_BEGIN_DECLS

struct PixmapExt;

/* Write the input codes of `nodes` nodes to `buffer`, and make the two pixel maps describe it for conversion
 * in place. Bytes start at `start` on each axis: 0 for the nodes, half a cell for the centres of the cells.
 * For 16-bit codes `points` is the number of values on an axis, nodes or centres. */
ZOEPCM_API EngineError genGridImage(struct PixmapExt* source, struct PixmapExt* destination, uint16_t inputs,
                                    uint16_t outputs, uint8_t* buffer, uint32_t points, uint32_t nodes,
                                    uint16_t destinationStride, uint32_t start);
ZOEPCM_API EngineError genGridImageHQ(struct PixmapExt* source, struct PixmapExt* destination,
                                      uint16_t inputs, uint16_t outputs, uint16_t* buffer, uint32_t points,
                                      uint32_t nodes, uint32_t centers, uint32_t precision);

/* ---- Folding ---- */

/* Replace the operators of *xform by one grid of bytes, or of 16-bit codes. After a failure the transform is
 * good only for disposal. Both sample the chain before they answer MOX_ERR_NOT_SUPPORTED for a draft of
 * 16-bit codes or with ends other than RGB and CMY. */
ZOEPCM_API EngineError createComposeOperation(EngineContext* context, Xform** xform, uint32_t threeInputs,
                                              XformFlags flags);
ZOEPCM_API EngineError createComposeOperationHQ(EngineContext* context, Xform** xform, uint32_t threeInputs,
                                                XformFlags flags);

/* Put the operator for a sampled table in slot 0. It takes the tables over; `centers` may be null. There is
 * no high-precision draft: the last answers MOX_ERR_NOT_SUPPORTED. */
ZOEPCM_API EngineError genComposeOper(EngineContext* context, Xform* xform, uint8_t* grid, uint8_t* centers,
                                      uint16_t inputs, uint16_t outputs, XformFlags flags, uint16_t points);
ZOEPCM_API EngineError genComposeOperHQ(EngineContext* context, Xform* xform, uint16_t* grid,
                                        uint16_t* centers, uint16_t inputs, uint16_t outputs,
                                        XformFlags flags, uint16_t points, uint16_t inBits, uint16_t outBits);
ZOEPCM_API EngineError genDraftOper(EngineContext* context, Xform* xform, uint8_t* grid);
ZOEPCM_API EngineError genDraftOperHQ(EngineContext* context, Xform* xform, uint16_t* grid);

/* ---- Device links ---- */

/* Sample a transform as bytes, or as 16-bit values in host byte order. *centers is null unless there are
 * three inputs. The caller frees both tables, and uses the transform no further.
 * Errors: MOX_ERR_CHAIN_TOO_SHORT; MOX_ERR_CONFIGURATION for bytes with an XYZ end; MOX_ERR_NO_MEMORY. */
ZOEPCM_API EngineError findComposeTbl(EngineContext* context, Xform* xform, uint8_t** grid, uint8_t** centers,
                                      uint32_t* points, ICSignature* inSpace, ICSignature* outSpace);
ZOEPCM_API EngineError findComposeTblHQ(EngineContext* context, Xform* xform, uint16_t** grid,
                                        uint16_t** centers, uint32_t* points, ICSignature* inSpace,
                                        ICSignature* outSpace);

/* Write such tables, which stay the caller's, as a device link that describes itself by `sources`. */
ZOEPCM_API EngineError saveLinkProfile(EngineContext* context, ProfileRecord* const* sources, uint16_t count,
                                       ProfileDescriptor* save, const uint8_t* grid, const uint8_t* centers,
                                       uint32_t points, ICSignature inSpace, ICSignature outSpace,
                                       XformFlags flags);
ZOEPCM_API EngineError saveLinkProfileHQ(EngineContext* context, ProfileRecord* const* sources,
                                         uint16_t count, ProfileDescriptor* save, const uint16_t* grid,
                                         const uint16_t* centers, uint32_t points, ICSignature inSpace,
                                         ICSignature outSpace, XformFlags flags);

/* Makes the 'pseq' tag for a sequence of profiles, in host byte order. The caller frees it.
 * Errors: MOX_ERR_LAYOUT for more than 32; MOX_ERR_INVALID_PROFILE for a description of the wrong type. */
ZOEPCM_API EngineError createProfileSequenceDescTag(EngineContext* context, ProfileRecord* const* sources,
                                                    uint16_t count, uint8_t** tag, uint32_t* size);

ZOEPCM_END_DECLS

#endif
