// Jobs without an info module.
#include <cmath>
#include <cstring>
#include <fstream>

#include "tests/frontend/cms/job.h"
#include "tests/frontend/common/heap_watch.h"
#include "tests/support/profile_builder.h"

namespace zoepcm::test {
namespace {

using Matching = JobTest;

// The weights add up to 100, so white stays 255. The division drops the fraction: pure blue gives
// 7 * 255 / 100 = 17.
int srgbWeights(int r, int g, int b) {
    return (21 * r + 72 * g + 7 * b) / 100;
}

constexpr CmObjSelector kMatchSrgb = {CM_KIND_ENGINE, 0, 0, 0, 0};

// Gives the same selector to each of the three classes, so the object number does not matter to
// the result. A failed start gives an empty Job, whose deleter does not run.
Job initialize(const char* directory, const CmObjSelector& all = kMatchSrgb, const char* model = "Model",
               uint16_t outputType = CM_OUTPUT_COLOR) {
    return Job(zocmsInitialize(model, outputType, 600, &all, &all, &all, nullptr, 0, directory));
}

TEST_F(Matching, ALineEqualsTheEnginesFoldedTransformInAllSixFormats) {
    const Job job = initialize(folder_.path().c_str());
    const Bytes expected = matched();
    for (uint32_t format = 0; format < 3; ++format) {
        // The source's fourth bytes are 1 and the destination's 2; expecting 2 shows that the
        // engine path leaves the destination's fourth byte alone. In place, further down, the 1
        // survives for the same reason.
        EXPECT_EQ(matchLine(job.get(), inFormat(line_, format, 1), 0, format, 2),
                  inFormat(expected, format, 2));
        EXPECT_EQ(matchLine(job.get(), inFormat(line_, format), 0, format + 3),
                  eachPixelToGray(expected, srgbWeights));

        Bytes inPlace = inFormat(line_, format, 1);
        EXPECT_EQ(zocmsMatchLine(job.get(), inPlace.data(), inPlace.data(), line_.size() / 3, 1, format), 1u);
        EXPECT_EQ(inPlace, inFormat(expected, format, 1));
    }
}

// Three different selectors, passed in the order class 2, class 1, class 0, show which argument
// reaches which class: a matched line, a darker line and an unchanged one.
TEST_F(Matching, SelectorsComeForClassesTwoOneAndZero) {
    writeFile(folder_ / "ZVZSRGBA.ICC", readFile(folder_ / kOther));
    // The last field picks the source profile. Number 5 leads to the file written just above, and
    // number 6, tried at the end, makes the start fail.
    const CmObjSelector lastProfile = {CM_KIND_ENGINE, 0, 0, 0, 5};
    const CmObjSelector gamma18 = {CM_KIND_CURVE, 0, 2, 0, 99};
    // Gamma choice 4 is not accepted, but the start still succeeds and the class gets the identity
    // curve.
    const CmObjSelector badGamma = {CM_KIND_CURVE, 0, 4, 0, 0};
    const Job job(zocmsInitialize("Model", 2, 600, &lastProfile, &gamma18, &badGamma, lutIds_, 0,
                                  folder_.path().c_str()));
    const Bytes darker = eachByte(line_, [](int v) { return std::lround(255 * std::pow(v / 255.0, 1.8)); });

    EXPECT_EQ(matchLine(job.get(), line_, 2), engineLine(kOther, kDestination));
    // The low two bits of the object number decide: 1, 5 and 0x8101 end in binary 01 and act as
    // class 1, while 3 and 7 end in 11 and act as class 0.
    for (uint32_t object : {1, 5, 0x8101}) EXPECT_EQ(matchLine(job.get(), line_, object), darker);
    for (uint32_t object : {0, 3, 7}) EXPECT_EQ(matchLine(job.get(), line_, object), line_);
    // The curve path copies the source's fourth byte: the destination starts at 0 and must end at
    // 200, unlike the engine path, which leaves it alone.
    EXPECT_EQ(matchLine(job.get(), inFormat(line_, 2, 200), 1, CM_FORMAT_BGRX), inFormat(darker, 2, 200));
    EXPECT_EQ(matchLine(job.get(), inFormat(line_, 1), 1, CM_FORMAT_BGR_TO_GRAY),
              eachPixelToGray(darker, srgbWeights));
    EXPECT_EQ(ExecuteCM(job.get(), 0x0080FF00, 1, CM_FORMAT_BGR), 0x004AFF00u);  // 255 (128 / 255)^1.8 = 73.7
    // The ids start as 9 in the fixture, so zero here shows that the start cleared all three.
    EXPECT_EQ(lutIds_[0] | lutIds_[1] | lutIds_[2], 0u);
    EXPECT_STREQ(gszDllDir, folder_.path().c_str());

    EXPECT_EQ(initialize("/", {CM_KIND_ENGINE, 0, 0, 0, 6}), nullptr);
    EXPECT_EQ(zocmsInitialize("Model", 2, 600, &gamma18, nullptr, &gamma18, nullptr, 0, "/"), nullptr);
}

TEST_F(Matching, MethodsChooseTheIntent) {
    const uint16_t intents[] = {1, 2, 3, 4, 1, 3, 1};
    // Indexed by the method: methods 0, 4 and 6 share intent 1, methods 2 and 5 share intent 3.
    for (uint8_t method = 0; method < std::size(intents); ++method) {
        record(0).method = method;
        const Job job = start();
        // Static, because the replacement below has to be a lambda without captures to fit a
        // function pointer.
        static uint16_t asked;
        // Replaced after the start and still called, since the transform is only created when the
        // first line is matched. That is why the line must run before the intent is looked at.
        job->engine.createXform = [](auto*, auto*, auto*, auto*, auto*, auto, auto, uint16_t intent) {
            asked = intent;
            return MOX_ERR_PARAMETER;
        };
        // A transform that cannot be created leaves the class unmatched; the line itself still
        // succeeds.
        EXPECT_EQ(matchLine(job.get(), line_, 0), line_);
        EXPECT_EQ(asked, intents[method]);
    }
}

TEST_F(Matching, TheDestinationFollowsOutputTypeAndPrinter) {
    writeFile(folder_ / "ZVLK.PRF", matrixProfile(gammaTag(3)).build());
    writeFile(folder_ / "ZVC121A.icc", readFile(folder_ / kOther));
    // A model from the printer table, in contrast to the helper's default "Model", which leads to
    // kDestination.
    const char* listed = PrnIDTable[0].model;
    // The job is a temporary that lives until the line has been returned, so each call starts and
    // ends a job of its own.
    const auto lineFor = [&](uint16_t outputType) {
        return matchLine(initialize(folder_.path().c_str(), kMatchSrgb, listed, outputType).get(), line_, 0);
    };
    EXPECT_EQ(lineFor(CM_OUTPUT_COLOR), engineLine(kSource, "ZVC121A.icc"));
    EXPECT_EQ(lineFor(CM_OUTPUT_MONOCHROME), engineLine(kSource, "ZVLK.PRF"));
}

TEST_F(Matching, SingleColoursEqualLinesExceptForBlackAndWhite) {
    const Job job = start();
    const Bytes rgb = matched();
    // Starts at byte 6 to skip the black and the white pixel, which the title sets apart.
    for (size_t i = 6; i < line_.size(); i += 3) {
        const auto redLow = [i](const Bytes& line) {
            return uint32_t(line[i] | line[i + 1] << 8 | line[i + 2] << 16);
        };
        for (uint32_t format = 0; format < 3; ++format) {
            // Format 2 uses the BGR line too: it has the same byte order in a colour word, and its
            // 3-byte pixels keep index i on the same pixel, which 4-byte ones would not.
            const uint32_t word = redLow(inFormat(line_, std::min(format, 1u)));
            EXPECT_EQ(ExecuteCM(job.get(), word, 0, format), redLow(inFormat(rgb, std::min(format, 1u))));
            EXPECT_EQ(ExecuteCM(job.get(), word, 0, format + 3),
                      uint32_t(srgbWeights(rgb[i], rgb[i + 1], rgb[i + 2])));
            // ExecuteGT weighs the colour as it came, without matching, so the expected gray comes
            // from line_ and not from the matched line.
            EXPECT_EQ(ExecuteGT(job.get(), word, 0, format + 3),
                      uint32_t(srgbWeights(line_[i], line_[i + 1], line_[i + 2])));
        }
    }
    // White is answered without a job, as white or as gray 255, whereas another colour without a
    // job fails. ExecuteGT refuses a format that does not give gray, even with a valid job.
    EXPECT_EQ(ExecuteCM(nullptr, 0xFFFFFF, 0, CM_FORMAT_RGB), 0xFFFFFFu);
    EXPECT_EQ(ExecuteCM(nullptr, 0xFFFFFF, 0, CM_FORMAT_RGB_TO_GRAY), 255u);
    EXPECT_EQ(ExecuteCM(nullptr, 1, 0, CM_FORMAT_RGB), CM_COLOR_FAILED);
    EXPECT_EQ(ExecuteGT(job.get(), 1, 0, CM_FORMAT_RGB), CM_COLOR_FAILED);
}

TEST_F(Matching, PlanesStepByPaddedRowsInEveryFormat) {
    const Job job = start();
    for (uint32_t format = 0; format < 6; ++format) {
        const Bytes row = inFormat(line_, format);
        // Rows of 37 pixels take 111 bytes and step by 112, or take 148 bytes and need no padding.
        const size_t step = (row.size() + 3) / 4 * 4;
        const Bytes converted = matchLine(job.get(), row, 0, format);
        Bytes bitmap(3 * step), expected(3 * step), result(3 * step);
        for (size_t offset = 0; offset < bitmap.size(); offset += step) {
            std::ranges::copy(row, &bitmap[offset]);
            // The result keeps the source's row step even for gray, where only 37 bytes of each
            // row are written. Comparing the whole buffer then also shows that the rest of each
            // row stays 0.
            std::ranges::copy(converted, &expected[offset]);
        }
        EXPECT_EQ(ExecuteCM_1Plane_S2D_DIB(job.get(), bitmap.data(), result.data(), 37, 3, 0, format), 1u);
        EXPECT_EQ(result, expected) << format;
        EXPECT_EQ(ExecuteCM_1Plane_S2S_DIB(job.get(), bitmap.data(), 37, 3, 0, format), 1u);
        // Looks at the third row only, the one that goes wrong first if the step is off, since the
        // error grows with each row.
        EXPECT_TRUE(std::equal(converted.begin(), converted.end(), &bitmap[2 * step])) << format;
    }
}

TEST_F(Matching, ThePdlChoosesTheGrayWeights) {
    // The weights add up to 16, so the shift by 4 divides by their sum and white stays 255.
    const auto pclWeights = [](int r, int g, int b) { return (5 * r + 9 * g + 2 * b) >> 4; };
    // Only the exact values 0x100, 0x110 and 0x200 (with or without bit 0x8) take the PCL weights.
    const struct {
        uint16_t pdl;
        bool pcl;
        // Bit 0x8 does not change the printer id either: 0x100 and 0x108 both give 100, 0x110 and
        // 0x118 both give 23.
        uint32_t printerId;
    } cases[] = {{0x100, true, 100},  {0x108, true, 100},   {0x110, true, 23},   {0x118, true, 23},
                 {0x200, true, 100},  {0x208, true, 100},   {0, false, 38},      {0x8, false, 38},
                 {0x101, false, 100}, {0x300, false, 100},  {0x210, false, 23},  {0x120, false, 100},
                 {0x40, false, 9},    {0x1100, false, 100}, {0x2000, false, 23}, {0x8000, false, 23}};
    for (const auto& [pdl, pcl, printerId] : cases) {
        SCOPED_TRACE(pdl);
        pdl_ = pdl;
        const Job job = start();
        Bytes gray(line_.size() / 3);
        // The call converts to gray without matching, so the outcome depends on the weights alone
        // and not on the profiles.
        EXPECT_EQ(ExecuteGTLine(job.get(), line_.data(), gray.data(), gray.size(), 0, CM_FORMAT_RGB_TO_GRAY),
                  1u);
        EXPECT_EQ(gray, pcl ? eachPixelToGray(line_, pclWeights) : eachPixelToGray(line_, srgbWeights));
        EXPECT_EQ(job->state.printerId, printerId);
    }
}

TEST_F(Matching, TheModeSelectorExemptsClasses) {
    // Class 2 has the identity curve in the fixture; with a copy of class 0's record all three
    // classes would be matched if no selector exempted them.
    devMode_.objects[2] = devMode_.objects[0];
    // Output type 1 takes its destination from this name. With the same content as the colour
    // destination, one expected line serves both output types.
    writeFile(folder_ / "ZVLK.PRF", readFile(folder_ / kDestination));
    const Bytes expected = matched();
    const struct {
        uint16_t outputType, selector;
        // Classes below this number are exempt. For output type 2, selector 1 exempts classes 0
        // and 1 and selector 2 only class 0; for output type 1, selector 1 exempts none.
        uint32_t firstMatched;
    } cases[] = {{2, 0, 0}, {2, 1, 2}, {2, 2, 1}, {2, 3, 0}, {1, 1, 0}, {1, 2, 1}};
    for (const auto& [outputType, selector, firstMatched] : cases) {
        state_.outputType = outputType;
        state_.modeSelector = selector;
        const Job job = start();
        for (uint32_t object = 0; object < 3; ++object) {
            // The fourth byte tells the paths apart as well: an exempt class copies the 7, a
            // matched one leaves the destination's 0.
            EXPECT_EQ(matchLine(job.get(), inFormat(line_, 2, 7), object, CM_FORMAT_BGRX),
                      object < firstMatched ? inFormat(line_, 2, 7) : inFormat(expected, 2));
        }
    }
}

TEST_F(Matching, BadArgumentsFailTheLine) {
    const Job job = start();
    uint8_t pixel[4] = {};
    EXPECT_EQ(zocmsMatchLine(nullptr, pixel, pixel, 1, 0, 0), 0u);
    EXPECT_EQ(zocmsMatchLine(job.get(), pixel, pixel, 1, 0, 6), 0u);
    // At 4 bytes per pixel this count needs 0x100000004 bytes, which 32 bits would cut to 4. The
    // call must refuse it before touching the buffer, which holds a single pixel.
    EXPECT_EQ(zocmsMatchLine(job.get(), pixel, pixel, 0x40000001, 2, CM_FORMAT_RGB_TO_GRAY), 0u);
    EXPECT_EQ(ExecuteCM_1Plane_S2S_DIB(job.get(), pixel, 1, 1, 0, 6), 0u);
    EXPECT_EQ(zocmsTerminate(nullptr), 0u);
}

TEST_F(Matching, ANullBufferFailsTheLineInEveryFormat) {
    const Job job = start();
    uint8_t pixels[4 * 4] = {};
    for (uint32_t format = 0; format < 6; ++format) {
        // A null buffer fails the call even when there are no pixels to convert.
        for (uint32_t count : {0U, 4U}) {
            EXPECT_EQ(zocmsMatchLine(job.get(), nullptr, pixels, count, 0, format), 0u) << format;
            EXPECT_EQ(zocmsMatchLine(job.get(), pixels, nullptr, count, 0, format), 0u) << format;
        }
        EXPECT_EQ(ExecuteCM_1Plane_S2D_DIB(job.get(), pixels, nullptr, 2, 2, 0, format), 0u) << format;
    }
    EXPECT_EQ(ExecuteGTLine(job.get(), nullptr, pixels, 4, 0, CM_FORMAT_RGB_TO_GRAY), 0u);
    EXPECT_EQ(std::count(pixels, std::end(pixels), 0), 16) << "nothing was written";
}

ProfileBuilder rgbToInksLink() {
    const Conversion complement = [](const Values& rgb) {
        return Values{1 - rgb[0], 1 - rgb[1], 1 - rgb[2], 0};
    };
    ProfileBuilder link("link", "RGB ", "CMYK");
    // Two grid points per input are enough, because each ink is a straight line in its channel:
    // red 0.25 gives cyan 0.75, and the fourth ink stays 0.
    link.tag("A2B0", lutTag({.inputs = 3, .points = 2, .conversion = complement}));
    return link;
}

TEST_F(Matching, AClassIsMatchedOnlyFromRgbToRgbAndOtherwiseAsIfItHadNoProfile) {
    const struct {
        const char* name;
        Bytes profile;
        uint16_t outputType;
        bool matched;
    } cases[] = {
        {kDestination, lightnessProfile("prtr", "RGB ", 3).build(), CM_OUTPUT_COLOR, true},
        {"ZVLK.PRF", lightnessProfile("prtr", "RGB ", 3).build(), CM_OUTPUT_MONOCHROME, true},
        {kSource, lightnessProfile("scnr", "RGB ", 3).build(), CM_OUTPUT_COLOR, true},
        // Three channels that are not RGB, at either end.
        {kDestination, lightnessProfile("prtr", "CMY ", 3).build(), CM_OUTPUT_COLOR, false},
        {kDestination, lightnessProfile("spac", "Lab ", 3).build(), CM_OUTPUT_COLOR, false},
        {kDestination, readFile(publicProfile("ghostscript/lab.icc")), CM_OUTPUT_COLOR, false},
        {"ZVLK.PRF", lightnessProfile("prtr", "CMY ", 3).build(), CM_OUTPUT_MONOCHROME, false},
        {kSource, lightnessProfile("prtr", "CMY ", 3).build(), CM_OUTPUT_COLOR, false},
        {kSource, lightnessProfile("spac", "Lab ", 3).build(), CM_OUTPUT_COLOR, false},
        // Other channel counts.
        {kDestination, lightnessProfile("prtr", "CMYK", 4).build(), CM_OUTPUT_COLOR, false},
        {kDestination, readFile(publicProfile("ghostscript/default_cmyk.icc")), CM_OUTPUT_COLOR, false},
        {kDestination, lightnessProfile("prtr", "GRAY", 1).build(), CM_OUTPUT_COLOR, false},
        {"ZVLK.PRF", lightnessProfile("prtr", "GRAY", 1).build(), CM_OUTPUT_MONOCHROME, false},
        {kSource, lightnessProfile("prtr", "CMYK", 4).build(), CM_OUTPUT_COLOR, false},
        // A device link names only its input space: this one gives four inks.
        {kSource, rgbToInksLink().build(), CM_OUTPUT_COLOR, false},
    };
    for (const auto& [name, profile, outputType, matched] : cases) {
        // Bytes 12 to 23 of an ICC header are the profile class, the colour space and the
        // connection space, four letters each, so the trace names the kind of profile that failed.
        SCOPED_TRACE(std::string(name) + " of " + std::string(profile.begin() + 12, profile.begin() + 24));
        const auto results = [&, outputType = outputType] {
            return everyConversion(initialize(folder_.path().c_str(), kMatchSrgb, "Model", outputType).get(),
                                   line_);
        };
        // ZVLK.PRF does not exist before its cases, and an empty copy stands for that; such a file
        // is not written back at the end.
        const Bytes kept = exists(folder_ / name) ? readFile(folder_ / name) : Bytes();
        writeFile(folder_ / name, profile);
        const HeapWatch heap;
        const std::vector<Bytes> withProfile = results();
        // The job ended inside results(), so whatever it took must be given back, for a refused
        // profile too.
        EXPECT_EQ(heap.liveBlocks(), 0u);
        // Unmatched is not the same as failed: a refused profile must still let each conversion
        // deliver a result.
        EXPECT_EQ(std::ranges::count(withProfile, Bytes()), 0) << "a call failed";
        if (matched) {
            const char* printer = std::string_view(name) == kSource ? kDestination : name;
            EXPECT_EQ(withProfile[0], engineLine(kSource, printer));
        }
        remove(folder_ / name);
        const std::vector<Bytes> withoutProfile = results();
        // The run without the file is the reference. A refused profile must give the same results
        // as a missing one in each conversion, and an accepted one must differ somewhere.
        EXPECT_EQ(withProfile == withoutProfile, !matched);
        if (!kept.empty()) writeFile(folder_ / name, kept);
    }
}

TEST_F(Matching, AMissingCutOrForgedProfileLeavesTheClassUnmatched) {
    // A forged size sends the engine beyond the mapping only together with an offset that uses it.
    const auto forged = [](Bytes profile, uint32_t size) {
        // An ICC profile begins with its size. The tag count is at byte 128, and 12-byte entries
        // of signature, offset and size follow from 132, so the first offset is at 136 and the
        // next at 148.
        writeWord(profile, 0, size);
        for (uint32_t tag = 0; tag < readWord(profile, 128); ++tag)
            writeWord(profile, 136 + 12 * tag, 0x30000000);
        return profile;
    };
    for (const char* name : {kSource, kDestination}) {
        const Bytes good = readFile(folder_ / name);
        // Empty, shorter than a header field, one byte short of its claimed size, and pure 0xFF;
        // then forged offsets with a huge size, with the true size, and with 131, which ends
        // before the tag count does.
        for (const Bytes& bad : {Bytes(), Bytes(3), Bytes(good.begin(), good.end() - 1), Bytes(5000, 0xFF),
                                 forged(good, 0x40000000), forged(good, good.size()), forged(good, 131)}) {
            writeFile(folder_ / name, bad);
            EXPECT_EQ(matchLine(start().get(), line_, 0), line_);
        }
        remove(folder_ / name);
        EXPECT_EQ(matchLine(start().get(), line_, 0), line_);
        // Restored so that the next round damages only one of the two profiles.
        writeFile(folder_ / name, good);
    }
}

// A printer profile needs far less than 64 MiB, so a header that claims more is not believed; nor is one that
// gives another colour space, whatever size it claims. Either is refused before any of the body is read or
// memory of the claimed size is taken. The files are sparse: the profile, then a hole up to the claimed size.
TEST_F(Matching, AHeaderIsCheckedBeforeTheBodyIsRead) {
    constexpr uint64_t kMiB = 1 << 20;
    const Bytes cmy = lightnessProfile("prtr", "CMY ", 3).build();
    const struct {
        const char* what;
        const char* name;
        uint64_t claimed;
        bool matched;
    } cases[] = {
        {"an RGB printer of 64 MiB", kDestination, 64 * kMiB, true},
        {"an RGB printer of a byte more", kDestination, 64 * kMiB + 1, false},
        {"an RGB printer of 1 GiB", kDestination, 1024 * kMiB, false},
        {"an RGB printer of 4 GiB less a byte", kDestination, 4096 * kMiB - 1, false},
        {"an RGB source of a byte more than 64 MiB", kSource, 64 * kMiB + 1, false},
        {"a CMY printer of 32 MiB", kDestination, 32 * kMiB, false},
    };
    const Bytes matchedLine = matched();
    for (const auto& [what, name, claimed, matched] : cases) {
        SCOPED_TRACE(what);
        const Bytes kept = readFile(folder_ / name);
        Bytes profile = std::string_view(what).find("CMY") != std::string_view::npos ? cmy : kept;
        // The header's claim and the file's real length are made equal, so a mismatch between them
        // cannot be what refuses the profile. The largest case, 4 GiB less a byte, just fits the
        // 32-bit field.
        writeWord(profile, 0, static_cast<uint32_t>(claimed));
        writeFile(folder_ / name, profile);
        resize_file(folder_ / name, claimed);

        const HeapWatch heap;
        const Bytes line = matchLine(initialize(folder_.path().c_str()).get(), line_, 0);
        EXPECT_EQ(line, matched ? matchedLine : line_);
        if (!matched) {
            // Only for refused profiles, as an accepted one may need memory for its whole 64 MiB.
            // A limit of 1 MiB is far below each refused size, so memory taken on the strength of
            // the claim would show.
            EXPECT_LT(heap.largestRequest(), kMiB);
        }
        EXPECT_EQ(heap.liveBlocks(), 0u);
        writeFile(folder_ / name, kept);
    }
}

// What the job checked at its start is what it uses to its end, whatever happens to the files meanwhile. Each
// case runs in a child process, since a shared mapping of a file that is cut kills the line with SIGBUS.
TEST_F(Matching, AProfileChangedUnderARunningJobChangesNothing) {
    // The inner function keeps its own copy of the bytes, since the temporaries passed in are gone
    // by the time the change runs.
    const auto rewrite = [](const Bytes& bytes) {
        return [bytes](const Path& path) { writeFile(path, bytes); };
    };
    const struct {
        const char* what;
        std::function<void(const Path&)> change;
    } changes[] = {
        {"cut to 0 bytes", [](const Path& path) { resize_file(path, 0); }},
        {"cut to half", [](const Path& path) { resize_file(path, file_size(path) / 2); }},
        {"grown",
         [](const Path& path) {
             std::ofstream(path, std::ios::binary | std::ios::app) << std::string(5000, 'x');
         }},
        {"overwritten by a CMY printer profile", rewrite(lightnessProfile("prtr", "CMY ", 3).build())},
        {"overwritten by another RGB profile", rewrite(readFile(folder_ / kOther))},
    };
    const std::vector<Bytes> untouched = everyConversion(initialize(folder_.path().c_str()).get(), line_);
    // Stops here if the undisturbed job does not match, because comparing unmatched lines with
    // each other would prove nothing.
    ASSERT_EQ(untouched[0], matched());
    for (const char* name : {kDestination, kSource}) {
        const Bytes kept = readFile(folder_ / name);
        for (const auto& [what, change] : changes) {
            SCOPED_TRACE(std::string(name) + " " + what);
            const auto changed = inChildProcess([&] {
                // The order matters: the job reads its profiles at the start, then the file
                // changes, and only then are lines converted.
                const Job job = initialize(folder_.path().c_str());
                changeInPlace(folder_ / name, change);
                return everyConversion(job.get(), line_);
            });
            // Without a result inChildProcess has already recorded a failure, so only a result
            // that arrived is compared.
            EXPECT_TRUE(!changed || *changed == untouched) << "the job's colours changed with the file";
            // The child has its own memory but shares the files, so the parent has to undo the
            // change before the next case.
            writeFile(folder_ / name, kept);
        }
    }
}

TEST_F(Matching, SourceNamesStayInsideTheirDirectoryAndTheirField) {
    create_directory(folder_ / "in");
    // "..c" merely begins with two dots and is an ordinary name; it must not be mistaken for a
    // step to the parent directory.
    for (const char* name : {"in/a", "in/b", "..c", "0123456789abcdef"})
        copy(folder_ / kSource, folder_ / name);
    const struct {
        std::string name;
        std::wstring replacement;
        // A replacement takes the place of the last part of the name: "in/missing" with "b" finds
        // in/b, and "in/a" with "missing" finds nothing. A ".." step is refused even where the
        // path would lead back inside, as in "in/../in/a".
        bool found;
    } cases[] = {{"in/a", L"", true},
                 {"/in/a", L"", true},
                 {"..c", L"", true},
                 {"in/missing", L"b", true},
                 {"missing", L"in/b", true},
                 {"in/a", L"missing", false},
                 {"in/../in/a", L"", false},
                 {"in/a", L"../in/a", false},
                 {"in/../x", L"..c", false},
                 {"0123456789abcdef", L"", false},
                 {"x", std::wstring(256, L'/') + L"in/a", false}};
    for (const auto& [name, replacement, found] : cases) {
        // Cleared first, because a shorter name would otherwise keep the tail of the one before
        // it.
        std::ranges::fill(record(0).sourceName, 0);
        std::ranges::fill(devMode_.replacementNames[0], 0);
        std::ranges::copy(name, record(0).sourceName);
        std::ranges::copy(replacement, devMode_.replacementNames[0]);
        EXPECT_EQ(matchLine(start().get(), line_, 0) != line_, found) << name;
    }
}

TEST_F(Matching, TheFirstRecordLayoutHasItsOwnPlacesAndLongerNames) {
    devMode_ = {};
    devMode_.layout = CM_RECORDS_FIRST;
    // Class 0 gets a name of exactly the permitted length and class 1 one character more. Both
    // files exist, so only the length can leave class 1 unmatched.
    for (const size_t extra : {0, 1}) {
        const std::string name(CM_SOURCE_NAME_LENGTH + extra, 'n');
        copy(folder_ / kSource, folder_ / name);
        devMode_.objects[extra].first.kind = CM_KIND_ENGINE;
        std::ranges::copy(name, devMode_.objects[extra].first.sourceName);
    }
    const Job job = start();
    EXPECT_EQ(matchLine(job.get(), line_, 0), matched());
    EXPECT_EQ(matchLine(job.get(), line_, 1), line_);

    wchar_t wide[CM_SOURCE_NAME_LENGTH + 2];
    // A slash is put in front and the name cut to 28 characters; a name that already starts with a
    // slash does not get a second one. With the terminator the longest result fills the buffer.
    EXPECT_EQ(GetSrcPrfName(wide, std::string(40, 'n').c_str()), L"/" + std::wstring(28, L'n'));
    EXPECT_STREQ(GetSrcPrfName(wide, "/a"), L"/a");
}

TEST_F(Matching, OnlyTheLaterSetUpDeclaresAModeAndAClientVersion) {
    const wchar_t* directory = directory_.c_str();
    const CmObjParam* choices = &devMode_.objects[0];
    CmObject earlier{}, later{};
    set_1obj(&earlier, choices, directory, directory, CM_RECORDS_SECOND, &state_, CM_PASS_NONE);
    set_1obj2(&later, choices, directory, directory, CM_RECORDS_SECOND, &state_, CM_PASS_NONE, L"");
    // Pointers to members let the same checks run on the source and the destination descriptor.
    for (const auto side : {&CmMatchSettings::source, &CmMatchSettings::destination}) {
        const ProfileDescriptor &plain = earlier.as.match.*side, &declared = later.as.match.*side;
        EXPECT_TRUE(plain.mode == 0 && plain.clientVersion == 0);
        EXPECT_TRUE(declared.mode == MOX_OPEN_READ && declared.clientVersion == 0x03010000);
    }
    for (const CmObject& object : {earlier, later}) {
        EXPECT_TRUE(isCopyOf(object.sourceView, kSource) && isCopyOf(object.destinationView, kDestination));
        // The views are heap copies and not mappings, so unmapping must be refused. This has to be
        // tried before the blocks are freed below.
        EXPECT_FALSE(zowclUnmapViewOfFile(object.sourceView) || zowclUnmapViewOfFile(object.destinationView));
        EXPECT_TRUE(zoWclHeapFree(nullptr, 0, const_cast<void*>(object.sourceView)) &&
                    zoWclHeapFree(nullptr, 0, const_cast<void*>(object.destinationView)));
    }
    wchar_t name[CM_SOURCE_NAME_LENGTH + 2];
    EXPECT_STREQ(GetDstPrfName(&state_, name), L"/ZVL110A.icc");
}

TEST_F(Matching, AnUnusableDirectoryIsNeverTakenForAnother) {
    const std::string good = folder_.path();
    // Repeated slashes mean the same directory, and the path still fits, so a long spelling alone
    // does no harm.
    EXPECT_EQ(matchLine(initialize((good + std::string(900, '/')).c_str()).get(), line_, 0), matched());
    // The second path is too long by design: cut to 1023 bytes it would name the good directory
    // again, and its profiles would be found. The line must stay unmatched instead.
    for (const std::string& bad : {good + "/\xC3\xA4", good + std::string(1024, '/') + "x"}) {
        EXPECT_EQ(matchLine(initialize(bad.c_str()).get(), line_, 0), line_);
        EXPECT_EQ(gszDllDir, bad.substr(0, 1023));
    }
    EXPECT_EQ(matchLine(initialize(nullptr).get(), line_, 0), line_);
}

TEST_F(Matching, TheFirstEndTakesTheEngineFromEveryOpenJob) {
    CmContext* first = startUnowned();
    CmContext* second = startUnowned();
    // Makes the second job create its transform for class 0 while the engine is still there; the
    // checks below depend on it.
    EXPECT_EQ(matchLine(second, line_, 0), matched());
    Xform* orphan = second->objects[0].as.match.xform;
    EXPECT_EQ(zocmsTerminate(first), 1u);

    // Class 0 already has a transform that can no longer be run, so its line fails. Class 1 has
    // none yet and cannot get one, so it counts as unmatched and its line passes through
    // unchanged.
    EXPECT_EQ(matchLine(second, line_, 0), Bytes());
    EXPECT_EQ(ExecuteCM(second, 1, 0, 0), CM_COLOR_FAILED);
    EXPECT_EQ(matchLine(second, line_, 1), line_);
    // The second end reports 0, because the engine was already gone when it came.
    EXPECT_EQ(zocmsTerminate(second), 0u);

    const Job third = start();
    EXPECT_EQ(matchLine(third.get(), line_, 0), matched());
    // The second job ended without an engine to dispose of its transform, so the test does it,
    // using the pointer saved before the first end.
    MOXDisposeXform(orphan);
}

}  // namespace
}  // namespace zoepcm::test
