// Events, threads, waits and critical sections, with real threads.
#include <gtest/gtest.h>
#include <zoepcm/lowlevel/handle.h>

#include <atomic>
#include <chrono>
#include <list>
#include <thread>

namespace zoepcm::test {
namespace {

using namespace std::chrono_literals;

// Runs a callable on a thread of the layer and, on destruction, waits for it to end. The thread
// keeps a pointer to this object, so the object must stay at its address.
class Thread {
public:
    explicit Thread(std::function<void()> work)
        : work_(std::move(work)), handle(zoWclCreateThread(nullptr, 0, run, this, 0, nullptr)) {}
    ~Thread() {
        // The timeout of 0 does not cut this short: a wait for a thread is expected to last until
        // the thread ends.
        EXPECT_EQ(zoWclWaitForSingleObject(handle, 0), WCL_WAIT_SIGNALLED);
        EXPECT_EQ(zoWclCloseHandle(handle), 1);
    }

private:
    static void* run(void* self) {
        static_cast<Thread*>(self)->work_();
        return nullptr;
    }

    // Must be declared before `handle`, whose initializer starts the thread that calls it.
    std::function<void()> work_;

public:
    WclHandle* const handle;
};

// Nothing tells when a thread has begun to wait, so the action is repeated until it has its effect.
void repeatUntil(
    const std::function<bool()>& done, const std::function<void()>& action = [] {}) {
    while (!done()) {
        action();
        std::this_thread::sleep_for(2ms);
    }
}

class Events : public testing::Test {
protected:
    ~Events() override { EXPECT_EQ(zoWclCloseHandle(event_), 1); }
    uint32_t wait(uint32_t milliseconds) const { return zoWclWaitForSingleObject(event_, milliseconds); }

    WclHandle* const event_ = zoWclCreateEvent(nullptr, false, 0, nullptr);
};

TEST_F(Events, StaySetUntilResetOrPulsed) {
    // A wait of 0 that finds the event unset has its own answer, distinct from the timeout that a
    // wait of 1 ms gives.
    EXPECT_EQ(wait(0), WCL_WAIT_NOT_SET);
    for (const auto clear : {zoWclResetEvent, zoWclPulseEvent}) {
        EXPECT_EQ(zoWclSetEvent(event_), 1);
        EXPECT_EQ(wait(0), WCL_WAIT_SIGNALLED);
        // A second wait succeeds because the first did not use up the signal.
        EXPECT_EQ(wait(WCL_INFINITE), WCL_WAIT_SIGNALLED);
        EXPECT_EQ(clear(event_), 1);
        EXPECT_EQ(wait(1), WCL_WAIT_TIMEOUT);
        EXPECT_EQ(clear(nullptr), 0);
    }
    // Only an initial state of exactly 1 creates a set event; 2 leaves it unset.
    for (const WclBool initial : {1, 2}) {
        WclHandle* event = zoWclCreateEvent(nullptr, false, initial, nullptr);
        EXPECT_EQ(zoWclWaitForSingleObject(event, 0) == WCL_WAIT_SIGNALLED, initial == 1);
        zoWclCloseHandle(event);
    }
}

TEST_F(Events, ASpuriousWakeUpDoesNotEndAWait) {
    std::atomic<bool> returned = false;
    const Thread waiter([&] {
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(wait(100), WCL_WAIT_TIMEOUT);
        EXPECT_GE(std::chrono::steady_clock::now() - start, 99ms);
        returned = true;
    });
    // The condition variable is woken directly, with the event's state unchanged, so the waiter
    // must go back to sleep until its 100 ms are over.
    repeatUntil([&] { return returned.load(); },
                [&] { pthread_cond_broadcast(static_cast<pthread_cond_t*>(event_->payload)); });
}

TEST_F(Events, APulseReleasesWaitersWithoutSettingTheEvent) {
    std::atomic<int> released = 0;
    // A list builds each element in place and never moves it, as the running threads require.
    std::list<Thread> waiters;
    // The last patience is 60 s and 999 ms, so a deadline counted from now nearly always carries
    // into the next second.
    for (const uint32_t patience : {WCL_INFINITE, WCL_INFINITE, 60'999u}) {
        waiters.emplace_back([&, patience] {
            EXPECT_EQ(wait(patience), WCL_WAIT_SIGNALLED);
            ++released;
        });
    }
    // A pulse is lost on a thread that is not waiting yet, so one pulse might not reach all three.
    repeatUntil([&] { return released == 3; }, [&] { zoWclPulseEvent(event_); });
    EXPECT_EQ(wait(0), WCL_WAIT_NOT_SET);
}

TEST_F(Events, HandOverWorkBetweenTwoThreads) {
    constexpr int kRounds = 500;
    WclHandle* reply = zoWclCreateEvent(nullptr, false, 0, nullptr);
    int shared = 0;
    {
        const Thread partner([&] {
            for (int round = 0; round < kRounds; ++round) {
                wait(WCL_INFINITE);
                // The reset must come before the reply. Done after it, it could wipe out the main
                // thread's next signal, and both sides would wait forever. The same order holds
                // for `reply` below.
                zoWclResetEvent(event_);
                ++shared;
                zoWclSetEvent(reply);
            }
        });
        for (int round = 1; round <= kRounds; ++round) {
            zoWclSetEvent(event_);
            zoWclWaitForSingleObject(reply, WCL_INFINITE);
            zoWclResetEvent(reply);
            EXPECT_EQ(shared, round);
        }
    }
    zoWclCloseHandle(reply);
}

TEST_F(Events, AThreadSuspendedInAWaitLeavesTheEventUsable) {
    // A thread-specific value is destroyed when its thread ends, by cancellation too.
    static std::atomic<bool> ended;
    static pthread_key_t key;
    ended = false;
    pthread_key_create(&key, [](void*) { ended = true; });
    const auto waitForever = [](void* event) -> void* {
        pthread_setspecific(key, event);
        zoWclWaitForSingleObject(static_cast<WclHandle*>(event), WCL_INFINITE);
        return nullptr;
    };
    WclHandle* thread = zoWclCreateThread(nullptr, 0, waitForever, event_, 0, nullptr);
    EXPECT_EQ(zoWclSuspendThread(thread), 0u);
    EXPECT_EQ(zoWclWaitForSingleObject(thread, WCL_INFINITE), WCL_WAIT_SIGNALLED);
    // The wait above can return before the cancelled thread is gone. Thread-specific destructors
    // run after the cleanup handlers, so once `ended` is true the mutex must have been unlocked.
    repeatUntil([] { return ended.load(); });

    // A cancelled condition wait takes the mutex again first; without the registered unlock it
    // would stay locked here.
    ASSERT_EQ(pthread_mutex_trylock(&event_->mutex), 0);
    pthread_mutex_unlock(&event_->mutex);
    EXPECT_EQ(zoWclCloseHandle(thread), 1);
    pthread_key_delete(key);
}

TEST_F(Events, AThreadIsJoinedOnceHoweverManyWaitForIt) {
    bool finished = false;
    const Thread worker([&] {
        wait(WCL_INFINITE);
        finished = true;
    });
    // The 1 is there to be overwritten: a successful priority call leaves 0 as the last error.
    zoWclSetLastError(1);
    EXPECT_EQ(zoWclSetThreadPriority(worker.handle, 2), 1);
    EXPECT_EQ(zoWclGetLastError(), 0u);
    {
        // The worker is held for about 20 ms, yet a wait of 1 ms must still return only after it
        // has finished.
        const auto join = [&] { EXPECT_TRUE(zoWclWaitForSingleObject(worker.handle, 1) == 0 && finished); };
        const Thread first(join), second(join);
        std::this_thread::sleep_for(20ms);
        zoWclSetEvent(event_);
    }
    // Once joined, the thread can no longer be suspended or given a priority.
    EXPECT_EQ(zoWclSuspendThread(worker.handle), WCL_FAILED);
    EXPECT_EQ(zoWclSetThreadPriority(worker.handle, 2), 0);
    EXPECT_EQ(zoWclGetLastError(), uint32_t{ESRCH});
}

TEST(Threads, RunOnAfterTheirHandleIsClosed) {
    static std::atomic<int> stage;
    stage = 0;
    const auto routine = [](void*) -> void* {
        while (stage == 0) std::this_thread::yield();
        stage = 2;
        return nullptr;
    };
    uint32_t id = 0;
    EXPECT_EQ(zoWclCloseHandle(zoWclCreateThread(nullptr, 0, routine, nullptr, 0, &id)), 1);
    EXPECT_NE(id, 0u);
    // The thread spins until this point, so it is certain to be still running when its handle is
    // closed.
    stage = 1;
    repeatUntil([] { return stage == 2; });
}

TEST(CriticalSections, ExcludeOtherThreadsButNotTheOwner) {
    WclCriticalSection section;
    zoWclInitializeCriticalSection(&section);
    int total = 0;
    const auto add = [&] {
        for (int i = 0; i < 5000; ++i) {
            zoWclEnterCriticalSection(&section);
            zoWclEnterCriticalSection(&section);
            const int seen = total;
            // The inner leave must not release the section. If it did, another thread could read
            // the same `total` before the write below, and the sum would fall short of 4 × 5000.
            zoWclLeaveCriticalSection(&section);
            total = seen + 1;
            zoWclLeaveCriticalSection(&section);
        }
    };
    { const Thread a(add), b(add), c(add), d(add); }
    EXPECT_EQ(total, 20000);
    zoWclDeleteCriticalSection(&section);
}

}  // namespace
}  // namespace zoepcm::test
