// Files for tests: the public profiles that Debian installs, temporary folders, and descriptors for both.
#pragma once

#include <zoepcm/descriptor.h>

#include <filesystem>
#include <vector>

namespace zoepcm::test {

using Bytes = std::vector<uint8_t>;
using Path = std::filesystem::path;

// A profile by its name under /usr/share/color/icc, such as "ghostscript/srgb.icc".
Path publicProfile(const Path& name);
std::vector<Path> publicProfiles();

Bytes readFile(const Path& path);
void writeFile(const Path& path, const Bytes& bytes);

class TemporaryFolder {
public:
    TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    ~TemporaryFolder();

    const Path& path() const { return path_; }
    Path operator/(const Path& name) const { return path_ / name; }

private:
    Path path_;
};

ProfileDescriptor fileDescriptor(const Path& path);
ProfileDescriptor pointerDescriptor(uint32_t type, const void* pointer);

// The bytes must outlive the descriptor.
ProfileDescriptor memoryDescriptor(const Bytes& profile);
ProfileDescriptor memoryDescriptor(Bytes&&) = delete;

}  // namespace zoepcm::test
