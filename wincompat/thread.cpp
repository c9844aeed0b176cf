// Starting, cancelling and scheduling threads. Once a thread is joined its identifier may name another, so
// the handle no longer uses it.
#include <sched.h>

#include <cerrno>

#include "wincompat/handle.h"

namespace zoepcm {
namespace {

// The system's error number, or 0.
int schedule(const WclHandle& thread, int32_t priority) {
    if (!thread.joinable) return ESRCH;
    const int policy = priority == WCL_PRIORITY_REAL_TIME ? SCHED_RR : SCHED_OTHER;
    const sched_param parameter{.sched_priority = policy == SCHED_RR ? sched_get_priority_max(policy) : 0};
    return pthread_setschedparam(thread.descriptor.thread, policy, &parameter);
}

}  // namespace
}  // namespace zoepcm

using namespace zoepcm;

WclHandle* zoWclCreateThread(void* /*security*/, uint32_t /*stackSize*/, WclThreadRoutine routine,
                             void* parameter, uint32_t /*flags*/, uint32_t* threadId) {
    BareHandle thread(HandleNew(WCL_HANDLE_THREAD));
    if (!thread) return nullptr;
    const int error =
        routine ? pthread_create(&thread->descriptor.thread, nullptr, routine, parameter) : EINVAL;
    zoWclSetLastError(error);
    if (error != 0) return nullptr;
    thread->joinable = true;
    if (threadId) *threadId = static_cast<uint32_t>(thread->descriptor.thread);
    return thread.release();
}

WclBool ThreadDelete(WclHandle* thread) {
    if (thread && thread->joinable) pthread_detach(thread->descriptor.thread);
    HandleDelete(thread);
    return true;
}

uint32_t zoWclSuspendThread(WclHandle* thread) {
    if (!thread) return WCL_FAILED;
    return whileLocked(*thread, [&] {
        if (!thread->joinable) return WCL_FAILED;
        thread->state = kSignalled;
        return pthread_cancel(thread->descriptor.thread) == 0 ? 0 : WCL_FAILED;
    });
}

uint32_t zoWclResumeThread(WclHandle* /*thread*/) {
    return 0;
}

WclBool zoWclSetThreadPriority(WclHandle* thread, int32_t priority) {
    if (!thread) return false;
    const uint32_t error = whileLocked(*thread, [&] { return schedule(*thread, priority); });
    zoWclSetLastError(error);
    return error == 0;
}
