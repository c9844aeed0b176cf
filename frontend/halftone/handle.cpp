// The calls on a handle: starting and ending a job, and finding the context that an object word means.
#include "frontend/halftone/handle.h"

#include "base/abi.h"
#include "frontend/common/data_directory.h"

// A handle holds one context and one pair of context and line routine for each object class, plus
// a table of sub-objects that may have their own. HT_startEx builds the contexts, HT_FuncInit
// prepares them for a line geometry and fills the pairs, and the raster calls look up a pair by
// object word and run it. HT_SetMatrixEx may follow at any point and renews the routines of pairs
// already in use. The sizes must agree because SetSubObjParamHT gives out internal table entries
// under the public type.
static_assert(sizeof(HtSubObjEntry) == zoepcm::perTarget(40, 56));
static_assert(sizeof(HtSubObjEntry) == sizeof(zoepcm::halftone::SubObject));

namespace zoepcm::halftone {
namespace {

// Class 0 decides for all. A colour job that names no resolution counts as 600 dpi.
ThresholdColumn thresholdColumn(const HtHandle& handle) {
    const HtContext& context = *handle.contexts[0];
    switch (context.params.methodFlags & (HT_600_DPI | HT_1200_DPI)) {
    case 0: return context.isColor() ? ThresholdColumn::Dpi600 : ThresholdColumn::Dpi300;
    case HT_600_DPI: return ThresholdColumn::Dpi600;
    case HT_1200_DPI: return ThresholdColumn::Dpi1200;
    // Both resolution flags at once lead here.
    default: return ThresholdColumn::Other;
    }
}

SubObject* lookUp(const HtHandle& handle, uint32_t object) {
    return findSubObject(entriesOf(handle.subObjects.get()), object, thresholdColumn(handle));
}

// Null when the object runs as its class.
SubObject* activeSubObject(const HtHandle& handle, uint32_t object) {
    // An entry without a context of its own counts as not found, so contextOf and pairOf fall back
    // to the class.
    SubObject* entry = namesSubObject(object) ? lookUp(handle, object) : nullptr;
    return entry && entry->context ? entry : nullptr;
}

HtContext* contextOf(const HtHandle* handle, uint32_t object) {
    if (!handle) return nullptr;
    const SubObject* entry = activeSubObject(*handle, object);
    return entry ? entry->context : handle->contexts[objectClassOf(object)].get();
}

HtLinePair pairOf(const HtHandle* handle, uint32_t object) {
    if (!handle) return {};
    const SubObject* entry = activeSubObject(*handle, object);
    return entry ? entry->pair : handle->pairs[objectClassOf(object)];
}

// Visits each pair with the context that owns it. A sub-object's id is not looked up again: as an object
// word it may find another entry, whose settings are not this one's.
template <typename Visit>
void forEachPair(HtHandle& handle, Visit visit) {
    for (uint32_t objectClass = 0; objectClass < kObjectClassCount; ++objectClass) {
        visit(handle.pairs[objectClass], *handle.contexts[objectClass]);
    }
    for (SubObject& entry : entriesOf(handle.subObjects.get())) {
        if (entry.context) visit(entry.pair, *entry.context);
    }
}

}  // namespace

void halftoneInterleaved(HtHandle* handle, const void* source, uint8_t* destination, uint32_t plane,
                         int32_t line, uint32_t object) {
    const HtLinePair pair = pairOf(handle, object);
    if (!pair.routine || plane >= kPlanes) return;
    // A line of one plane holds nothing but plane 0, whichever ink the driver names.
    if (!pair.context->isColor()) plane = 0;
    // Samples of the planes alternate, so plane 2 of 16-bit samples starts 4 bytes in. A null
    // source stays null, or the line routine's own null check would miss it.
    if (source) source = static_cast<const uint8_t*>(source) + plane * pair.context->sampleBytes();
    pair.routine(pair.context, source, destination, plane, line);
}

}  // namespace zoepcm::halftone

using namespace zoepcm;
using namespace zoepcm::halftone;

HtHandle* HT_startExExt(const HtParams* params, const char* model, uint16_t pdl, const char* dataDirectory) {
    if (!params) return nullptr;
    setDataDirectory(dataDirectory);
    // The id goes into a copy, so the caller's parameters stay as they were.
    HtParams identified = *params;
    identified.printerId = GetPrnID(model, pdl);
    HtHandle* handle = HT_startEx(&identified);
    ht_GetParamFromInfoFile(handle, model, pdl);
    return handle;
}

HtHandle* HT_startEx(const HtParams* params) {
    HeapOwned<HtHandle> handle = params ? heapCreate<HtHandle>() : nullptr;
    if (!handle) return nullptr;
    handle->callerWord = params->callerWord;
    for (uint32_t objectClass = 0; objectClass < kObjectClassCount; ++objectClass) {
        HtParams forClass = *params;
        // The contexts differ in their method flags: each class gets its own in place of the
        // common ones.
        forClass.methodFlags = params->classMethodFlags[objectClass];
        handle->contexts[objectClass] = heapCreate<HtContext>(forClass);
        // The handle is still owned here, so returning frees it along with the contexts made so
        // far.
        if (!handle->contexts[objectClass]) return nullptr;
    }
    return handle.release();
}

void HT_endExExt(HtHandle* handle) {
    // The module and instance are read from the handle, so this has to come before the handle is
    // disposed of.
    if (handle) unloadInfoModule(handle->module, handle->instance);
    HT_endEx(handle);
}

void HT_endEx(HtHandle* handle) {
    heapDispose(handle);
}

// The pair goes to the caller and not into the handle. HT_1RasterEx does not use it, and a later
// HT_SetMatrixEx does not renew its routine.
void HT_LoopInitEx(HtLinePair* pair, HtHandle* handle, int32_t xOrigin, int32_t leftPad, int32_t count,
                   int32_t rightPad, uint32_t reserved, uint32_t object) {
    HtContext* context = contextOf(handle, object);
    *pair = {context, HT_LoopInit(context, xOrigin, leftPad, count, rightPad, reserved)};
}

int32_t HT_FuncInit(HtHandle* handle, int32_t xOrigin, int32_t leftPad, int32_t count, int32_t rightPad,
                    uint32_t reserved) {
    if (!handle) return 0;
    const Geometry lines = Geometry::from(xOrigin, leftPad, count, rightPad, reserved);
    bool allPrepared = true;
    forEachPair(*handle, [&](HtLinePair& pair, HtContext& context) {
        const bool prepared = context.prepareLines(lines);
        // A context that fails gets a null routine, which makes the raster calls skip its objects,
        // while the remaining ones are still prepared. The result is 0 if even one failed.
        pair = {&context, prepared ? context.lineRoutine() : nullptr};
        allPrepared &= prepared;
    });
    return allPrepared;
}

void HT_1RasterEx(HtHandle* handle, const void* source, uint8_t* destination, uint32_t plane, int32_t line,
                  uint32_t object) {
    const HtLinePair pair = pairOf(handle, object);
    if (pair.routine) pair.routine(pair.context, source, destination, plane, line);
}

int32_t HT_SetMatrixEx(HtHandle* handle, const void* description, uint32_t object) {
    HtContext* context = contextOf(handle, object);
    if (!ht_SetDitherInfo(context, description)) return 0;
    forEachPair(*handle, [&](HtLinePair& pair, const HtContext&) {
        // A new matrix may change the output bits or the sample width, and the old routine would
        // then no longer fit: going from 1 bit to 4 needs another one. A null routine stays null,
        // as its lines have not been prepared.
        if (pair.context == context && pair.routine) pair.routine = context->lineRoutine();
    });
    return 1;
}

int32_t HT_GetMatrixEx2(HtHandle* handle, void* buffer, uint32_t rotation, uint32_t, uint32_t object) {
    return HT_GetMatrix2(contextOf(handle, object), buffer, rotation);
}

int32_t HT_GetMatrixEx(HtHandle* handle, void* buffer, uint32_t mode, uint32_t object) {
    // The word is cut down to its class first, so this reports the class's matrix, while
    // HT_GetMatrixEx2 passes on the whole word.
    return HT_GetMatrix(contextOf(handle, objectClassOf(object)), buffer, mode);
}

int32_t SetSubObjParamHT(HtHandle* handle, uint32_t* object, HtSubObjEntry** entry) {
    // Looked up before the word is reduced to its class, which would lose the id. An entry counts
    // as found even without a context. If there is none, *entry is left alone, but *object is
    // reduced all the same.
    SubObject* found = handle ? lookUp(*handle, *object) : nullptr;
    *object &= kObjectClassBits;
    if (found && entry) *entry = reinterpret_cast<HtSubObjEntry*>(found);
    return found != nullptr;
}

int32_t HT_GetSubObjThreshold(HtHandle* handle, uint16_t id, uint16_t resolution, uint16_t* threshold) {
    // The resolution comes from the caller here, not from the job's flags as in lookUp.
    return reportThreshold(entriesOf(handle ? handle->subObjects.get() : nullptr), id, resolution, threshold);
}
