// Reading an info module's colour-matching parameters. Each level adds to the one before, so one reader
// serves all four, and what a level lacks is a null slot.
#include <zoepcm/lowlevel/cms_steps.h>

#include "frontend/cms/objects.h"
#include "frontend/cms/profile_files.h"
#include "frontend/common/sub_objects.h"

namespace zoepcm::cms {
namespace {

// A sub-object starts as its base class, and owns none of that one's memory.
CmObject borrowed(CmObject object) {
    // The views stay with the base class: if the copy kept them, releaseProfiles would meet them
    // in both contexts.
    object.sourceView = object.destinationView = nullptr;
    if (isMatched(object)) {
        // releaseProfilesAndXforms disposes of the transform of an object that is prepared, so the
        // copy must be neither prepared nor hold the base class's transform.
        object.as.match.xform = nullptr;
        object.prepared = false;
    } else {
        // The table and the cache are still shared. They are freed once, through the main context,
        // in freeSharedMemory.
        object.as.curve.ownsTable = false;
    }
    return object;
}

// Puts the answers of one level's table into a context.
class LevelReader {
public:
    // useSystemDirectory matters to callers that skip readConversions, which otherwise replaces it
    // with the module's own answer.
    LevelReader(CmContext& context, const char* model, uint16_t pdl, uint32_t useSystemDirectory = 0)
        : context_(context), client_(context.instance, model, pdl), useSystemDirectory_(useSystemDirectory) {}

    // Levels 1 and 2: the context keeps nothing of the module's, so the instance ends here.
    template <typename Level>
    bool readAndRelease(const Level& table) {
        if (!client_.start(table.init, table.release)) return false;
        // A level 1 table has no such slots, so there the context keeps its conversions and
        // useSystemDirectory_ stays 0. This comes before the loop because destinationPath depends
        // on that flag.
        if constexpr (std::is_same_v<Level, InfoCmLevel2>) readConversions(table);
        for (uint32_t objectClass = 0; objectClass < kObjectClassCount; ++objectClass) {
            CmObject& object = context_.objects[objectClass];
            if (isMatched(object)) {
                readDestination(table.profileName, objectClass, object);
            } else if (table.curve) {
                copyCurve(table.curve, objectClass);
            }
            readLutId(table.lutId, objectClass);
        }
        // Possible only because copyCurve has put the curves on the heap; a pointer into the
        // module's tables could not be relied on after this.
        releaseInstance(context_.instance);
        return true;
    }

    // Levels 3 and 4: the module's tables are used in place.
    bool readAndKeep(const InfoCmLevel3& table, int level) {
        // Once started, the instance stays open beyond this call, since the objects point to the
        // module's curves and device tables. FinishCMExt hands it to unloadInfoModule.
        if (!client_.start(table.init, table.release)) return false;
        readConversions(table);
        for (uint32_t objectClass = 0; objectClass < kObjectClassCount; ++objectClass) {
            CmObject& object = context_.objects[objectClass];
            if (needsXform(object)) readDestination(table.profileName, objectClass, object);
            if (!isMatched(object)) readDeviceTables(table, objectClass);
            readLutId(table.lutId, objectClass);
        }
        // Sub-objects start as copies of the main objects, so this has to wait until the loop has
        // filled in destinations, curves and caches.
        readSubContext(table, level);
        client_.close(table.close);
        return true;
    }

    // If the module names no destination, the sub-object goes on using its base class's.
    void copySubObjectProfiles(InfoCmGetProfileName slot, uint32_t baseClass, CmObject& subObject) const {
        // The module is asked about the base class, so it is told that class's method. The source,
        // too, comes from the base class's record and replacement name.
        readDestination(slot, baseClass, subObject);
        const CmDevMode& devMode = context_.devMode;
        copySource(subObject, sourcePath(context_.sourceDirectoryLost ? nullptr : context_.sourceDirectory,
                                         choicesOf(devMode.objects[baseClass], devMode.layout).sourceName,
                                         devMode.replacementNames[baseClass]));
    }

private:
    // Modules are told these two from their places in the second record layout, whichever is in use.
    uint8_t methodOf(uint32_t objectClass) const {
        return context_.devMode.objects[objectClass].second.method;
    }
    uint8_t gammaIndexOf(uint32_t objectClass) const {
        return validGammaIndex(context_.devMode.objects[objectClass].second.gammaIndex);
    }

    void readConversions(const auto& table) {
        // A null slot leaves the context's value alone, so the gray conversion that
        // completeContext chose for the PDL survives.
        if (table.rgbConversion) context_.rgbConversion = client_.ask(table.rgbConversion);
        if (table.grayConversion) context_.grayConversion = client_.ask(table.grayConversion);
        useSystemDirectory_ = client_.ask(table.useSystemDirectory);
    }

    template <typename Slot>
    void readDestination(Slot slot, uint32_t objectClass, CmObject& object) const {
        // The two forms of the question differ only at the end: from level 2 on, the module is
        // also told the system directory flag. The pack lets both share the leading arguments.
        const CmState& state = context_.state;
        const auto ask = [&](auto... last) {
            return client_.ask(slot, state.outputType, state.profileResolution, state.mode,
                               methodOf(objectClass), last...);
        };
        char scratch[CM_NAME_SCRATCH_SIZE + 1] = {};  // stays terminated even if the module fills it
        const char* name = nullptr;
        if constexpr (std::is_same_v<Slot, InfoCmGetProfileName1>) {
            name = ask(std::data(scratch));
        } else {
            name = ask(useSystemDirectory_, std::data(scratch));
        }
        // The name may lie in scratch, so it is turned into a path and used before this returns.
        // Without a name, the object keeps the destination it has, which for a main object is the
        // default from set_1obj2.
        if (name) copyDestination(object, destinationPath(name));
    }

    ProfilePath destinationPath(const char* name) const {
        // The flag counts only when it is exactly 1 and the output is monochrome. With colour
        // output, a flag of 1 still leads to the destination directory.
        if (useSystemDirectory_ == 1 && context_.state.outputType == CM_OUTPUT_MONOCHROME) {
            return systemPath(context_.engine, name);
        }
        // A directory that could not be kept is passed on as null, not as the empty buffer.
        return namedPath(context_.destinationDirectoryLost ? nullptr : context_.destinationDirectory, name);
    }

    void copyCurve(InfoCmGetCurve slot, uint32_t objectClass) {
        CmObject& object = context_.objects[objectClass];
        // Set before the answer is known: if the module gives no curve or the copy fails, the
        // object counts as prepared with the built-in table from set_1obj2.
        object.prepared = true;
        const uint8_t* curve = client_.ask(slot, context_.state.outputType, gammaIndexOf(objectClass));
        auto copy = curve ? heapCopy(curve, CM_CURVE_SIZE) : nullptr;
        if (!copy) return;
        object.as.curve.table = copy.release();
        // Tells freeSharedMemory to dispose of the copy. The built-in tables it replaces must
        // never be disposed of.
        object.as.curve.ownsTable = true;
    }

    void readDeviceTables(const InfoCmLevel3& table, uint32_t objectClass) {
        CmObject& object = context_.objects[objectClass];
        CmCurveSettings& settings = object.as.curve;
        // Made before the pass is looked at, so that an unchanged class has a cache as well. It is
        // null if memory runs out.
        settings.cache = heapCreate<ColorCache>().release();
        // An unchanged class keeps its identity curve and gets no device table.
        if (passOf(context_.state, objectClass) == CM_PASS_UNCHANGED) return;

        const uint16_t outputType = context_.state.outputType;
        const uint8_t* curve = client_.ask(table.curve, outputType, gammaIndexOf(objectClass), objectClass);
        // ownsTable stays false, because the curve belongs to the module. Without an answer the
        // built-in table remains.
        if (curve) settings.table = curve;
        // Depends on the slot, not on the answer: a module that offers curves but has none for
        // this class still leaves the object prepared.
        if (table.curve) object.prepared = true;
        settings.deviceTable = client_.ask(table.deviceTable, outputType, object.kind, objectClass);
    }

    void readLutId(InfoCmGetLutId slot, uint32_t objectClass) {
        if (!slot || !context_.lutIds) return;
        // The kind asked about is the one noted from the record, which can differ from kind:
        // useCurve turns any kind into CM_KIND_CURVE but leaves givenKind as it was.
        context_.lutIds[objectClass] = client_.ask(slot, context_.objects[objectClass].givenKind);
    }

    // A copy of the main context. At level 3 it has no layout word, and objects only where an entry puts one.
    HeapOwned<CmContext> createSubContext(int level) const {
        // The copy takes over every pointer of the main context, among them work, which only the
        // main context may free. It is made before subObjects and subContext are set below.
        auto sub = heapCreate<CmContext>(context_);
        if (!sub) return nullptr;
        if (level == 3) sub->layout = 0;
        for (CmObject& object : sub->objects) object = level == 3 ? CmObject{} : borrowed(object);
        return sub;
    }

    void readSubContext(const InfoCmLevel3& table, int level) {
        // Entries and sub-context are stored together or not at all. If either cannot be made, the
        // main context simply goes without sub-objects.
        auto entries = createSubObjects(client_.ask(table.subObjectCount));
        auto sub = entries ? createSubContext(level) : nullptr;
        if (!sub) return;

        readSubObjects(client_, table.subObject, *entries);
        for (const SubObjEntry& entry : entriesOf(entries.get())) {
            if (!isEnabled(entry)) continue;
            CmObject& subObject = sub->objects[slotOf(entry)];
            releaseProfiles(subObject);  // of an earlier entry in this slot
            // Starts again from the main object, so nothing of an earlier entry in this slot
            // carries over.
            subObject = borrowed(context_.objects[entry.baseClass]);
            if (needsXform(subObject)) copySubObjectProfiles(table.profileName, entry.baseClass, subObject);
        }
        // From here the context owns both: FinishCM frees the entries with the shared memory and
        // the sub-context by itself.
        context_.subObjects = entries.release();
        context_.subContext = sub.release();
    }

    CmContext& context_;
    InfoClient client_;
    // Handed to the module with each question for a profile name from level 2 on, and used again
    // to choose the directory for its answer.
    uint32_t useSystemDirectory_;
};

}  // namespace
}  // namespace zoepcm::cms

using namespace zoepcm;
using namespace zoepcm::cms;

uint32_t cms_GetParamFromInfoFile(CmContext* context, const char* model, uint16_t pdl) {
    if (!context) return false;
    context->infoModule = loadInfoModule(model, pdl);
    // The result is dropped: the return value says whether a module was loaded, not whether it had
    // parameters to give. The handle stays in the context until FinishCMExt.
    cms_GetExternalParam(context, model, pdl);
    return context->infoModule != nullptr;
}

uint32_t cms_GetExternalParam(CmContext* context, const char* model, uint16_t pdl) {
    if (!context) return false;
    // The level decides the type behind the untyped table pointer, so each case must cast to its
    // own level's struct. Any other level leaves the context with its defaults.
    const auto [level, table] = askOffer(context->infoModule, model, pdl, INFO_KIND_CM);
    switch (level) {
    case 1: return cms_GetExternalParamL1(context, model, pdl, static_cast<const InfoCmLevel1*>(table));
    case 2: return cms_GetExternalParamL2(context, model, pdl, static_cast<const InfoCmLevel2*>(table));
    case 3: return cms_GetExternalParamL3(context, model, pdl, static_cast<const InfoCmLevel3*>(table));
    case 4: return cms_GetExternalParamL4(context, model, pdl, static_cast<const InfoCmLevel4*>(table));
    default: return false;
    }
}

uint32_t cms_GetExternalParamL1(CmContext* context, const char* model, uint16_t pdl,
                                const InfoCmLevel1* table) {
    return context && table && LevelReader(*context, model, pdl).readAndRelease(*table);
}

uint32_t cms_GetExternalParamL2(CmContext* context, const char* model, uint16_t pdl,
                                const InfoCmLevel2* table) {
    return context && table && LevelReader(*context, model, pdl).readAndRelease(*table);
}

uint32_t cms_GetExternalParamL3(CmContext* context, const char* model, uint16_t pdl,
                                const InfoCmLevel3* table) {
    // Level 4 runs through the same reader. The number only decides how the sub-context begins:
    // empty at level 3, as a copy of the main objects at level 4.
    return context && table && LevelReader(*context, model, pdl).readAndKeep(*table, 3);
}

uint32_t cms_GetExternalParamL4(CmContext* context, const char* model, uint16_t pdl,
                                const InfoCmLevel4* table) {
    return context && table && LevelReader(*context, model, pdl).readAndKeep(*table, 4);
}

void cms_SetSubObjProfileL3(CmContext* context, const char* model, uint16_t pdl, const InfoCmLevel3* table,
                            uint32_t baseClass, uint32_t useSystemDirectory, CmObject* subObject) {
    if (!context || !table || !subObject || baseClass >= kObjectClassCount) return;
    // The instance is not started here, and no conversions are read. The reader uses the instance
    // that the context already holds, and the caller supplies the directory flag.
    LevelReader(*context, model, pdl, useSystemDirectory)
        .copySubObjectProfiles(table->profileName, baseClass, *subObject);
}

void cms_SetSubObjProfileL4(CmContext* context, const char* model, uint16_t pdl, const InfoCmLevel4* table,
                            uint32_t baseClass, uint32_t useSystemDirectory, CmObject* subObject) {
    cms_SetSubObjProfileL3(context, model, pdl, table, baseClass, useSystemDirectory, subObject);
}

uint32_t CMS_GetSubObjThreshold(const CmContext* context, uint16_t id, uint16_t resolution,
                                uint16_t* threshold) {
    // A null context passes on the same null list as a context without sub-objects.
    return reportThreshold(entriesOf(context ? context->subObjects : nullptr), id, resolution, threshold);
}

uint32_t cms_GetCorrectionType(const CmContext* context) {
    // The value is the one readConversions stored, so a level 1 module has no influence on it.
    return context ? context->rgbConversion : CM_RGB_NONE;
}
