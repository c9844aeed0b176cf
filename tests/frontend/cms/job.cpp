// The test module's slots, sample lines and the job fixture.
#include "tests/frontend/cms/job.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <random>

#include "tests/support/profile_builder.h"
#include "tests/support/test_context.h"

namespace zoepcm::test {
namespace {

// Supplies the colour-matching tests with a scripted info module, sample pixel lines, and helpers
// that push a line through a job and collect the result. The module's slots are plain functions
// without captures, so they reach the module under test through this file-wide pointer, which the
// CmModule constructor sets; a module must exist before a slot runs. Expected lines come from
// engineLine, which asks the engine directly, while matchLine and everyConversion ask the job. For
// changes that may kill a process, inChildProcess runs the work in a fork and carries the results
// back through a pipe as length-prefixed blocks.
CmModule* current = nullptr;

// Notes a call, and finds the module through the instance word as a real one would.
CmModule& called(const InfoInstanceWord* instance, std::string name, auto... arguments) {
    // The instance word must hold the module's address, which the init slot wrote there; a slot
    // called with another word fails the test.
    EXPECT_EQ(*instance, reinterpret_cast<InfoInstanceWord>(current));
    ((name += " " + std::to_string(arguments)), ...);
    // The note is the name and then the arguments in decimal, parted by spaces: called(instance,
    // "sub", 2) leaves "sub 2", and a release leaves just "release".
    current->calls.push_back(name);
    return *current;
}

// Takes one name off the front of the list per call. An empty string is used up like the others
// but answers null, so a test can make one request fail and the next succeed.
const char* nextProfileName(CmModule& module, char* scratch) {
    if (module.profileNames.empty()) return nullptr;
    // Copied, not referenced, because the erase below destroys the list's first element.
    const std::string name = module.profileNames.front();
    module.profileNames.erase(module.profileNames.begin());
    name.copy(scratch, CM_NAME_SCRATCH_SIZE);
    return name.empty() ? nullptr : scratch;
}

// Each offset has a static row of its own, so a returned pointer stays valid and a later call for
// another class does not overwrite it. The offset must be below 4.
const uint8_t* curveAdding(uint32_t offset) {
    static uint8_t curves[4][CM_CURVE_SIZE];
    for (int code = 0; code < CM_CURVE_SIZE; ++code)
        curves[offset][code] = static_cast<uint8_t>(code + offset);
    return curves[offset];
}

// A node number packs three 4-bit levels, channel 0 in the lowest bits. Level 0 gives 255 and
// level 15 gives 255 - 17 * 15 = 0, so node 0x00F holds 0, 255, 255. The fourth byte stays 0 from
// static storage.
const uint8_t* invertingTable() {
    static uint8_t nodes[4096][4];
    for (int node = 0; node < 4096; ++node) {
        for (int channel = 0; channel < 3; ++channel)
            nodes[node][channel] = 255 - 17 * (node >> 4 * channel & 15);
    }
    return nodes[0];
}

// Makes one slot function per counter or flag of the module. The field is read at the time of the
// call, so a test may change it after the module is built; these calls are not noted.
template <uint32_t CmModule::*field>
uint32_t answer(InfoInstanceWord*, const char*, uint16_t) {
    return current->*field;
}

uint32_t getSubObject(InfoInstanceWord* instance, const char*, uint16_t, uint32_t number, uint32_t* id,
                      uint32_t* enabled, uint32_t* base, uint32_t* at300, uint32_t* at600, uint32_t* at1200,
                      uint32_t* atOther) {
    const CmModule& module = called(instance, "sub", number);
    // The request is already noted here, but for an unknown number the caller's output words stay
    // untouched.
    if (!module.subObjects.contains(number)) return 0;
    const SubObjEntry& entry = module.subObjects.at(number);
    std::tie(*id, *enabled, *base) = std::tie(entry.id, entry.enabled, entry.baseClass);
    const auto& [first, second, third, fourth] = entry.thresholds;
    std::tie(*at300, *at600, *at1200, *atOther) = std::tie(first, second, third, fourth);
    return 1;
}

constexpr InfoCmLevel3 kLevel3 = {
    .release = [](InfoInstanceWord* instance) { called(instance, "release"); },
    .init =
        [](InfoInstanceWord* instance, const char*, const char*) {
            // Does not go through called(), since the instance word is only set here. With
            // initSucceeds off the word keeps the caller's value.
            if (current->initSucceeds) *instance = reinterpret_cast<InfoInstanceWord>(current);
        },
    .close = [](InfoInstanceWord* instance) { called(instance, "close"); },
    .profileName =
        [](InfoInstanceWord* instance, const char*, uint16_t, uint16_t output, uint16_t resolution,
           uint16_t mode, uint8_t method, uint32_t system, char* scratch) {
            return nextProfileName(called(instance, "name", output, resolution, mode, method, system),
                                   scratch);
        },
    .lutId = [](InfoInstanceWord*, const char*, uint16_t, uint8_t kind) { return 100u + kind; },
    .curve =
        [](InfoInstanceWord* instance, const char*, uint16_t, uint16_t output, uint8_t gamma,
           uint32_t object) {
            called(instance, "curve", output, gamma, object);
            // Class 0 gets the curve that adds 1 and class 2 the one that adds 3, which is the
            // last row curveAdding has.
            return curveAdding(object + 1);
        },
    .rgbConversion = answer<&CmModule::rgbConversion>,
    .grayConversion = answer<&CmModule::grayConversion>,
    .useSystemDirectory = answer<&CmModule::useSystemDirectory>,
    .deviceTable =
        [](InfoInstanceWord* instance, const char*, uint16_t, uint16_t output, uint8_t kind,
           uint32_t object) {
            called(instance, "table", output, kind, object);
            return invertingTable();
        },
    .subObjectCount = answer<&CmModule::subObjectCount>,
    .subObject = getSubObject};

// Level 1 passes neither the system word to the name slot nor the class to the curve slot, so
// these two need their own functions and leave shorter notes; the rest is shared with level 3.
constexpr InfoCmLevel1 kLevel1 = {
    .release = kLevel3.release,
    .init = kLevel3.init,
    .profileName =
        [](InfoInstanceWord* instance, const char*, uint16_t, uint16_t output, uint16_t resolution,
           uint16_t mode, uint8_t method, char* scratch) {
            return nextProfileName(called(instance, "name", output, resolution, mode, method), scratch);
        },
    .lutId = kLevel3.lutId,
    .curve =
        [](InfoInstanceWord* instance, const char*, uint16_t, uint16_t output, uint8_t gamma) {
            called(instance, "curve", output, gamma);
            return curveAdding(1);
        }};

// Filled by position, so the order must follow the struct's members. It mixes both neighbours:
// names are asked with the system word, as at level 3, but curves without the class, as at level
// 1.
constexpr InfoCmLevel2 kLevel2 = {
    kLevel3.release, kLevel3.init,          kLevel3.profileName,    kLevel3.lutId,
    kLevel1.curve,   kLevel3.rgbConversion, kLevel3.grayConversion, kLevel3.useSystemDirectory};

}  // namespace

// The base is built before the members, so it receives the address of a level3 that has no
// contents yet. The tables are copies, which lets a test replace a slot in one module without
// touching the constants.
CmModule::CmModule(int32_t offeredLevel)
    : RelayModule(INFO_KIND_CM, offeredLevel, &level3), level1(kLevel1), level2(kLevel2), level3(kLevel3) {
    if (level == 1) table = &level1;
    if (level == 2) table = &level2;
    current = this;
}

// The generator keeps its default seed, so each call gives the same noise and lines from separate
// calls can be compared. A count below 2 still yields the black and the white pixel.
Bytes sampleLine(size_t count) {
    Bytes line = {0, 0, 0, 255, 255, 255};
    std::minstd_rand random;
    while (line.size() < 3 * count) line.push_back(static_cast<uint8_t>(random() >> 8));
    return line;
}

Bytes inFormat(const Bytes& rgb, uint32_t format, uint8_t filler) {
    // Formats 3 to 5 read the same pixel layouts as 0 to 2 and give gray, so the remainder names
    // the layout: 4 % 3 = 1 is BGR.
    if (format % 3 == CM_FORMAT_RGB) return rgb;
    Bytes line;
    for (size_t i = 0; i < rgb.size(); i += 3) {
        line.insert(line.end(), {rgb[i + 2], rgb[i + 1], rgb[i]});
        if (format % 3 == CM_FORMAT_BGRX) line.push_back(filler);
    }
    return line;
}

Bytes eachByte(Bytes line, const std::function<int(int)>& curve) {
    for (uint8_t& byte : line) byte = static_cast<uint8_t>(curve(byte));
    return line;
}

Bytes eachPixelToGray(const Bytes& rgb, const std::function<int(int, int, int)>& gray) {
    Bytes line;
    for (size_t i = 0; i < rgb.size(); i += 3) line.push_back(gray(rgb[i], rgb[i + 1], rgb[i + 2]));
    return line;
}

Bytes matchLine(CmContext* context, const Bytes& line, uint32_t object, uint32_t format, uint8_t filler) {
    const size_t count = line.size() / (format % 3 == CM_FORMAT_BGRX ? 4 : 3);
    // Gray formats give one byte per pixel: 37 RGB pixels take 111 bytes in and 37 out. Prefilling
    // with the filler shows which bytes the call left alone.
    Bytes result(format > CM_FORMAT_BGRX ? count : line.size(), filler);
    return zocmsMatchLine(context, line.data(), result.data(), count, object, format) == 1 ? result : Bytes();
}

// Entries 0 to 5 are the six formats in order, entry 6 is the bitmap and entry 7 the single
// colours, 4 bytes for each of three.
std::vector<Bytes> everyConversion(CmContext* context, const Bytes& line, uint32_t object) {
    std::vector<Bytes> results;
    for (uint32_t format = 0; format < 6; ++format)
        results.push_back(matchLine(context, inFormat(line, format), object, format));
    // Bitmap rows are padded to a multiple of 4 bytes: a row of 111 bytes steps by 112, and the
    // padding byte stays 0.
    const size_t step = (line.size() + 3) / 4 * 4;
    Bytes bitmap(2 * step);
    for (size_t row : {0U, 1U}) std::ranges::copy(line, &bitmap[row * step]);
    const auto count = static_cast<uint32_t>(line.size() / 3);
    results.push_back(ExecuteCM_1Plane_S2S_DIB(context, bitmap.data(), count, 2, object, 0) ? bitmap
                                                                                            : Bytes());
    results.emplace_back();
    for (uint32_t format : {CM_FORMAT_RGB, CM_FORMAT_BGR, CM_FORMAT_RGB_TO_GRAY}) {
        const uint32_t color = ExecuteCM(context, 0x00336699, object, format);
        for (int shift = 0; shift < 32; shift += 8)
            results.back().push_back(static_cast<uint8_t>(color >> shift));
    }
    return results;
}

namespace {

// Passing expectations record no part, so a count that rises across some work means that an
// expectation failed in it.
int testParts() {
    return testing::UnitTest::GetInstance()->current_test_info()->result()->total_part_count();
}

// Each result as its size in 4 bytes and then its bytes.
Bytes joined(const std::vector<Bytes>& results) {
    Bytes message;
    for (const Bytes& result : results) {
        const auto size = static_cast<uint32_t>(result.size());
        // Low byte first, as split reads it: a result {7, 8} becomes 2 0 0 0 7 8, and an empty
        // result is still sent as four zero bytes.
        for (int shift = 0; shift < 32; shift += 8) message.push_back(static_cast<uint8_t>(size >> shift));
        message.insert(message.end(), result.begin(), result.end());
    }
    return message;
}

std::optional<std::vector<Bytes>> split(const Bytes& message) {
    std::vector<Bytes> results;
    for (size_t at = 0; at < message.size();) {
        if (message.size() - at < 4) return std::nullopt;
        const uint32_t size =
            message[at] | message[at + 1] << 8 | message[at + 2] << 16 | message[at + 3] << 24;
        at += 4;
        // Compares with what is left instead of adding the size to the position, so a huge size
        // cannot wrap round and pass.
        if (message.size() - at < size) return std::nullopt;
        results.emplace_back(message.begin() + at, message.begin() + at + size);
        at += size;
    }
    return results;
}

bool sendAll(int pipe, const Bytes& message) {
    for (size_t sent = 0; sent < message.size();) {
        // A pipe may take only part of a long message, so the loop goes on from the first byte not
        // yet sent.
        const ssize_t done = write(pipe, message.data() + sent, message.size() - sent);
        if (done <= 0) return false;
        sent += done;
    }
    return true;
}

Bytes receiveAll(int pipe) {
    Bytes message;
    uint8_t buffer[4096];
    for (ssize_t done; (done = read(pipe, buffer, sizeof buffer)) > 0;)
        message.insert(message.end(), buffer, buffer + done);
    return message;
}

}  // namespace

std::optional<std::vector<Bytes>> inChildProcess(const std::function<std::vector<Bytes>()>& work) {
    int ends[2];
    if (pipe(ends) != 0) {
        ADD_FAILURE() << "no pipe to the child";
        return std::nullopt;
    }
    std::fflush(nullptr);  // or the child would write the parent's buffered output again
    const pid_t child = fork();
    if (child == 0) {
        close(ends[0]);
        const int partsBefore = testParts();
        const bool sent = sendAll(ends[1], joined(work()));
        // Neither the fixture's destructor nor anything else of the parent's may run here.
        _exit(sent && testParts() == partsBefore ? 0 : 1);
    }
    // The parent's copy of the write end must go before reading, or read would wait forever for an
    // end of data that cannot come.
    close(ends[1]);
    // Reads to the end before waiting for the child: a message larger than the pipe's buffer would
    // otherwise block the child in write and the parent in waitpid.
    const Bytes message = child < 0 ? Bytes() : receiveAll(ends[0]);
    close(ends[0]);
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child) {
        ADD_FAILURE() << "no child process";
        return std::nullopt;
    }
    if (WIFSIGNALED(status)) {
        ADD_FAILURE() << "the child was killed by " << strsignal(WTERMSIG(status));
        return std::nullopt;
    }
    // Exit code 1 stands for a message that could not be sent as well as for an expectation that
    // failed in the child.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        ADD_FAILURE() << "the child failed (see its output above)";
        return std::nullopt;
    }
    std::optional<std::vector<Bytes>> results = split(message);
    if (!results) ADD_FAILURE() << "the child's answer was cut short";
    return results;
}

void changeInPlace(const Path& path, const std::function<void(const Path&)>& change) {
    struct stat before = {};
    struct stat after = {};
    ASSERT_EQ(stat(path.c_str(), &before), 0);
    change(path);
    ASSERT_EQ(stat(path.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino) << "the file was replaced, not changed in place";
}

JobTest::JobTest() {
    const Values wideGamut = {0.6097, 0.2053, 0.1492, 0.3111, 0.6257, 0.0632, 0.0195, 0.0609, 0.7446};
    writeFile(folder_ / kSource, readFile(publicProfile("ghostscript/srgb.icc")));
    // The destination and the other profile differ only in their gamma, 1.8 against 1.3, so a line
    // shows which of them was used.
    writeFile(folder_ / kDestination, matrixProfile(gammaTag(1.8), wideGamut).build());
    writeFile(folder_ / kOther, matrixProfile(gammaTag(1.3), wideGamut).build());

    state_.outputType = CM_OUTPUT_COLOR;
    // Words that differ, so that a test sees which of them a step reads.
    state_.profileResolution = 1200;
    state_.thresholdResolution = 600;
    devMode_.layout = CM_RECORDS_SECOND;
    for (int objectClass : {0, 1}) {
        record(objectClass).kind = CM_KIND_ENGINE;
        std::memcpy(record(objectClass).sourceName, kSource, sizeof kSource);
    }
}

CmContext* JobTest::startUnowned() {
    return PrepareCMExt(&state_, &devMode_, directory_.c_str(), directory_.c_str(), lutIds_, "Model", pdl_,
                        "/data");
}

bool JobTest::isCopyOf(const void* copy, const char* name) const {
    const Bytes file = readFile(folder_ / name);
    // A null pointer is no copy. Only the file's length is compared, so the memory must be
    // readable for that many bytes.
    return copy && std::equal(file.begin(), file.end(), static_cast<const uint8_t*>(copy));
}

Bytes JobTest::engineLine(const char* source, const char* destination, uint16_t intent) const {
    TestContext engine;
    ProfileDescriptor from = fileDescriptor(folder_ / source);
    ProfileDescriptor to = fileDescriptor(folder_ / destination);
    Xform* xform = nullptr;
    EXPECT_EQ(
        MOX_CreateColorMatchingXform(engine, &from, &to, nullptr, &xform, nullptr, 0, XFORM_COMPOSE, intent),
        MOX_OK);

    Bytes line = line_;
    const auto count = static_cast<uint32_t>(line.size() / 3);
    const Pixmap pixels = {1, 3, {&line[0], &line[1], &line[2]}, count, {8, 8, 8}, 3, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(MOX_MatchPixmap(engine, xform, &pixels, &pixels, nullptr, 0), MOX_OK);
    MOX_DisposeXform(engine, xform);
    // Guards the tests that tell a matched line from an unmatched one: if the transform changed
    // nothing, they could not see the difference.
    EXPECT_NE(line, line_);
    return line;
}

}  // namespace zoepcm::test
