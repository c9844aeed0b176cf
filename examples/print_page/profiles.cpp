/*
 * Makes a pair of RGB profiles, a display's and a printer's, and checks that a pair can be
 * matched. Both tasks describe the files to the engine by descriptors, run in a short-lived
 * context of their own and turn engine errors into exceptions. Writing opens a profile from a
 * description in memory and saves it; checking builds a transform between the two files, looks at
 * its colour spaces and disposes of it.
 */
#include "profiles.h"

#include <zoepcm/driver.h>
#include <zoepcm/profile.h>
#include <zoepcm/transform.h>

#include <cstring>
#include <memory>
#include <stdexcept>

namespace {

constexpr char kPrinterProfile[] = "ZVL110A.icc";

struct RgbDevice {
    double primaries[3][3];  // the X, Y and Z of red, green and blue under D50
    double gamma;
};

// The primaries of each device add up to the same white, 0.9643, 1.0, 0.8249. A change to one must
// be balanced in the others, or the white moves.
constexpr RgbDevice kDisplay = {
    {{0.4361, 0.2225, 0.0139}, {0.3851, 0.7169, 0.0971}, {0.1431, 0.0606, 0.7139}}, 2.2};
constexpr RgbDevice kPrinter = {
    {{0.4561, 0.2325, 0.0139}, {0.3601, 0.7069, 0.0871}, {0.1481, 0.0606, 0.7239}}, 2.0};

// What the errors that one meets first mean; <zoepcm/errors.h> has them all.
std::string meaning(EngineError error) {
    switch (error) {
    case MOX_ERR_FILE: return "a file could not be opened or read";
    case MOX_ERR_INVALID_PROFILE: return "the profile is cut short or contradicts itself";
    case MOX_ERR_TAG_NOT_FOUND: return "the profile lacks a tag, often the table for the intent";
    case MOX_ERR_NOT_SUPPORTED:
    case MOX_ERR_CONFIGURATION: return "the profiles cannot serve in these roles";
    case MOX_ERR_NO_MEMORY: return "memory ran out";
    default: return "see <zoepcm/errors.h>";
    }
}

// `what` completes a sentence that begins with "cannot", so it has to start with a verb.
void check(EngineError error, const std::string& what) {
    if (error != MOX_OK) {
        throw std::runtime_error("cannot " + what + ": engine error " + std::to_string(error) + ", " +
                                 meaning(error));
    }
}

// A context of our own: colour matching starts and ends the process-wide one.
auto startEngine() {
    const uint32_t version = MOX_ENGINE_VERSION;
    EngineContext* engine = nullptr;
    // Checked before the pointer gets its owner, so a failed start throws here and is not followed
    // by a terminate.
    check(MOX_Initialize(&version, nullptr, &engine), "start the engine");
    return std::unique_ptr<EngineContext, decltype(&MOX_Terminate)>(engine, MOX_Terminate);
}

// Copies `size` raw bytes into the descriptor, which may be a path or, for a profile in memory, a
// pointer. The length is tested first because the field is of fixed size.
ProfileDescriptor describe(uint32_t type, const void* location, size_t size) {
    ProfileDescriptor descriptor{};
    descriptor.version = MOX_DESCRIPTOR_VERSION;
    descriptor.clientVersion = MOX_ENGINE_VERSION;
    descriptor.type = type;
    if (size > sizeof descriptor.location) throw std::runtime_error("the path of the profiles is too long");
    std::memcpy(descriptor.location, location, size);
    return descriptor;
}

ProfileDescriptor describe(const std::filesystem::path& file) {
    // The extra 1 takes the terminating null along; checkProfiles later reads the location as a C
    // string.
    return describe(MOX_PROFILE_FILE, file.c_str(), file.native().size() + 1);
}

void writeProfile(const RgbDevice& device, const std::filesystem::path& file) {
    MonitorColorSpace space{};
    // Stored with 30 fractional bits, so 0.5 becomes 536870912 and a value must stay below 2 to
    // fit.
    for (int primary = 0; primary < 3; ++primary) {
        for (int i = 0; i < 3; ++i)
            space.primaries[primary][i] = static_cast<int32_t>(device.primaries[primary][i] * (1 << 30));
        // Stored with 16 fractional bits: 2.2 becomes 144179 and 2.0 becomes 131072.
        space.gammas[primary] = static_cast<uint32_t>(device.gamma * (1 << 16));
    }
    const void* address = &space;
    // The descriptor carries the address of `space` and not its contents, so `space` must still
    // exist when the profile is opened.
    ProfileDescriptor source = describe(MOX_PROFILE_MONITOR, &address, sizeof address);
    const ProfileDescriptor target = describe(file);

    const auto engine = startEngine();
    ProfileRecord* profile = nullptr;
    check(MOX_OpenProfile(engine.get(), &source, &profile, MOX_OPEN_READ_WRITE), "make a profile");
    // The result is kept and tested only after the close, because the profile has no owner that
    // would close it if check threw.
    const EngineError saved = MOX_SaveProfileAs(engine.get(), profile, &target);
    MOX_CloseProfile(engine.get(), profile);
    check(saved, "write " + file.string());
}

}  // namespace

void writeProfiles(const std::filesystem::path& directory) {
    std::filesystem::create_directories(directory);
    writeProfile(kDisplay, directory / srcProfileName[0]);
    writeProfile(kPrinter, directory / kPrinterProfile);
}

// Opening the files one by one would not show whether they fit together, so a whole transform is
// built and thrown away.
void checkProfiles(const std::filesystem::path& directory) {
    ProfileDescriptor source = describe(directory / srcProfileName[0]);
    ProfileDescriptor printer = describe(directory / kPrinterProfile);
    const auto engine = startEngine();
    Xform* xform = nullptr;
    const std::string pair = std::string(" from ") + source.location + " to " + printer.location;
    check(MOX_CreateColorMatchingXform(engine.get(), &source, &printer, nullptr, &xform, nullptr, 0, 0,
                                       MOX_INTENT_PERCEPTUAL),
          "match" + pair);
    XformInfo info{};
    // As with saving, the transform is disposed of before an error can throw.
    const EngineError described = MOX_GetXformInfo(engine.get(), xform, &info);
    MOX_DisposeXform(engine.get(), xform);
    check(described, "describe the transform" + pair);
    // Colour matching passes the colours of any other pair unmatched, without an error.
    if (info.inSpace != IC_SPACE_RGB || info.outSpace != IC_SPACE_RGB)
        throw std::runtime_error("cannot match" + pair + ": the profiles are not both RGB");
}
