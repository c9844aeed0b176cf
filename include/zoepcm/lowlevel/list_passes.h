/* The passes that prepare a transform list for the factories. They run in this order: adjustHQXformList,
 * bypassElimination, optimizeXformList, adjustPrecXformList. Each works in place and switches entries off
 * without moving any. Without a list they answer MOX_ERR_MISSING_ARGUMENT. */
#ifndef ZOEPCM_LOWLEVEL_LIST_PASSES_H
#define ZOEPCM_LOWLEVEL_LIST_PASSES_H

#include <zoepcm/lowlevel/mapping.h>
#include <zoepcm/lowlevel/xform_list.h>

ZOEPCM_BEGIN_DECLS

/* ---- Precision ---- */

/* Chooses the path, gives every entry its precisions and rebuilds the tables to them. XFORM_HQ is cleared in
 * *flags if an entry has no high-precision operator. On failure the entries' tables are freed. */
ZOEPCM_API EngineError adjustHQXformList(EngineContext* context, XformList* list, XformFlags* flags);

/* Resolve the provisional precisions for the normal path; set 11 bits throughout for the other. */
ZOEPCM_API EngineError setPrecisionNormalMode(EngineContext* context, XformList* list);
ZOEPCM_API EngineError setPrecisionHQMode(EngineContext* context, XformList* list);

#define MOX_SIDE_INPUT 1u
#define MOX_SIDE_OUTPUT 2u

/* Sets the precision of the given sides in the block of an entry of that kind; a provisional precision
 * becomes 12 bits instead. MOX_ERR_LAYOUT for a kind that no mapper writes. */
ZOEPCM_API EngineError setItemPrecision(uint32_t kind, void* block, uint32_t precision, uint32_t sides);

/* Rebuild the tables of sampled curves, of grids and of black generation to their entries' precisions. An
 * axis of a grid that no operator takes is resampled to 9 or 17 points. */
ZOEPCM_API EngineError adjustUpdtTable(EngineContext* context, XformList* list);
ZOEPCM_API EngineError adjustIntrpTable(EngineContext* context, XformList* list);
ZOEPCM_API EngineError adjustBgUcrTable(EngineContext* context, XformList* list);

/* Replaces *table by one of 2^inBits entries of outBits bits, unless it has that shape already. */
ZOEPCM_API EngineError TerPolateBgUcrTable(EngineContext* context, uint8_t** table, uint16_t inBits,
                                           uint16_t outBits, uint32_t storedEntries, uint16_t storedBytes);

/* Samples a grid at other point counts, by multilinear interpolation. The caller frees the new table.
 * Errors: MOX_ERR_INVALID_PROFILE for an axis of fewer than 2 points; MOX_ERR_NO_MEMORY. */
ZOEPCM_API EngineError nBstretchnDTbl(EngineContext* context, const uint16_t* oldPoints,
                                      const uint16_t* newPoints, const void* grid, uint32_t inputs,
                                      uint32_t outputs, uint32_t bytesPerValue, void** resampled);

/* Converts the values of a grid to `precision` bits. If their width stays this happens in place and
 * *converted is null; otherwise the caller frees *converted. `encoding` is one of MOX_GRID_...
 * Errors: MOX_ERR_INVALID_PROFILE for a Lab encoding without three outputs; MOX_ERR_NO_MEMORY. */
ZOEPCM_API EngineError readjustIntrpTbl(EngineContext* context, void* grid, const uint16_t* points,
                                        uint32_t inputs, uint16_t outputs, uint16_t precision,
                                        uint16_t storedBytes, int16_t encoding, void** converted);

/* ---- Bypass: a printer profile that names an RGB device takes that device's codes directly ---- */

/* If the second of two mappings names the device of the first, frees the first, moves the second to its
 * place, sets *count to 1 and answers 1. Otherwise answers 0. */
ZOEPCM_API uint32_t bypassAdjustment(EngineContext* context, Mapping** mappings, uint32_t* count);

/* Answers 1, and makes the mapping start from RGB, if its profile names any device. */
ZOEPCM_API uint32_t bypassAdjustmentForNULLSrc(EngineContext* context, Mapping* destination);

/* In the list of one bypassed mapping on the normal path, puts the device's gamma in place of the steps that
 * expect XYZ. MOX_ERR_LAYOUT unless the list starts with a matrix and then curves or a grid. */
ZOEPCM_API EngineError bypassElimination(EngineContext* context, XformList* list, Mapping* const* mappings,
                                         uint16_t count, XformFlags flags);

/* ---- Simplifying and joining ---- */

/* Merges neighbouring matrices and curves, drops identities, and moves curves into the matrix behind them.
 * Errors: MOX_ERR_NOT_SUPPORTED for neighbouring curves whose precisions differ; MOX_ERR_NO_MEMORY. */
ZOEPCM_API EngineError optimizeXformList(EngineContext* context, XformList* list, XformFlags flags);

/* Makes each entry write the precision and the scale that the next one reads. */
ZOEPCM_API EngineError adjustPrecXformList(EngineContext* context, XformList* list);

ZOEPCM_END_DECLS

#endif
