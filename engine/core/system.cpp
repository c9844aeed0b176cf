// The engine's only contact with the heap, streams and clock of the C library.
#include <fcntl.h>
#include <pthread.h>
#include <stdio_ext.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zoepcm/lowlevel/system.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <optional>
#include <string_view>
#include <utility>

#include "engine/core/descriptor.h"
#include "engine/core/memory.h"
#include "engine/core/stream_file.h"

namespace zoepcm {
namespace {

// The handle of the default file callbacks.
struct StreamFile {
    uint32_t openMarker;
    FILE* stream;
    bool uncancellable;  // opened with 'c'
};

FILE* streamOf(void* file) {
    const auto* handle = static_cast<const StreamFile*>(file);
    return handle && handle->openMarker != 0 ? handle->stream : nullptr;
}

template <typename OnCancel>
void runOnCancel(void* onCancel) {
    (*static_cast<OnCancel*>(onCancel))();
}

// Answers what `call` answers. If the thread is cancelled inside it, `onCancel` runs as the thread unwinds:
// the library is built without exceptions, so a cancelled thread unwinds past every destructor, and what an
// owner holds across a point where its thread can be cancelled it must let go here.
template <typename OnCancel, typename Call>
auto letGoIfCancelled(OnCancel onCancel, Call call) {
    decltype(call()) result{};
    pthread_cleanup_push(runOnCancel<OnCancel>, &onCancel);
    result = call();
    pthread_cleanup_pop(0);
    return result;
}

// fclose writes what the stream holds, and may wait for room in a pipe at a point where the thread can be
// cancelled; fclose cancelled there keeps the stream and its descriptor for ever. So a stream with bytes
// unwritten is emptied first, and a thread cancelled meanwhile drops what is left and closes the stream as
// it unwinds; fclose then has nothing to write and closes the descriptor without a point of cancellation.
// Other streams are not flushed, as fclose does not flush them: on one that reads, fflush moves the file's
// offset back, and on a pipe it says ESPIPE in errno.
int closeStream(FILE* stream) {
    const auto dropAndClose = [stream] {
        __fpurge(stream);
        std::fclose(stream);
    };
    const int flushed = __fpending(stream) == 0
                            ? 0
                            : letGoIfCancelled(dropAndClose, [stream] { return std::fflush(stream); });
    const int closed = std::fclose(stream);
    return flushed == 0 ? closed : EOF;
}

const char* plainFilePath(const ProfileDescriptor* descriptor) {
    return descriptor && descriptor->type == MOX_PROFILE_FILE ? locationPath(*descriptor) : nullptr;
}

// The C library says ENOMEM when it lacks memory for a stream or a descriptor.
EngineError openingError() {
    return errno == ENOMEM ? MOX_ERR_NO_MEMORY : MOX_ERR_FILE;
}

// A file that the library found is passed over when it fails for its own reasons, but a lack of memory or
// of file descriptors says nothing about the file.
Result<void*> passedOver() {
    switch (errno) {
    case ENOMEM: return MOX_ERR_NO_MEMORY;
    case EMFILE:
    case ENFILE: return MOX_ERR_FILE;
    default: return nullptr;
    }
}

// Every descriptor is closed in the driver's child processes, and opening a terminal never makes it the
// controlling terminal of a process that has none. A stream's own open can promise neither.
constexpr int kDescriptorFlags = O_CLOEXEC | O_NOCTTY;

// Files that a stream creates are as fopen makes them, narrowed by the process's file-creation mask.
constexpr mode_t kCreatedFilePermissions = 0666;

// A mode of fopen as the flags of open(2) and the mode that makes fdopen build the same stream over them.
struct StreamMode {
    int flags = 0;
    char stream[4] = {};
    bool uncancellable = false;
};

// While it lives, the calling thread cannot be cancelled if its stream was opened with 'c': fopen gives such
// a stream no cancellation points, and fdopen cannot be told so. A request that comes meanwhile waits for the
// thread's next cancellation point after.
class CancellationHold {
public:
    static CancellationHold whileOpening(const StreamMode& mode) {
        return CancellationHold(mode.uncancellable);
    }
    // A null handle holds nothing.
    static CancellationHold onStream(const void* file) {
        return CancellationHold(file && static_cast<const StreamFile*>(file)->uncancellable);
    }
    CancellationHold(const CancellationHold&) = delete;
    ~CancellationHold() {
        if (held_) pthread_setcancelstate(previous_, nullptr);
    }

private:
    explicit CancellationHold(bool hold) : held_(hold) {
        if (held_) pthread_setcancelstate(PTHREAD_CANCEL_DISABLE, &previous_);
    }

    bool held_;
    int previous_ = PTHREAD_CANCEL_ENABLE;
};

// The letters that may follow the first of a mode, each at most once and in any order; x only after w.
constexpr std::string_view kModeLetters = "+btemcx";

// fopen looks at no more than six letters after the first and passes over the rest unread.
constexpr size_t kMostModeLetters = 6;

uint32_t modeLetterBit(char letter) {
    const size_t index = kModeLetters.find(letter);
    return index == std::string_view::npos ? 0 : 1U << index;
}

// Only the modes whose meaning is certain: those of the C standard, the 't' that other systems take for text,
// and the C library's 'e', 'm' and 'c'. fopen reads anything else in a way of its own (a comma, a character
// set, a letter repeated or past the six that it looks at), where this open would truncate a file that fopen
// refuses or give writes to a stream that fopen opens only for reading, so it is refused before anything is
// opened, with the EINVAL that fopen gives for a mode that it does not know.
std::optional<StreamMode> streamModeOf(const char* mode) {
    if (!mode) return std::nullopt;
    StreamMode result;
    switch (mode[0]) {
    case 'r': result.flags = O_RDONLY; break;
    case 'w': result.flags = O_WRONLY | O_CREAT | O_TRUNC; break;
    case 'a': result.flags = O_WRONLY | O_CREAT | O_APPEND; break;
    default: return std::nullopt;
    }
    const std::string_view lettersGiven(mode + 1);
    if (lettersGiven.size() > kMostModeLetters) return std::nullopt;
    uint32_t letters = 0;
    for (const char letter : lettersGiven) {
        const uint32_t bit = modeLetterBit(letter);
        if (bit == 0 || (letters & bit) != 0) return std::nullopt;
        letters |= bit;
    }
    const auto has = [&](char letter) { return (letters & modeLetterBit(letter)) != 0; };
    if (has('x') && mode[0] != 'w') return std::nullopt;

    if (has('+')) result.flags = (result.flags & ~O_ACCMODE) | O_RDWR;
    if (has('x')) result.flags |= O_EXCL;
    result.flags |= kDescriptorFlags;
    // Of the letters, fdopen needs only 'm', which reads a stream that only reads through a mapping. The
    // descriptor has O_CLOEXEC already, 'b' and 't' mean nothing on POSIX, 'x' was the open's, and the
    // callbacks keep 'c' themselves.
    char* stream = result.stream;
    *stream++ = mode[0];
    if (has('m')) *stream++ = 'm';
    if (has('+')) *stream++ = '+';
    result.uncancellable = has('c');
    return result;
}

class FileDescriptor {
public:
    explicit FileDescriptor(int descriptor) : descriptor_(descriptor) {}
    FileDescriptor(const FileDescriptor&) = delete;
    ~FileDescriptor() {
        if (descriptor_ >= 0) ::close(descriptor_);
    }

    int get() const { return descriptor_; }
    int release() { return std::exchange(descriptor_, -1); }

private:
    int descriptor_;
};

Result<void*> handOut(Owned<StreamFile> handle, FILE* stream, bool uncancellable = false) {
    *handle = {.openMarker = UINT32_MAX, .stream = stream, .uncancellable = uncancellable};
    return static_cast<void*>(handle.release());
}

}  // namespace

Result<void*> openStreamFile(EngineContext* context, const ProfileDescriptor& descriptor, const char* mode) {
    const char* path = plainFilePath(&descriptor);
    if (!context || !path) return MOX_ERR_FILE;
    const std::optional<StreamMode> streamMode = streamModeOf(mode);
    if (!streamMode) {
        errno = EINVAL;
        return MOX_ERR_FILE;
    }
    Owned<StreamFile> handle = create<StreamFile>(context);
    if (!handle) return MOX_ERR_NO_MEMORY;
    const int flags = streamMode->flags;
    const CancellationHold hold = CancellationHold::whileOpening(*streamMode);
    errno = 0;
    // The open of a named pipe waits for its other end.
    const auto freeRecord = [&] { handle.reset(); };
    FileDescriptor file(
        letGoIfCancelled(freeRecord, [&] { return ::open(path, flags, kCreatedFilePermissions); }));
    if (file.get() < 0) return openingError();
    FILE* stream = fdopen(file.get(), streamMode->stream);
    if (!stream) return openingError();
    file.release();
    // A stream of its own that only appends starts at the end, where its writes go; fdopen leaves it at 0.
    if ((flags & O_APPEND) && (flags & O_ACCMODE) == O_WRONLY) std::fseek(stream, 0, SEEK_END);
    return handOut(std::move(handle), stream, streamMode->uncancellable);
}

Result<void*> openRegularStreamFile(EngineContext* context, const ProfileDescriptor& descriptor) {
    const char* path = plainFilePath(&descriptor);
    if (!context || !path) return nullptr;
    Owned<StreamFile> handle = create<StreamFile>(context);
    if (!handle) return MOX_ERR_NO_MEMORY;
    // The type is asked of what was opened, so that nothing can be put in the file's place in between. Reads
    // of a regular file never wait, so O_NONBLOCK may stay.
    errno = 0;
    const auto freeRecord = [&] { handle.reset(); };
    FileDescriptor file(
        letGoIfCancelled(freeRecord, [&] { return ::open(path, O_RDONLY | O_NONBLOCK | kDescriptorFlags); }));
    if (file.get() < 0) return passedOver();
    struct stat status {};
    if (fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode)) return nullptr;
    FILE* stream = fdopen(file.get(), "rb");
    if (!stream) return passedOver();
    file.release();
    return handOut(std::move(handle), stream);
}

}  // namespace zoepcm

using namespace zoepcm;

void* moxSystem_ALLOC_HANDLE(UserWord, uint32_t size) {
    return std::malloc(size);
}

void* moxSystem_REALLOC_HANDLE(UserWord, void* block, uint32_t size) {
    return std::realloc(block, size);
}

void moxSystem_FREE_HANDLE(UserWord, void* block) {
    std::free(block);
}

void* moxSystem_FOPEN(EngineContext* context, UserWord, const ProfileDescriptor* descriptor,
                      const char* mode) {
    return descriptor ? openStreamFile(context, *descriptor, mode).valueOr(nullptr) : nullptr;
}

int32_t moxSystem_FCLOSE(EngineContext* context, UserWord, void* file) {
    if (!context) return -1;
    FILE* stream = streamOf(file);
    const CancellationHold hold = CancellationHold::onStream(file);
    // Freed before the close, which may wait, so that a thread cancelled there does not lose it.
    own(context, static_cast<StreamFile*>(file)).reset();
    return stream ? closeStream(stream) : -1;
}

int32_t moxSystem_FREMOVE(EngineContext*, UserWord, const ProfileDescriptor* descriptor) {
    const char* path = plainFilePath(descriptor);
    return path ? std::remove(path) : -1;
}

uint32_t moxSystem_FREAD(EngineContext*, UserWord, void* buffer, uint32_t itemSize, uint32_t itemCount,
                         void* file) {
    FILE* stream = streamOf(file);
    const CancellationHold hold = CancellationHold::onStream(file);
    return stream ? pfread(buffer, itemSize, itemCount, stream) : 0;
}

uint32_t moxSystem_FWRITE(EngineContext*, UserWord, const void* buffer, uint32_t itemSize, uint32_t itemCount,
                          void* file) {
    FILE* stream = streamOf(file);
    const CancellationHold hold = CancellationHold::onStream(file);
    return stream ? pfwrite(buffer, itemSize, itemCount, stream) : 0;
}

int32_t moxSystem_FSEEK(EngineContext*, UserWord, void* file, int32_t offset, int32_t origin) {
    FILE* stream = streamOf(file);
    const CancellationHold hold = CancellationHold::onStream(file);
    return stream ? std::fseek(stream, offset, origin) : -1;
}

int32_t moxSystem_FTELL(EngineContext*, UserWord, void* file) {
    FILE* stream = streamOf(file);
    const CancellationHold hold = CancellationHold::onStream(file);
    const off_t position = stream ? ftello(stream) : -1;
    return position <= INT32_MAX ? static_cast<int32_t>(position) : -1;
}

uint32_t pfread(void* buffer, uint32_t itemSize, uint32_t itemCount, FILE* stream) {
    return static_cast<uint32_t>(std::fread(buffer, itemSize, itemCount, stream));
}

uint32_t pfwrite(const void* buffer, uint32_t itemSize, uint32_t itemCount, FILE* stream) {
    return static_cast<uint32_t>(std::fwrite(buffer, itemSize, itemCount, stream));
}

void BlockMove(const void* source, void* destination, uint32_t count) {
    if (count != 0) std::memmove(destination, source, count);
}

void pmemset(void* destination, uint8_t value, uint32_t count) {
    std::fill_n(static_cast<uint8_t*>(destination), count, value);
}

int32_t pmemcmp(const void* a, const void* b, uint32_t count) {
    const auto* first = static_cast<const int8_t*>(a);
    const auto [left, right] = std::mismatch(first, first + count, static_cast<const int8_t*>(b));
    return left == first + count ? 0 : *left - *right;
}

int32_t BlockCompare(const void* a, const void* b, uint32_t count) {
    return pmemcmp(a, b, count);
}

EngineError getDateTime(uint16_t* date) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (now == -1 || !localtime_r(&now, &local)) return MOX_ERR_LAYOUT;
    const int fields[] = {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                          local.tm_hour,        local.tm_min,     local.tm_sec};
    std::ranges::copy(fields, date);
    return MOX_OK;
}

uint32_t execCallback(ProgressCallback callback, uint32_t value, UserWord user) {
    return callback ? callback(value, user) : 0;
}
