/*
 * Asks Linux about descriptors: /proc/self/fd shows which are open on a file, inotify tells of
 * opens, and a forked child tries whether an open takes a controlling terminal. The three classes
 * each hold a system resource or setting and give it back in the destructor. A limit or watch that
 * cannot be set up fails the test, while a Terminal that cannot be had just leaves its path empty.
 */
#include "tests/support/descriptors.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

namespace zoepcm::test {
namespace {

// The child in isTakenBy answers through its exit status alone, so these are the codes it ends
// with.
constexpr int kNoTerminal = 0;
constexpr int kTerminal = 1;
constexpr int kNoSession = 2;

// Only a process with a controlling terminal can open this one.
bool hasControllingTerminal() {
    const int terminal = open("/dev/tty", O_RDONLY | O_NOCTTY | O_CLOEXEC);
    if (terminal < 0) return false;
    close(terminal);
    return true;
}

}  // namespace

std::vector<int> descriptorsOn(const Path& file) {
    std::vector<int> found;
    // The links in /proc hold resolved absolute paths, so a relative path or a symbolic link would
    // match none of them. This throws if the file does not exist.
    const Path wanted = std::filesystem::canonical(file);
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        std::error_code failed;
        // With an error code, a descriptor closed since it was listed is passed over instead of
        // ending the search with an exception.
        const Path target = std::filesystem::read_symlink(entry.path(), failed);
        if (!failed && target == wanted) found.push_back(std::stoi(entry.path().filename()));
    }
    return found;
}

bool allCloseOnExec(const Path& file) {
    const std::vector<int> descriptors = descriptorsOn(file);
    // all_of is true of an empty list, hence the separate test.
    return !descriptors.empty() && std::ranges::all_of(descriptors, [](int descriptor) {
        return (fcntl(descriptor, F_GETFD) & FD_CLOEXEC) != 0;
    });
}

DescriptorLimit::DescriptorLimit(int spare) {
    // New descriptors take the lowest free numbers, and every number below the lowest is taken.
    const int lowestFree = open("/dev/null", O_RDONLY | O_CLOEXEC);
    close(lowestFree);
    getrlimit(RLIMIT_NOFILE, &normal_);
    rlimit lowered = normal_;
    // The limit is one above the highest number allowed: with 5 as the lowest free and 2 spare it
    // is 7, which leaves 5 and 6. Only the soft limit changes, so the destructor can raise it
    // again without privileges.
    lowered.rlim_cur = static_cast<rlim_t>(lowestFree + spare);
    if (lowestFree < 0 || setrlimit(RLIMIT_NOFILE, &lowered) != 0)
        ADD_FAILURE() << "cannot limit descriptors";
}

DescriptorLimit::~DescriptorLimit() {
    setrlimit(RLIMIT_NOFILE, &normal_);
}

// Reading must not block, or sawOpen would wait for an event when there is none.
OpenWatch::OpenWatch(const Path& file) : watch_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
    if (watch_ < 0 || inotify_add_watch(watch_, file.c_str(), IN_OPEN) < 0) {
        ADD_FAILURE() << "cannot watch " << file;
    }
}

OpenWatch::~OpenWatch() {
    if (watch_ >= 0) close(watch_);
}

bool OpenWatch::sawOpen() {
    // The system merges repeated events, so only whether there were any counts.
    bool opened = false;
    // The loop empties the queue, so the next question concerns later opens only.
    alignas(inotify_event) char events[4096];
    while (read(watch_, events, sizeof events) > 0) opened = true;
    return opened;
}

Terminal::Terminal() {
    // O_NOCTTY keeps the test process itself from taking the terminal.
    master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) return;
    if (const char* name = ptsname(master_)) path_ = name;
}

Terminal::~Terminal() {
    if (master_ >= 0) close(master_);
}

bool Terminal::isTakenBy(const std::function<void()>& use) const {
    const pid_t child = fork();
    if (child == 0) {
        // A new session starts without a controlling terminal, and its leader can gain one by
        // opening a terminal without O_NOCTTY. A forked child leads no process group, which setsid
        // requires.
        if (setsid() < 0 || hasControllingTerminal()) _exit(kNoSession);
        use();
        // _exit skips the exit handlers and the unwritten output that the child inherited from the
        // test.
        _exit(hasControllingTerminal() ? kTerminal : kNoTerminal);
    }
    int status = 0;
    // A child ended by a signal, such as a crash in `use`, is reported here and not taken for an
    // answer.
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)) {
        ADD_FAILURE() << "the child process did not end normally";
        return false;
    }
    if (WEXITSTATUS(status) == kNoSession) ADD_FAILURE() << "the child could not lead a session of its own";
    return WEXITSTATUS(status) == kTerminal;
}

}  // namespace zoepcm::test
