// The handle record, closing a handle by its type, and the last-error word.
#include "wincompat/handle.h"

#include <unistd.h>

#include <cerrno>

#include "base/abi.h"

using namespace zoepcm;

// These stop the build if a change to the records shifts the layout on either target.
static_assert(sizeof(WclCriticalSection) == perTarget(24, 40));
static_assert(offsetof(WclHandle, descriptor) == perTarget(28, 48));
static_assert(offsetof(WclHandle, state) == perTarget(36, 64));

WclHandle* HandleNew(uint32_t type) {
    auto handle = allocateRecord<WclHandle>();
    // If the mutex cannot be set up, the owner frees the record on return.
    if (!handle || pthread_mutex_init(&handle->mutex, nullptr) != 0) return nullptr;
    handle->type = type;
    return handle.release();
}

// Frees the record alone; whatever the payload or descriptor refers to must be released
// beforehand.
WclBool HandleDelete(WclHandle* handle) {
    if (!handle) return false;
    pthread_mutex_destroy(&handle->mutex);
    std::free(handle);
    return true;
}

WclBool zoWclCloseHandle(WclHandle* handle) {
    if (!handle) return false;
    switch (handle->type) {
    // The record is deleted only if the descriptor closes without error; otherwise it stays
    // allocated and the answer is 0.
    case WCL_HANDLE_FILE: return close(handle->descriptor.file) == 0 && HandleDelete(handle);
    case WCL_HANDLE_LIBRARY: return zoWclFreeLibrary(handle);
    case WCL_HANDLE_EVENT: return EventDelete(handle);
    case WCL_HANDLE_THREAD: return ThreadDelete(handle);
    case WCL_HANDLE_MAPPING: return FileMapDelete(handle);
    default: return false;
    }
}

uint32_t zoWclGetLastError() {
    // errno is separate for each thread, and so is this value.
    return static_cast<uint32_t>(errno);
}

void zoWclSetLastError(uint32_t code) {
    errno = static_cast<int>(code);
}
