// The front end's benchmarks: each step of a driver's line, and all of them together.
#include <malloc.h>
#include <zoepcm/driver.h>
#include <zoepcm/lowlevel/ct_context.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <random>

#include "bench/work.h"

namespace zoepcm::bench {
namespace {

constexpr char kModel[] = "Benchmark";
constexpr uint16_t kPdl = 0;
constexpr uint32_t kPlanes = 4;

template <typename Context, typename Terminate>
std::shared_ptr<Context> started(Context* context, Terminate terminate) {
    // A null context throws here, before the shared pointer exists, so `terminate` is not called
    // for it.
    require(context, "starting a job");
    return {context, terminate};
}

// Public profiles under the names that colour matching looks for.
std::string dataDirectory() {
    const std::filesystem::path directory = ZOEPCM_BENCH_DATA;
    constexpr auto kOverwrite = std::filesystem::copy_options::overwrite_existing;
    create_directories(directory);
    copy_file(kProfiles + "ghostscript/srgb.icc", directory / srcProfileName[0], kOverwrite);
    copy_file(kProfiles + "ghostscript/a98.icc", directory / "ZVL110A.icc", kOverwrite);
    return directory;
}

LineWork matching(uint32_t format) {
    const CmObjSelector matched = {CM_KIND_ENGINE, 0, 0, 0, 0};
    const auto context = started(zocmsInitialize(kModel, CM_OUTPUT_COLOR, 600, &matched, &matched, &matched,
                                                 nullptr, kPdl, dataDirectory().c_str()),
                                 zocmsTerminate);
    uint8_t green[4] = {0, 255, 0, 0};
    // Green is byte 1 in RGB, BGR and BGRX alike, so one test pixel serves them all. If matching
    // left the pixel as it was, the first byte would still be 0, and the benchmark would time the
    // wrong work.
    require(zocmsMatchLine(context.get(), green, green, 1, 0, format) && green[0] != 0, "matching green");
    return [=](const uint8_t* source, uint8_t* destination) {
        zocmsMatchLine(context.get(), source, destination, kWidth, 0, format);
    };
}

// Random inks, enough for a grid of any type, or random curves.
template <typename T>
const std::vector<T>& randomTable(uint32_t limit) {
    // There is one table for each T, filled with the limit of the first call; a later call with
    // another limit gets the same values. Being static, it also keeps the pointers that
    // chooseTables hands out valid. The fixed seed makes runs comparable.
    static const std::vector<T> table = [=] {
        std::mt19937 random(2);
        std::vector<T> values(4 * 32 * 32 * 32);
        std::ranges::generate(values, [&] { return random() % (limit + 1); });
        return values;
    }();
    return table;
}

// What a printer's info module would answer. The driver's module value names the table type.
int32_t chooseTables(InfoInstanceWord*, const char*, uint16_t, uint32_t type, int32_t, CalibRecord2*,
                     uint16_t*, uint32_t* tableTypes, CtConversion* conversions, CtOutputCurves*, uint32_t*,
                     CtWideCurves*, uint32_t*, CtBlackTables*, CtHqConversion*, uint32_t*, CtBoosts*,
                     const void** finalCurves) {
    const void* words = randomTable<uint16_t>(CT_FULL_INK).data();
    const void* bytes = randomTable<uint8_t>(UINT8_MAX).data();
    tableTypes[0] = type;
    // The element width has to agree with the type reported above: 16-bit words for
    // CT_TABLE_16_WORDS, bytes for the rest. Only the first entry of each array is set, and the
    // outputs not named here stay as the caller left them.
    std::ranges::fill(conversions[0].tables, type == CT_TABLE_16_WORDS ? words : bytes);
    finalCurves[0] = bytes;
    return 1;
}

LineWork inking(uint32_t tableType) {
    const auto context =
        started(zoctInitialize(kModel, 1, 0, 0, 2, nullptr, tableType, kPdl, ""), zoctTerminate);
    // Without a table type the module is left out, and the job runs as zoctInitialize set it up.
    // Otherwise chooseTables has to supply the tables before the loop is initialized.
    if (tableType != CT_TABLE_NONE) {
        const InfoCtLevel6 module = {nullptr, nullptr, nullptr, chooseTables, nullptr, nullptr};
        ct_GetExternalParamL6(context.get(), kModel, kPdl, &module);
        ct_LoopInitEx(context.get());
    }
    return [=](const uint8_t* source, uint8_t* destination) {
        zoctConvertLine(context.get(), source, destination, kWidth, CT_SET_NORMAL, 0, CT_FORMAT_RGB);
    };
}

LineWork tone() {
    const auto context = started(zotnlInitialize(kModel, 0, 3, -4, 2, 5, kPdl), zotnlTerminate);
    return [=](const uint8_t* source, uint8_t* destination) {
        zotnlConvertRGBLine(context.get(), source, destination, kWidth);
    };
}

LineWork halftoning(uint16_t method) {
    const auto handle =
        started(zohtInitialize(kModel, HT_PLANES_COLOR, 0, 0, method, 0, kWidth, kPdl, ""), zohtTerminate);
    // The planes of a line share one line number, which advances after the last of them. Copies of
    // this function count separately but share the job behind the handle.
    return [=, line = 0](const uint8_t* source, uint8_t* destination) mutable {
        for (uint32_t plane = 0; plane < kPlanes; ++plane) {
            zohtConvertLine(handle.get(), source, destination + plane * kWidth, plane, line, 0);
        }
        ++line;
    };
}

LineWork wholeLine(uint16_t method) {
    // The three jobs start when this function is made, so a timed line pays for conversion alone.
    // The two buffers belong to the closure and are reused, which adds no allocation per line.
    return [match = matching(CM_FORMAT_RGB), ink = inking(CT_TABLE_NONE), halftone = halftoning(method),
            rgb = std::vector<uint8_t>(3 * kWidth), inks = std::vector<uint8_t>(kPlanes * kWidth)](
               const uint8_t* source, uint8_t* destination) mutable {
        // The source is read in this step alone and the destination written in the last, so both
        // may be the same buffer. jobMemory relies on that.
        match(source, rgb.data());
        ink(rgb.data(), inks.data());
        halftone(inks.data(), destination);
    };
}

// `planesPerUnit` sets what a figure means. With 4, a call counts 4,960 units and the cost is for
// a pixel in all planes; with 1, it counts 19,840 and the cost is for a pixel in one plane.
Work halftoningWork(const char* name, double target, uint16_t method, uint32_t planesPerUnit) {
    return {.name = name,
            .target = target,
            .start = std::bind(halftoning, method),
            .channels = kPlanes,
            .readsInks = true,
            .unitsPerCall = kWidth * kPlanes / planesPerUnit};
}

size_t heapInUse() {
    const struct mallinfo2 heap = mallinfo2();
    // glibc counts large blocks that it maps directly apart from the ordinary ones, so the sum is
    // needed to include big tables.
    return heap.uordblks + heap.hblkhd;
}

}  // namespace

std::vector<Work> frontEndWork() {
    // `std::bind` puts off starting a job until the benchmark calls `start`. The 4 that ends the
    // BGRX entry is its channel count, which makes the input lines four bytes a pixel.
    return {{"zocmsMatchLine, RGB", 3.5, std::bind(matching, CM_FORMAT_RGB)},
            {"zocmsMatchLine, BGR", 3.5, std::bind(matching, CM_FORMAT_BGR)},
            {"zocmsMatchLine, BGRX", 3.5, std::bind(matching, CM_FORMAT_BGRX), 4},
            {"zoctConvertLine, simple rule", 3, std::bind(inking, CT_TABLE_NONE)},
            {"zoctConvertLine, table type 3", 10, std::bind(inking, CT_TABLE_16_WORDS)},
            {"zoctConvertLine, table type 6", 10, std::bind(inking, CT_TABLE_32_LIMITED)},
            {"tone, RGB line", 4, tone},
            halftoningWork("ordered dither, four planes, 1 bit", 1, 0, kPlanes),
            halftoningWork("ordered dither, four planes, 2 bits", 2, HT_2_BIT, kPlanes),
            halftoningWork("ordered dither, four planes, 4 bits", 6, HT_4_BIT, kPlanes),
            halftoningWork("error diffusion, per plane", 6, HT_ERROR_DIFFUSION, 1),
            halftoningWork("noise-table diffusion, per plane", 12, HT_NOISE_DIFFUSION, 1),
            {"matching, simple rule and dither together", 0, std::bind(wholeLine, 0)}};
}

size_t jobMemory(uint32_t lines) {
    const std::vector<uint8_t> page = makeLines(Input::Photo, 3, UINT8_MAX);
    std::vector<uint8_t> dots(kPlanes * kWidth);
    // Taken after the page and the line buffer are allocated, so that neither counts as the job's
    // memory.
    const size_t before = heapInUse();
    const LineWork adjust = tone();
    const LineWork print = wholeLine(HT_ERROR_DIFFUSION);
    for (uint32_t y = 0; y < lines; ++y) {
        adjust(&page[y % kLineCount * 3 * kWidth], dots.data());
        print(dots.data(), dots.data());
    }
    // Both functions are still alive while this is evaluated, so what their jobs hold is included.
    return heapInUse() - before;
}

}  // namespace zoepcm::bench
