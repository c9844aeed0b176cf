// Events, waiting on events and threads, and critical sections.
#include <cerrno>
#include <ctime>

#include "wincompat/handle.h"

namespace zoepcm {
namespace {

// An event handle's payload.
struct Event {
    pthread_cond_t condition;
    // A pulse leaves no trace in the state, so this count is what tells it from a spurious wake-up.
    uint32_t wakeUps;
};

Event& eventOf(WclHandle& handle) {
    return *static_cast<Event*>(handle.payload);
}

WclBool wake(WclHandle* handle, int (*notify)(pthread_cond_t*), uint32_t newState) {
    if (!hasType(handle, WCL_HANDLE_EVENT)) return false;
    return whileLocked(*handle, [&] {
        Event& event = eventOf(*handle);
        handle->state = newState;
        ++event.wakeUps;
        return notify(&event.condition) == 0;
    });
}

timespec deadlineAfter(uint32_t milliseconds) {
    constexpr long kNanosecondsPerSecond = 1'000'000'000;
    timespec deadline{};
    clock_gettime(CLOCK_REALTIME, &deadline);
    deadline.tv_nsec += static_cast<long>(milliseconds % 1000) * 1'000'000;
    deadline.tv_sec += static_cast<time_t>(milliseconds / 1000) + deadline.tv_nsec / kNanosecondsPerSecond;
    deadline.tv_nsec %= kNanosecondsPerSecond;
    return deadline;
}

uint32_t waitForEvent(WclHandle& handle, uint32_t milliseconds) {
    if (milliseconds == 0) return WCL_WAIT_NOT_SET;
    Event& event = eventOf(handle);
    const timespec deadline = deadlineAfter(milliseconds);
    const uint32_t wakeUpsBefore = event.wakeUps;
    while (handle.state != kSignalled && event.wakeUps == wakeUpsBefore) {
        const int error = milliseconds == WCL_INFINITE
                              ? pthread_cond_wait(&event.condition, &handle.mutex)
                              : pthread_cond_timedwait(&event.condition, &handle.mutex, &deadline);
        if (error != 0) return error == ETIMEDOUT ? WCL_WAIT_TIMEOUT : WCL_FAILED;
    }
    return WCL_WAIT_SIGNALLED;
}

uint32_t waitForThread(WclHandle& handle) {
    if (handle.joinable && pthread_join(handle.descriptor.thread, nullptr) != 0) return WCL_FAILED;
    handle.joinable = false;
    return WCL_WAIT_SIGNALLED;
}

}  // namespace
}  // namespace zoepcm

using namespace zoepcm;

WclHandle* zoWclCreateEvent(void* /*security*/, WclBool /*manualReset*/, WclBool initialState,
                            const char* /*name*/) {
    BareHandle handle(HandleNew(WCL_HANDLE_EVENT));
    auto event = allocateRecord<Event>();
    if (!handle || !event || pthread_cond_init(&event->condition, nullptr) != 0) return nullptr;
    handle->payload = event.release();
    handle->state = static_cast<uint32_t>(initialState);
    return handle.release();
}

WclBool EventDelete(WclHandle* event) {
    if (event && event->payload) {
        pthread_cond_destroy(&eventOf(*event).condition);
        std::free(event->payload);
    }
    return HandleDelete(event);
}

WclBool zoWclSetEvent(WclHandle* event) {
    return wake(event, pthread_cond_signal, kSignalled);
}

WclBool zoWclPulseEvent(WclHandle* event) {
    return wake(event, pthread_cond_broadcast, 0);
}

WclBool zoWclResetEvent(WclHandle* event) {
    if (!event) return false;
    whileLocked(*event, [&] { return event->state = 0; });
    return true;
}

uint32_t zoWclWaitForSingleObject(WclHandle* handle, uint32_t milliseconds) {
    if (!handle) return WCL_FAILED;
    return whileLocked(*handle, [&] {
        if (handle->state == kSignalled) return WCL_WAIT_SIGNALLED;
        switch (handle->type) {
        case WCL_HANDLE_EVENT: return waitForEvent(*handle, milliseconds);
        case WCL_HANDLE_THREAD: return waitForThread(*handle);
        default: return WCL_FAILED;
        }
    });
}

void zoWclInitializeCriticalSection(WclCriticalSection* section) {
    pthread_mutexattr_t attributes;
    if (pthread_mutexattr_init(&attributes) != 0) return;
    if (pthread_mutexattr_settype(&attributes, PTHREAD_MUTEX_RECURSIVE) == 0) {
        pthread_mutex_init(section, &attributes);
    }
    pthread_mutexattr_destroy(&attributes);
}

void zoWclDeleteCriticalSection(WclCriticalSection* section) {
    pthread_mutex_destroy(section);
}

void zoWclEnterCriticalSection(WclCriticalSection* section) {
    pthread_mutex_lock(section);
}

void zoWclLeaveCriticalSection(WclCriticalSection* section) {
    pthread_mutex_unlock(section);
}
