// Owning a handle, and the steps that several kinds of handle share.
#pragma once

#include <fcntl.h>
#include <zoepcm/lowlevel/handle.h>

#include <cstdlib>
#include <memory>
#include <optional>

namespace zoepcm {

// A deleter that calls a function.
template <auto release>
struct Calling {
    void operator()(auto* object) const { release(object); }
};

// Owns a handle together with its file, library, event, thread or mapping.
using OpenHandle = std::unique_ptr<WclHandle, Calling<zoWclCloseHandle>>;

// Owns a record that is still being set up, and has nothing behind it to close.
using BareHandle = std::unique_ptr<WclHandle, Calling<HandleDelete>>;

template <typename T>
using Allocated = std::unique_ptr<T, Calling<std::free>>;

// A zero-filled record, or null.
template <typename T>
Allocated<T> allocateRecord() {
    return Allocated<T>(static_cast<T*>(std::calloc(1, sizeof(T))));
}

inline bool hasType(const WclHandle* handle, uint32_t type) {
    return handle && handle->type == type;
}

// The size in bytes of a file handle's file, or none for another handle or a file that cannot be asked.
std::optional<uint64_t> fileSizeOf(const WclHandle* file);

// Every descriptor that the layer opens is closed in the driver's child processes, and opening a terminal
// never makes it the controlling terminal of a process that has none.
inline constexpr int kDescriptorFlags = O_CLOEXEC | O_NOCTTY;

// The state of an event that is set and of a thread that was suspended.
inline constexpr uint32_t kSignalled = 1;

// Runs `work` with the handle's mutex held. Cancelling a thread runs no destructors in code that is
// compiled without exceptions, so the unlock is registered with the thread library instead.
template <typename Work>
uint32_t whileLocked(WclHandle& handle, Work work) {
    const auto unlock = [](void* mutex) { pthread_mutex_unlock(static_cast<pthread_mutex_t*>(mutex)); };
    volatile uint32_t result = 0;  // volatile, because the registration uses setjmp
    pthread_mutex_lock(&handle.mutex);
    pthread_cleanup_push(unlock, &handle.mutex);
    result = work();
    pthread_cleanup_pop(true);
    return result;
}

}  // namespace zoepcm
