// Profile files, reached through a context's callbacks. Every failure is MOX_ERR_FILE, but for a lack of
// memory that the default callbacks report as MOX_ERR_NO_MEMORY.
#pragma once

#include <zoepcm/context.h>

#include <optional>
#include <utility>

#include "base/bytes.h"
#include "engine/core/result.h"

namespace zoepcm {

inline bool namesFile(const ProfileDescriptor& descriptor) {
    return descriptor.type == MOX_PROFILE_FILE || descriptor.type == MOX_PROFILE_CALLBACK_FILE;
}

// A descriptor for the path that the two texts make together, if that fits.
std::optional<ProfileDescriptor> describeFile(const char* directory, const char* name);

// A file that someone else keeps open. Each transfer is one call of a callback.
class FileView {
public:
    FileView(EngineContext* context, void* handle) : context_(context), handle_(handle) {}

    // Leaves the position at the end.
    Result<uint32_t> length() const;
    EngineError seek(uint32_t offset) const;
    EngineError read(MutableByteView buffer) const;
    EngineError write(ByteView bytes) const;

protected:
    EngineContext* context_;
    void* handle_;
};

// A file that is closed with its owner.
class File : public FileView {
public:
    // `mode` is as for fopen.
    static Result<File> open(EngineContext* context, const ProfileDescriptor& descriptor, const char* mode);

    // For reading a file that the library found itself in a folder. The path is asked whether it is a
    // regular file before any open callback is called, and the default callbacks ask again of the file they
    // opened, and never wait. No file when it is no regular file or does not open; an error only when memory
    // lacks, or file descriptors (MOX_ERR_FILE). A caller's open cannot say why it failed, and its file is
    // passed over.
    static Result<std::optional<File>> openFound(EngineContext* context, const ProfileDescriptor& descriptor);

    // In the stream mode for the descriptor's access mode.
    static Result<File> openProfile(EngineContext* context, const ProfileDescriptor& descriptor);

    // Takes an open handle over.
    File(EngineContext* context, void* handle) : FileView(context, handle) {}
    File(File&& other) noexcept : FileView(other.context_, other.release()) {}
    ~File() { close(); }

    // A writer must ask, because this is when a full disk shows.
    EngineError close();

    [[nodiscard]] void* release() { return std::exchange(handle_, nullptr); }
};

// Whether the file is on the system's own file system, where more can be done than the callbacks offer.
bool isPlainFile(const EngineContext* context, const ProfileDescriptor& descriptor);

bool fileExists(EngineContext* context, const ProfileDescriptor& descriptor);
EngineError removeFile(EngineContext* context, const ProfileDescriptor& descriptor);

}  // namespace zoepcm
