// The calls of the file callbacks, and what their answers mean.
#include "profile/file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zoepcm/lowlevel/profile_record.h>
#include <zoepcm/lowlevel/system.h>

#include <cstdio>

#include "engine/core/descriptor.h"
#include "engine/core/stream_file.h"

namespace zoepcm {
namespace {

EngineError fileResult(bool succeeded) {
    return succeeded ? MOX_OK : MOX_ERR_FILE;
}

// Anyone who may write to a folder can put a named pipe or a link to a device there. Opening a pipe that no
// one writes waits for ever, and opening a device can act on it (a tape rewinds), so of the files that the
// library finds itself, only a regular file is opened.
bool isRegularFile(const ProfileDescriptor& descriptor) {
    const char* path = locationPath(descriptor);
    struct stat status {};
    return path && fstatat(AT_FDCWD, path, &status, 0) == 0 && S_ISREG(status.st_mode);
}

const char* streamModeFor(uint32_t accessMode) {
    switch (accessMode) {
    case MOX_OPEN_CREATE: return "wb";
    case MOX_OPEN_READ_WRITE: return "rb+";
    default: return "rb";
    }
}

}  // namespace

std::optional<ProfileDescriptor> describeFile(const char* directory, const char* name) {
    ProfileDescriptor descriptor{};
    descriptor.version = MOX_DESCRIPTOR_VERSION;
    descriptor.type = MOX_PROFILE_FILE;
    const int length =
        std::snprintf(descriptor.location, sizeof descriptor.location, "%s%s", directory, name);
    if (length < 0 || length >= MOX_LOCATION_SIZE) return std::nullopt;
    return descriptor;
}

Result<uint32_t> FileView::length() const {
    const EngineCallbacks& calls = context_->callbacks;
    TRY(fileResult(calls.seek(context_, calls.fileUser, handle_, 0, SEEK_END) == 0));
    const int32_t length = calls.tell(context_, calls.fileUser, handle_);
    TRY(fileResult(length >= 0));
    return static_cast<uint32_t>(length);
}

EngineError FileView::seek(uint32_t offset) const {
    const EngineCallbacks& calls = context_->callbacks;
    const auto position = static_cast<int32_t>(offset);
    return fileResult(calls.seek(context_, calls.fileUser, handle_, position, SEEK_SET) == 0);
}

EngineError FileView::read(MutableByteView buffer) const {
    if (buffer.empty()) return MOX_OK;
    const EngineCallbacks& calls = context_->callbacks;
    const auto size = static_cast<uint32_t>(buffer.size());
    return fileResult(calls.read(context_, calls.fileUser, buffer.data(), size, 1, handle_) == 1);
}

EngineError FileView::write(ByteView bytes) const {
    if (bytes.empty()) return MOX_OK;
    const EngineCallbacks& calls = context_->callbacks;
    const auto size = static_cast<uint32_t>(bytes.size());
    return fileResult(calls.write(context_, calls.fileUser, bytes.data(), size, 1, handle_) == 1);
}

Result<File> File::open(EngineContext* context, const ProfileDescriptor& descriptor, const char* mode) {
    // Only the default callback can say that it was memory that lacked.
    if (context->callbacks.open == moxSystem_FOPEN) {
        TRY_ASSIGN(void* handle, openStreamFile(context, descriptor, mode));
        return File(context, handle);
    }
    void* handle = context->callbacks.open(context, context->callbacks.fileUser, &descriptor, mode);
    if (!handle) return MOX_ERR_FILE;
    return File(context, handle);
}

Result<std::optional<File>> File::openFound(EngineContext* context, const ProfileDescriptor& descriptor) {
    if (!isRegularFile(descriptor)) return std::optional<File>();
    if (context->callbacks.open != moxSystem_FOPEN) {
        Result<File> file = open(context, descriptor, "rb");
        if (!file) return std::optional<File>();
        return std::optional(std::move(*file));
    }
    TRY_ASSIGN(void* handle, openRegularStreamFile(context, descriptor));
    if (!handle) return std::optional<File>();
    return std::optional(File(context, handle));
}

Result<File> File::openProfile(EngineContext* context, const ProfileDescriptor& descriptor) {
    return open(context, descriptor, streamModeFor(descriptor.mode));
}

EngineError File::close() {
    const EngineCallbacks& calls = context_->callbacks;
    return fileResult(!handle_ || calls.close(context_, calls.fileUser, release()) == 0);
}

bool isPlainFile(const EngineContext* context, const ProfileDescriptor& descriptor) {
    return context->callbacks.open == moxSystem_FOPEN && context->callbacks.remove == moxSystem_FREMOVE &&
           descriptor.type == MOX_PROFILE_FILE && locationPath(descriptor);
}

bool fileExists(EngineContext* context, const ProfileDescriptor& descriptor) {
    // Asked, not opened: opening also fails for lack of memory or descriptors, or for a file that exists but
    // cannot be read, and a file taken for missing gets overwritten.
    if (isPlainFile(context, descriptor)) return access(descriptor.location, F_OK) == 0;
    return static_cast<bool>(File::open(context, descriptor, "rb"));
}

EngineError removeFile(EngineContext* context, const ProfileDescriptor& descriptor) {
    return fileResult(context->callbacks.remove(context, context->callbacks.fileUser, &descriptor) == 0);
}

}  // namespace zoepcm

using namespace zoepcm;

void* OpenProfile(EngineContext* context, const ProfileDescriptor* descriptor) {
    if (!context || !descriptor || !namesFile(*descriptor)) return nullptr;
    Result<File> file = File::openProfile(context, *descriptor);
    return file ? file->release() : nullptr;
}

EngineError MOX_DeleteProfile(EngineContext* context, const ProfileDescriptor* descriptor) {
    if (!context) return MOX_ERR_NO_CONTEXT;
    if (!descriptor) return MOX_ERR_MISSING_ARGUMENT;
    return namesFile(*descriptor) ? removeFile(context, *descriptor) : MOX_ERR_CONFIGURATION;
}
