// A job of halftoning.
#include <zoepcm/driver.h>

#include "tests/fuzz/frontend.h"

namespace zoepcm::test {
namespace {

using Module = FuzzedModule;

// How lines are read and written. A description can change that, so mostly all of a job's descriptions agree
// with the driver; when they need not, the buffers are those of the largest format.
struct Format {
    bool isColor;
    bool isHighPrecision;
    uint32_t bits;
    bool mayChange;

    size_t sampleSize() const { return isHighPrecision || mayChange ? 2 : 1; }
    size_t planes() const { return isColor || mayChange ? 4 : 1; }
    uint32_t mostBits() const { return mayChange ? 4 : bits; }
};

// Shared by the job and the module's callbacks, which get no other word of it. It must be set
// before a Job is made, since buffer sizes follow from it.
Format format;

// No matrix of this size fits in memory, so it is refused before a threshold is read.
constexpr uint32_t kImpossibleSize = 0x10000;

uint32_t chooseSize(Choices& choose) {
    if (choose.oneIn(32)) return std::max(choose.extremeWord(), kImpossibleSize);
    return choose.oneIn(2) ? choose.below(40) : choose.among({8, 16, 32});
}

const uint8_t* thresholds(uint32_t size, uint32_t planes) {
    if (Module::current().choose.oneIn(64)) return nullptr;
    if (size >= kImpossibleSize) return Module::current().noise(1);
    // Each cell has one threshold for every level above zero: a plane of size 8 at 2 bits, in
    // bytes, takes 8 * 8 * 3 = 192 bytes.
    return Module::current().noise(planes * size * size * ((1 << format.mostBits()) - 1) *
                                   format.sampleSize());
}

void describeSettings(Choices& choose, auto& record) {
    // A fixed format must keep its own bits here, because the threshold and line buffers are sized
    // for them.
    record.bits = format.mayChange ? choose.mostlyBelow(5) : format.bits;
    record.rotation = choose.mostlyBelow(4);
    if constexpr (requires { record.depth; }) record.depth = choose.mostlyBelow(18);
}

void describeCommonTile(Choices& choose, auto& record) {
    describeSettings(choose, record);
    record.planes = format.mayChange ? choose.below(6) : format.planes();
    record.width = chooseSize(choose);
    record.height = choose.oneIn(8) ? chooseSize(choose) : record.width;
    record.thresholds = thresholds(record.width, record.planes);
}

void describeOwnSizes(Choices& choose, auto& record) {
    describeSettings(choose, record);
    // Each plane has its own size, so each gets a buffer of its own, made for one plane.
    for (size_t plane = 0; plane < std::size(record.planes); ++plane) {
        record.planes[plane].size = chooseSize(choose);
        record.thresholds[plane] = thresholds(record.planes[plane].size, 1);
    }
}

void describe(Choices& choose, HtDither& description) {
    // Even kinds hold a size for each plane, so with a single plane they step down to the odd kind
    // before: 4 becomes 3. That never falls below the lower limit, which is odd. Kind 7 has no
    // record to fill.
    uint32_t kind = choose.between(format.isHighPrecision && !format.mayChange ? 3 : 1, 7);
    if (kind % 2 == 0 && format.planes() == 1) --kind;
    description.kind = kind;
    if (kind == 1) describeCommonTile(choose, description.kind1);
    if (kind == 2) describeOwnSizes(choose, description.kind2);
    if (kind == 3) describeCommonTile(choose, description.kind3);
    if (kind == 4) describeOwnSizes(choose, description.kind4);
    if (kind == 5) describeCommonTile(choose, description.kind5);
    if (kind == 6) describeOwnSizes(choose, description.kind6);
}

uint32_t getMatrix(InfoInstanceWord*, const char*, uint16_t, int16_t, uint16_t, uint16_t, uint32_t* size,
                   uint32_t* rotation, const uint8_t** matrix) {
    *size = chooseSize(Module::current().choose);
    *rotation = Module::current().choose.mostlyBelow(4);
    *matrix = thresholds(*size, 1);
    return 1;
}

uint32_t getDither(InfoInstanceWord*, const char*, uint16_t, HtDither* description, uint16_t, uint16_t,
                   uint16_t, uint16_t) {
    describe(Module::current().choose, *description);
    // One answer in eight reports failure although the description has been filled in.
    return !Module::current().choose.oneIn(8);
}

uint32_t getCurves(InfoInstanceWord*, const char*, uint16_t, uint16_t, uint16_t, uint8_t* curves) {
    std::copy_n(Module::current().noise(HT_CURVES_SIZE), HT_CURVES_SIZE, curves);
    return !Module::current().choose.oneIn(4);
}

struct Tables {
    InfoHtLevel1 level1 = {nullptr, getMatrix};
    InfoHtLevel2 level2 = {Module::end, Module::init, getDither, getCurves};
    InfoHtLevel3 level3 = {Module::end,         Module::init,      Module::end, getDither,
                           Module::smallNumber, Module::subObject, getCurves};
};

// Drives one handle through random steps, keeping its own copy of the flags and geometry so that
// it can work out how long each line buffer must be. The handle is passed on unchecked, so the
// steps also run after a start that failed.
class Job {
public:
    explicit Job(Choices& choose) : choose_(choose) {
        const uint16_t depth = format.bits == 4 ? HT_4_BIT : format.bits == 2 ? HT_2_BIT : 0;
        for (uint16_t& flags : methodFlags_) {
            flags = depth | choose.among({0U, 0U, 0U, HT_ERROR_DIFFUSION, HT_NOISE_DIFFUSION, HT_NO_DITHER});
            // The random bits leave out the depth flags, so that the flags still agree with
            // format.bits.
            flags |= choose.oneIn(4) ? choose.halfWord() & ~(HT_4_BIT | HT_2_BIT) : choose.below(8);
        }
        const uint16_t planeFlags =
            (format.isColor ? HT_PLANES_COLOR : 0) | (format.isHighPrecision ? HT_PLANES_HQ : 0);
        const Printer printer = choosePrinter(choose);
        // Must come before the start, which takes the origin and the count. Both pads stay 0 until
        // changeGeometry.
        chooseLine();
        handle_ = zohtInitialize2(printer.model, planeFlags, 0, 0, methodFlags_[0], methodFlags_[1],
                                  methodFlags_[2], xOrigin_, count_, printer.pdl, "/data");
    }
    // A copy would terminate the same handle twice.
    Job(const Job&) = delete;
    ~Job() { zohtTerminate(handle_); }

    void step() {
        const uint32_t object = chooseObject(choose_);
        switch (choose_.below(8)) {
        case 1: return setMatrices(object);
        case 2: return exportMatrices(object);
        case 3: return changeGeometry();
        // Takes five of the eight numbers, so most steps convert lines.
        default: return convertLines(object);
        }
    }

private:
    // The diffusions keep errors for every column up to the line's end, so origins stay on a page.
    void chooseLine() {
        xOrigin_ = choose_.oneIn(8) ? choose_.between(-2, 20000) : choose_.below(70);
        count_ = choose_.oneIn(32) ? -1 : chooseWidth(choose_);
    }

    void changeGeometry() {
        chooseLine();
        leftPad_ = choose_.below(20);
        rightPad_ = choose_.below(20);
        observe(HT_FuncInit(handle_, xOrigin_, leftPad_, count_, rightPad_, 0));
    }

    void setMatrices(uint32_t object) {
        HtDither description{.kind6 = {}};
        describe(choose_, description);
        observe(HT_SetMatrixEx(handle_, &description, object));
    }

    void exportMatrices(uint32_t object) {
        // The older export repeats four planes on a common tile, which can be far larger than any of them.
        constexpr int32_t kLargestRecord = 1 << 20;
        const uint32_t variant = choose_.mostlyBelow(4);
        const auto get = choose_.among({zohtGetDither, HT_GetMatrixEx});
        // Without a buffer the call returns the size of the record. The second call then gets a
        // block of just that size and must return 0.
        const int32_t size = observe(get(handle_, nullptr, variant, object));
        if (size <= 0 || size > kLargestRecord) return;
        Bytes record(size);
        EXPECT_EQ(get(handle_, record.data(), variant, object), 0);
        observe(record);
    }

    // Bytes that one line of output may take. Undithered lines include both pads: pads of 3 and 2
    // around 10 pixels at 2 bits make (30 + 7) / 8 = 4 bytes. The diffusions write one bit for
    // each pixel and start at the origin's bit: left pad 10, origin 13 and 20 pixels make 1 + (5 +
    // 20 + 7) / 8 = 5 bytes. Ordinary dithering leaves out the right pad. The order of the tests
    // matters when several flags are set.
    size_t lineSize(uint16_t flags) const {
        const size_t count = std::max(count_, 0);
        if (flags & HT_NO_DITHER) return ((leftPad_ + count + rightPad_) * format.mostBits() + 7) / 8;
        if (flags & (HT_ERROR_DIFFUSION | HT_NOISE_DIFFUSION))
            return leftPad_ / 8 + (std::max(xOrigin_, 0) % 8 + count + 7) / 8;
        return ((leftPad_ + count) * format.mostBits() + 7) / 8;
    }

    // A sub-object may have the method of any class.
    size_t lineSizeFor(uint32_t object) const {
        if (object < OBJECT_CLASS_COUNT) return lineSize(methodFlags_[object]);
        // Which class's method applies is not known here, so the longest of the three lines is
        // used.
        return std::max({lineSize(methodFlags_[0]), lineSize(methodFlags_[1]), lineSize(methodFlags_[2])});
    }

    void convertLines(uint32_t object) {
        const uint32_t plane = format.isColor ? choose_.mostlyBelow(4) : 0;
        uint32_t line = choose_.mostlyBelow(40);
        // The lines are consecutive, as on a page. Each gets a new source and a zeroed buffer of
        // exact size, so that a sanitizer can see an access beyond either.
        for (int lines = choose_.between(1, 3); lines > 0; --lines) {
            const Bytes source =
                choose_.noise((leftPad_ + std::max(count_, 0)) * format.planes() * format.sampleSize());
            Bytes dots(lineSizeFor(object));
            zohtConvertLine(handle_, source.data(), dots.data(), plane, static_cast<int32_t>(line++), object);
            observe(dots);
        }
    }

    Choices& choose_;
    uint16_t methodFlags_[OBJECT_CLASS_COUNT] = {};
    int32_t xOrigin_ = 0, leftPad_ = 0, count_ = 0, rightPad_ = 0;
    HtHandle* handle_ = nullptr;
};

}  // namespace

void runHalftoneJob(Choices& choose) {
    // Comes first, because the format depends on the module's level.
    Module module(choose, INFO_KIND_HT, choose.between(0, 4));
    // A module of level 1 knows only lines of one plane of bytes.
    format = {choose.oneIn(2), choose.oneIn(4), choose.among({1U, 1U, 2U, 4U}),
              choose.oneIn(8) || module.level == 1};
    // Declared before the job and so destroyed after it: the handle may still call these slots
    // while it terminates. At level 0 no table is offered.
    Tables tables;
    if (module.level == 1) module.offer(tables.level1);
    if (module.level == 2) module.offer(tables.level2);
    if (module.level >= 3) module.offer(tables.level3);

    Job job(choose);
    for (int steps = choose.between(1, 6); steps > 0; --steps) job.step();
}

}  // namespace zoepcm::test
