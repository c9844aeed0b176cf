/*
 * Finds and reads the installed profiles, reads and writes whole files, and makes the descriptors
 * by which a test names a profile to the engine. The descriptors start from one zeroed base with
 * version and type set, then get a path or a raw pointer in their location field. TemporaryFolder
 * makes its directory when constructed and removes it with all its contents when destroyed.
 */
#include "tests/support/files.h"

#include <zoepcm/context.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <stdexcept>

namespace zoepcm::test {
namespace {

ProfileDescriptor descriptorOfType(uint32_t type) {
    ProfileDescriptor descriptor{};
    descriptor.version = MOX_DESCRIPTOR_VERSION;
    descriptor.type = type;
    descriptor.clientVersion = MOX_ENGINE_VERSION;
    return descriptor;
}

}  // namespace

Path publicProfile(const Path& name) {
    return "/usr/share/color/icc" / name;
}

std::vector<Path> publicProfiles() {
    std::vector<Path> paths;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(publicProfile(""))) {
        const Path extension = entry.path().extension();
        // The match is exact in case, so a name ending in ".icm" or ".ICC" is passed over.
        if (extension == ".icc" || extension == ".ICM") paths.push_back(entry.path());
    }
    if (paths.empty()) throw std::runtime_error("the public profiles are not installed");
    // Directory iteration has no fixed order; sorting gives each run the same sequence.
    std::ranges::sort(paths);
    return paths;
}

Bytes readFile(const Path& path) {
    Bytes bytes(std::filesystem::file_size(path));
    std::ifstream(path, std::ios::binary).read(reinterpret_cast<char*>(bytes.data()), std::ssize(bytes));
    return bytes;
}

void writeFile(const Path& path, const Bytes& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::ssize(bytes));
}

TemporaryFolder::TemporaryFolder() {
    // mkdtemp writes the chosen name over the X's, so it needs a string it can change.
    std::string name = std::filesystem::temp_directory_path() / "zoepcm-XXXXXX";
    if (!mkdtemp(name.data())) throw std::runtime_error("cannot make a temporary folder");
    path_ = name;
}

TemporaryFolder::~TemporaryFolder() {
    std::filesystem::remove_all(path_);
}

ProfileDescriptor fileDescriptor(const Path& path) {
    ProfileDescriptor descriptor = descriptorOfType(MOX_PROFILE_FILE);
    // copy() adds no terminator. The last byte stays zero from the base, and a longer path is cut.
    path.native().copy(descriptor.location, sizeof descriptor.location - 1);
    return descriptor;
}

ProfileDescriptor pointerDescriptor(uint32_t type, const void* pointer) {
    ProfileDescriptor descriptor = descriptorOfType(type);
    // Stores the address itself, not the bytes it points to.
    std::memcpy(descriptor.location, &pointer, sizeof pointer);
    return descriptor;
}

ProfileDescriptor memoryDescriptor(const Bytes& profile) {
    return pointerDescriptor(MOX_PROFILE_MEMORY, profile.data());
}

}  // namespace zoepcm::test
