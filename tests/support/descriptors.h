// What a process's file descriptors say: which of them are open on a file, and whether a process without a
// controlling terminal took one.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <future>
#include <string>
#include <vector>

#include "tests/support/files.h"

namespace zoepcm::test {

// The descriptors of this process that are open on the file.
std::vector<int> descriptorsOn(const Path& file);

// Whether each of them is closed in child processes. False when there are none.
bool allCloseOnExec(const Path& file);

// Runs `call` in a thread of its own. An open that waits for the other end of the pipe is let go on, so that
// the test ends, and fails it: on Linux an open for reading and writing is both ends and never waits.
template <typename Call>
auto withoutWaitingOn(const Path& pipe, Call call) {
    auto running = std::async(std::launch::async, call);
    bool waited = false;
    while (running.wait_for(std::chrono::milliseconds(waited ? 100 : 5000)) == std::future_status::timeout) {
        waited = true;
        close(open(pipe.c_str(), O_RDWR | O_NONBLOCK));
    }
    EXPECT_FALSE(waited) << "the call waited for the other end of " << pipe;
    return running.get();
}

// Lets the process open at most `spare` more descriptors while it lives.
class DescriptorLimit {
public:
    explicit DescriptorLimit(int spare);
    DescriptorLimit(const DescriptorLimit&) = delete;
    ~DescriptorLimit();

private:
    rlimit normal_{};
};

// Sees the opens of one file by any process, from its making on. Asking a file's type opens nothing.
class OpenWatch {
public:
    explicit OpenWatch(const Path& file);
    OpenWatch(const OpenWatch&) = delete;
    ~OpenWatch();

    // Whether the file was opened since the watch was made or last asked.
    bool sawOpen();

private:
    int watch_ = -1;
};

// A pseudo-terminal that no process has as its controlling terminal.
class Terminal {
public:
    Terminal();
    Terminal(const Terminal&) = delete;
    ~Terminal();

    // Empty when the system has no pseudo-terminals.
    const std::string& path() const { return path_; }

    // Runs `use` in a child process that leads a session of its own, and so has no controlling terminal,
    // and tells whether the child has one when `use` returns. `use` may not report to the test itself.
    bool isTakenBy(const std::function<void()>& use) const;

private:
    int master_ = -1;
    std::string path_;
};

}  // namespace zoepcm::test
