// Starting and ending a colour-matching context of either layout.
#include <zoepcm/lowlevel/cms_steps.h>
#include <zoepcm/profile_search.h>

#include <cwchar>

#include "base/abi.h"
#include "frontend/cms/color_module.h"
#include "frontend/cms/objects.h"
#include "frontend/cms/profile_files.h"
#include "frontend/common/data_directory.h"
#include "frontend/common/sub_objects.h"
#include "wincompat/handle.h"

// These offsets are fixed at compile time: adding, removing or reordering a member ahead of one of
// them stops the build.
static_assert(sizeof(CmState) == 40 && offsetof(CmState, outputType) == 8 &&
              offsetof(CmState, profileResolution) == 30 && offsetof(CmState, modeSelector) == 38);
static_assert(offsetof(CmContext, engine) == zoepcm::perTarget(2184, 2248) &&
              offsetof(CmContext, colorModule) == zoepcm::perTarget(14032, 14208));

namespace zoepcm::cms {
namespace {

// A module of level 3 still gets the first layout, one of level 4 the larger.
constexpr int32_t kLastLevelOfFirstLayout = 3;

// This bit of the PDL does not bear on colour matching.
constexpr uint16_t kPdlModifier = 0x8;

constexpr uint16_t withoutModifier(uint16_t pdl) {
    return pdl & ~kPdlModifier;
}

// Expects a PDL without the modifier bit. 0x118, for example, has to arrive as 0x110 to be
// recognised as PCL.
constexpr uint32_t defaultGrayConversion(uint16_t pdl) {
    const bool isPcl = pdl == 0x100 || pdl == 0x110 || pdl == 0x200;
    return isPcl ? CM_GRAY_NTSC_PCL : CM_GRAY_SRGB;
}

bool keepDirectory(wchar_t (&kept)[CM_PATH_SIZE], const wchar_t* directory) {
    // The length must be below the array size to leave room for the terminator. A longer path is
    // not cut short but dropped whole, and the caller records that in the Lost flags.
    if (!directory || std::wcslen(directory) >= std::size(kept)) return false;
    std::wcscpy(kept, directory);
    return true;
}

CmContext* createContext(uint32_t layout, const CmState* state, const CmDevMode* devMode,
                         const wchar_t* sourceDirectory, const wchar_t* destinationDirectory,
                         uint32_t* lutIds) {
    // Without a state, a driver record or memory there is no context, and the callers pass that
    // null on.
    auto context = state && devMode ? heapCreate<CmContext>() : nullptr;
    if (!context) return nullptr;
    context->layout = layout;
    context->callerWord = state->callerWord;
    context->outputType = state->outputType;
    context->state = *state;
    context->devMode = *devMode;
    // Only the pointer is kept. The array stays the caller's and is written again when the info
    // module is read.
    context->lutIds = lutIds;
    context->sourceDirectoryLost = !keepDirectory(context->sourceDirectory, sourceDirectory);
    context->destinationDirectoryLost = !keepDirectory(context->destinationDirectory, destinationDirectory);
    // Fills in the engine's function pointers, which the call to initialize below goes through.
    SetupMOX(context.get());

    for (uint32_t objectClass = 0; objectClass < kObjectClassCount; ++objectClass) {
        // Gets the caller's directories rather than the kept copies, so a path too long to keep
        // can still be used for this first setup.
        set_1obj2(&context->objects[objectClass], &devMode->objects[objectClass], sourceDirectory,
                  destinationDirectory, devMode->layout, state, passOf(*state, objectClass),
                  devMode->replacementNames[objectClass]);
    }
    // Clears the IDs before any info module is asked, so classes that get no answer stay at 0.
    SetLutID(state, devMode, lutIds);

    // A refusal is no error here: the engine may be running for another job, and it never starts for the
    // version that the larger layout asks for.
    const uint32_t version = layout == CM_LAYOUT_FIRST ? MOX_ENGINE_VERSION : kLaterClientVersion;
    context->engine.initialize(&version);
    return context.release();
}

// Takes the state by value, so the printer ID goes into a copy and the caller's state is not
// touched.
CmState withPrinterId(CmState state, const char* model, uint16_t pdl) {
    state.printerId = GetPrnID(model, withoutModifier(pdl));
    return state;
}

// Adds what depends on the printer. A context that could not be created stays null.
CmContext* completeContext(CmContext* context, const char* model, uint16_t pdl) {
    if (!context) return nullptr;
    // Must precede the info module, whose own gray conversion, if it has one, overwrites this
    // default.
    context->grayConversion = defaultGrayConversion(withoutModifier(pdl));
    // A missing module is not an error: the context then goes on with its defaults. The loops are
    // set up afterwards, when the module's answers are in place.
    cms_GetParamFromInfoFile(context, model, withoutModifier(pdl));
    if (context->layout == CM_LAYOUT_FIRST) {
        CmsConv_LoopInit(context);
    } else {
        CmsConv_LoopInit2(context);
    }
    return context;
}

bool namesColorModule(const RenameList* renames) {
    return renames && renames->entries &&
           std::ranges::count(std::span(renames->entries, renames->count), CM_RENAME_MODULE_FILE,
                              &RenameEntry::id) > 0;
}

// Nothing if that depends on an info module which cannot be asked.
std::optional<uint32_t> chooseLayout(const char* model, uint16_t pdl, const RenameList* renames) {
    // A rename of the module file settles the layout by itself, so the info module is not loaded
    // for it.
    if (namesColorModule(renames)) return CM_LAYOUT_LARGER;
    int32_t level = 0;
    if (!cms_GetOrvanelFlagFromInfoFile(model, pdl, &level)) return std::nullopt;
    return level > kLastLevelOfFirstLayout ? CM_LAYOUT_LARGER : CM_LAYOUT_FIRST;
}

// What the main and the sub-object context each own. Answers whether all of it could be let go.
bool releaseProfilesAndXforms(CmContext& context) {
    // The results are joined with &=, which does not short-circuit, so one failure never keeps the
    // remaining objects from being released.
    bool releasedAll = closeModuleProfiles(context);
    for (CmObject& object : context.objects) {
        releaseProfiles(object);
        // An object that was never prepared has no transform to dispose of. In sub-objects,
        // borrowed clears both for this reason.
        if (needsXform(object) && object.prepared) {
            releasedAll &= context.engine.disposeXform(object.as.match.xform) == MOX_OK;
        }
    }
    return releasedAll;
}

// What the main context owns and the sub-object context only borrows.
void freeSharedMemory(CmContext& context) {
    // Run for the main context alone: the sub-context holds the same pointers, and a second pass
    // would free them twice.
    for (CmObject& object : context.objects) {
        // Matched objects use the other member of the union, so their bytes must not be read as
        // curve settings.
        if (isMatched(object)) continue;
        // Built-in tables and those used in place in the module have ownsTable false and are left
        // alone.
        if (object.as.curve.ownsTable) heapDispose(object.as.curve.table);
        heapDispose(object.as.curve.cache);
    }
    heapDispose(context.work);
    heapDispose(context.subObjects);
}

}  // namespace
}  // namespace zoepcm::cms

using namespace zoepcm;
using namespace zoepcm::cms;

CmContext* PrepareCMExt(const CmState* state, const CmDevMode* devMode, const wchar_t* sourceDirectory,
                        const wchar_t* destinationDirectory, uint32_t* lutIds, const char* model,
                        uint16_t pdl, const char* dataDirectory) {
    // Set before the printer ID and the info module are looked up, and set even if the state is
    // null.
    setDataDirectory(dataDirectory);
    if (!state) return nullptr;
    // A local copy is enough, since createContext copies the state into the context.
    const CmState identified = withPrinterId(*state, model, pdl);
    return completeContext(
        PrepareCM(&identified, devMode, sourceDirectory, destinationDirectory, lutIds, pdl), model, pdl);
}

CmContext* PrepareCMExt2(const CmState* state, const CmDevMode* devMode, const wchar_t* sourceDirectory,
                         const wchar_t* destinationDirectory, uint32_t* lutIds, const char* model,
                         uint16_t pdl, const RenameList* renames) {
    if (!state) return nullptr;
    const CmState identified = withPrinterId(*state, model, pdl);
    return completeContext(
        PrepareCM2(&identified, devMode, sourceDirectory, destinationDirectory, lutIds, pdl, renames), model,
        pdl);
}

CmContext* PrepareCMExExt(const CmState* state, CmDevMode* devMode, const wchar_t* sourceDirectory,
                          const wchar_t* destinationDirectory, uint32_t* lutIds, const char* model,
                          uint16_t pdl, const RenameList* renames) {
    // The layout is chosen before any context exists, and an info module loaded for this question
    // is closed again. completeContext loads it anew for the context.
    const std::optional<uint32_t> layout = chooseLayout(model, pdl, renames);
    if (!layout || !devMode) return nullptr;
    if (layout == CM_LAYOUT_LARGER) {
        return PrepareCMExt2(state, devMode, sourceDirectory, destinationDirectory, lutIds, model, pdl,
                             renames);
    }
    // Changes the caller's record, which is why devMode is not const here. The larger layout keeps
    // the module kinds, because only it is set up with colour module names.
    leaveModuleKindsToEngine(*devMode);
    return PrepareCMExt(state, devMode, sourceDirectory, destinationDirectory, lutIds, model, pdl, "");
}

uint32_t cms_GetOrvanelFlagFromInfoFile(const char* model, uint16_t pdl, int32_t* level) {
    // The handle closes itself on return, so the module is open just for this one question.
    const OpenHandle module(loadInfoModule(model, withoutModifier(pdl)));
    const std::optional<int32_t> answer = askLevel(module.get(), model, withoutModifier(pdl), INFO_KIND_CM);
    // Without an answer the level is written as 0. The return value tells that apart from a module
    // that really answers 0.
    if (level) *level = answer.value_or(0);
    return answer.has_value();
}

CmContext* PrepareCM(const CmState* state, const CmDevMode* devMode, const wchar_t* sourceDirectory,
                     const wchar_t* destinationDirectory, uint32_t* lutIds, uint16_t /*pdl*/) {
    return createContext(CM_LAYOUT_FIRST, state, devMode, sourceDirectory, destinationDirectory, lutIds);
}

CmContext* PrepareCM2(const CmState* state, const CmDevMode* devMode, const wchar_t* sourceDirectory,
                      const wchar_t* destinationDirectory, uint32_t* lutIds, uint16_t /*pdl*/,
                      const RenameList* renames) {
    CmContext* context =
        createContext(CM_LAYOUT_LARGER, state, devMode, sourceDirectory, destinationDirectory, lutIds);
    if (!context) return nullptr;
    // The defaults come first, so that the renames can replace them.
    setDefaultModuleNames(*context);
    GetReNameString(context, renames);
    return context;
}

uint32_t SetupMOX(CmContext* context, ...) {
    if (!context) return false;
    // Only pointers are stored and nothing is acquired, so ReleaseMOX has nothing to undo. The
    // engine is started in createContext and ended in FinishCM.
    context->engine = {.createXform = MOXCreateColorMatchingXform,
                       .disposeXform = MOXDisposeXform,
                       .matchColors = MOXMatchColors,
                       .matchPixmap = MOXMatchPixmap,
                       .initialize = MOXInitialize,
                       .terminate = MOXTerminate,
                       .systemProfilePath = MOXGetSysProfilePath};
    return true;
}

uint32_t SetupMOX2(CmContext* context, ...) {
    return SetupMOX(context);
}

void ReleaseMOX(CmContext* /*context*/) {}

void ReleaseMOX2(CmContext* /*context*/) {}

void SetLutID(const CmState* /*state*/, const CmDevMode* /*devMode*/, uint32_t* lutIds) {
    // A caller that passes an array must give it room for kObjectClassCount entries; null means
    // that no IDs are wanted.
    if (lutIds) std::fill_n(lutIds, kObjectClassCount, 0);
}

void SetLutID2(const CmState* state, const CmDevMode* devMode, uint32_t* lutIds) {
    SetLutID(state, devMode, lutIds);
}

uint32_t FinishCMExt(CmContext* context) {
    if (!context) return false;
    // Has to come first, because FinishCM frees the context that holds both handles. The module's
    // curves may go before the objects do, since freeSharedMemory skips tables that are not owned.
    unloadInfoModule(context->infoModule, context->instance);
    return FinishCM(context);
}

uint32_t FinishCM(CmContext* context) {
    if (!context) return false;
    // Both contexts are freed on return, whatever the result: false reports that something could
    // not be released, not that the context is still usable.
    const HeapOwned<CmContext> main(context);
    const HeapOwned<CmContext> sub(context->subContext);
    bool releasedAll = releaseProfilesAndXforms(*main);
    if (sub) releasedAll &= releaseProfilesAndXforms(*sub);
    freeSharedMemory(*main);
    // Comes after the transforms of both contexts have been disposed of, since that goes through
    // the engine.
    main->engine.terminate();
    return releasedAll;
}

uint32_t FinishCM2(CmContext* context) {
    return FinishCM(context);
}
