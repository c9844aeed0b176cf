// A job of colour matching.
#include <zoepcm/cms.h>
#include <zoepcm/driver.h>

#include <cstring>

#include "tests/fuzz/frontend.h"
#include "tests/support/profile_builder.h"

namespace zoepcm::test {
namespace {

using Module = FuzzedModule;

// Sound profiles under the default names, and three that cannot serve.
const Path& dataDirectory() {
    // The first call writes the files and later calls get the same path, so the cost is paid once
    // per process. The files are meant for reading alone, as the jobs that follow share them.
    static const Path directory = [] {
        const Bytes display = matrixProfile().build();
        for (const char* name : {srcProfileName[0], "ZVLK.PRF", "ZVL110A.icc"})
            writeFile(scratchFile(name), display);
        writeFile(scratchFile("gray"),
                  ProfileBuilder("prtr", "GRAY", "XYZ ").tag("kTRC", gammaTag(2)).build());
        // This one ends 20 bytes before the end of the sound profile it was copied from.
        writeFile(scratchFile("cut"), Bytes(display.begin(), display.end() - 20));
        writeFile(scratchFile("empty"), {});
        // The parent of any one file stands for the whole directory, which relies on scratchFile
        // placing the files side by side.
        return scratchFile("cut").parent_path();
    }();
    return directory;
}

// Gives a long run of one letter, at most 1023 characters, or a short name from the list. The
// default name stands there twice, to be drawn more often. The empty name and the names with a
// slash are part of the choice.
std::string chooseName(Choices& choose) {
    if (choose.oneIn(8)) return std::string(choose.among({27, 29, 255, 260, 1023}), 'n');
    return choose.among<const char*>(
        {srcProfileName[0], srcProfileName[0], "gray", "cut", "empty", "", "../cut", "a/b"});
}

// Fills a field to its very end, if the name is long enough.
template <typename Character, size_t kSize>
void chooseName(Choices& choose, Character (&field)[kSize]) {
    const std::string name = chooseName(choose);
    // The copy adds no terminator. A name of 255 characters in a field of 32 fills it with 32
    // letters and no zero, while a shorter name leaves the rest of the field as it was, which is
    // zero in a fresh CmDevMode.
    std::copy_n(name.begin(), std::min(name.size(), kSize), field);
}

// These ignore their questions, so each serves the slots of every level.
constexpr auto kProfileName = [](auto... arguments) -> const char* {
    // The slot's last argument is taken to be the buffer for the name, whatever comes before it.
    // It must hold 1024 characters: the longest name has 1023, and the terminator follows.
    char* scratch = std::get<sizeof...(arguments) - 1>(std::tuple(arguments...));
    const std::string name = chooseName(Module::current().choose);
    // An empty name is answered with null and leaves the buffer untouched. Otherwise the answer is
    // the buffer itself, as memcpy returns its destination.
    return name.empty() ? nullptr : static_cast<char*>(std::memcpy(scratch, name.c_str(), name.size() + 1));
};
// A generic lambda without captures converts to a function pointer only if its return type is
// exactly the slot's. The type of what it returns is therefore part of the contract here, and
// kProfileName spells its own out because its branches yield different types.
constexpr auto kLutId = [](auto...) { return Module::current().choose.word(); };
constexpr auto kCurve = [](auto...) { return Module::current().noiseOrNull(CM_CURVE_SIZE); };
constexpr auto kDeviceTable = [](auto...) { return Module::current().noiseOrNull(CM_DEVICE_TABLE_SIZE); };

// The slots of each level in the library's order, rebuilt for each job because offer may zero one
// of them. The levels add to one another: the second brings three small numbers, the third a
// second end, a device table and the sub-object.
struct Tables {
    InfoCmLevel1 level1 = {Module::end, Module::init, kProfileName, kLutId, kCurve};
    InfoCmLevel2 level2 = {Module::end, Module::init,        kProfileName,        kLutId,
                           kCurve,      Module::smallNumber, Module::smallNumber, Module::smallNumber};
    InfoCmLevel3 level3 = {Module::end,
                           Module::init,
                           Module::end,
                           kProfileName,
                           kLutId,
                           kCurve,
                           Module::smallNumber,
                           Module::smallNumber,
                           Module::smallNumber,
                           kDeviceTable,
                           Module::smallNumber,
                           Module::subObject};
};

uint16_t chooseResolution(Choices& choose) {
    return choose.among({600, 300, 1200, 0});
}

CmContext* startWithSelectors(Choices& choose, const Printer& printer, uint32_t* lutIds) {
    CmObjSelector selectors[OBJECT_CLASS_COUNT];
    for (CmObjSelector& selector : selectors) {
        // Braces refuse a narrowing conversion, hence the casts to uint8_t. They also draw the
        // values from left to right, so an input keeps its meaning.
        selector = {uint8_t(choose.mostlyBelow(2)), choose.byte(), uint8_t(choose.below(5)), 0,
                    choose.oneIn(4) ? choose.mostlyBelow(7) : 0};
    }
    const uint16_t outputType = choose.mostlyBelow(3);
    // The selectors go in from the last to the first. They live in this function's frame, so they
    // serve the initialization alone.
    return zocmsInitialize(printer.model, outputType, chooseResolution(choose), &selectors[2], &selectors[1],
                           &selectors[0], lutIds, printer.pdl, dataDirectory().c_str());
}

// Takes either of the two record types of CmObjParam, which share these field names but are
// different types.
void chooseRecord(Choices& choose, auto& record) {
    record.kind = choose.mostlyBelow(3);
    record.method = choose.mostlyBelow(6);
    record.gammaIndex = choose.mostlyBelow(4);
    chooseName(choose, record.sourceName);
}

CmDevMode chooseDevMode(Choices& choose) {
    CmDevMode devMode{};
    devMode.layout = choose.among({CM_RECORDS_FIRST, CM_RECORDS_SECOND, 0U});
    for (size_t i = 0; i < OBJECT_CLASS_COUNT; ++i) {
        CmObjParam& object = devMode.objects[i];
        // Only the record that the layout selects is filled, and layout 0 counts as the second.
        // The fields not written here stay zero.
        devMode.layout == CM_RECORDS_FIRST ? chooseRecord(choose, object.first)
                                           : chooseRecord(choose, object.second);
        if (choose.oneIn(6)) chooseName(choose, devMode.replacementNames[i]);
        devMode.viewing[i].kind = choose.below(6);
    }
    return devMode;
}

CmContext* startWithRecords(Choices& choose, const Printer& printer, uint32_t* lutIds) {
    CmState state{};
    state.outputType = choose.mostlyBelow(3);
    state.profileResolution = state.thresholdResolution = chooseResolution(choose);
    state.modeSelector = choose.below(4);
    CmDevMode devMode = chooseDevMode(choose);
    // One directory in sixteen is a run of 240 to 270 letters instead of the real one. The same
    // string serves both directory arguments.
    const std::wstring directory =
        choose.oneIn(16) ? std::wstring(choose.between(240, 270), L'd') : dataDirectory().wstring();
    // Two jobs in three take the entry without renames, and return before a rename list is drawn.
    if (!choose.oneIn(3)) {
        return PrepareCMExt(&state, &devMode, directory.c_str(), directory.c_str(), lutIds, printer.model,
                            printer.pdl, "/data");
    }
    // The list points to the entry and the entry to this text, so all three must stay alive
    // through the call. One entry in eight has a null name.
    const std::wstring text = Path(chooseName(choose)).wstring();
    const RenameEntry entry = {choose.mostlyBelow(9), choose.oneIn(8) ? nullptr : text.c_str()};
    const RenameList renames = {1, &entry};
    return PrepareCMExExt(&state, &devMode, directory.c_str(), directory.c_str(), lutIds, printer.model,
                          printer.pdl, &renames);
}

void match(Choices& choose, CmContext* context) {
    const int32_t width = chooseWidth(choose);
    const uint32_t object = chooseObject(choose);
    const uint32_t format = choose.mostlyBelow(6);
    // The range test relies on the gray formats being numbered without a gap from the first to the
    // last. Such a format makes a line of one byte per pixel, while the source keeps three or
    // four.
    const bool toGray = format >= CM_FORMAT_RGB_TO_GRAY && format <= CM_FORMAT_BGRX_TO_GRAY;
    const size_t lineSize = width * (format == CM_FORMAT_BGRX || format == CM_FORMAT_BGRX_TO_GRAY ? 4 : 3);

    const Bytes source = choose.noise(lineSize);
    Bytes line(toGray ? width : lineSize);
    // The two entries share a signature, so either can stand behind one pointer and get the same
    // buffers.
    const auto convert = choose.oneIn(6) ? ExecuteGTLine : zocmsMatchLine;
    // A line is recorded only when the call reports success, so what a failed call leaves in it
    // does not count as a result.
    if (observe(convert(context, source.data(), line.data(), width, object, format))) observe(line);
    // Two rows, each padded to a multiple of four bytes: 5 pixels of 3 bytes take 15, padded to
    // 16, so the bitmap has 32. It is converted in place, and the observation includes the
    // padding.
    Bytes bitmap = choose.noise(2 * ((lineSize + 3) / 4 * 4));
    if (observe(ExecuteCM_1Plane_S2S_DIB(context, bitmap.data(), width, 2, object, format))) observe(bitmap);

    const uint32_t color = choose.extremeWord();
    observe(ExecuteCM(context, color, object, format));
    observe(ExecuteGT(context, color, object, format));
    uint16_t threshold = 0;
    observe(CMS_GetSubObjThreshold(context, object, chooseResolution(choose), &threshold));
}

}  // namespace

void runMatchingJob(Choices& choose) {
    Module module(choose, INFO_KIND_CM, choose.between(0, 5));
    Tables tables;
    if (module.level == 1) module.offer(tables.level1);
    if (module.level == 2) module.offer(tables.level2);
    // Levels 3 to 5 share the newest table, and level 0 gets none.
    if (module.level >= 3) module.offer(tables.level3);

    const Printer printer = choosePrinter(choose);
    // The start functions take this for their answers and nothing here reads it, so it needs no
    // initial value.
    uint32_t lutIds[OBJECT_CLASS_COUNT];
    CmContext* context = choose.among({startWithSelectors, startWithRecords})(choose, printer, lutIds);
    for (int lines = choose.between(1, 4); lines > 0; --lines) match(choose, context);
    observe(zocmsTerminate(context));
    EXPECT_FALSE(module.isLoaded());
}

}  // namespace zoepcm::test
