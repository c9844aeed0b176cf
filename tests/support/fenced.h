// A copy of an array that touches an unreadable page, so that one access beyond that end crashes the test.
#pragma once

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <span>
#include <vector>

namespace zoepcm::test {

// The side on which the unreadable page touches the values: Before catches an index of -1, After
// an index equal to the size.
enum class Fence { Before, After };

template <typename T>
class Fenced {
public:
    Fenced(const std::vector<T>& values, Fence fence) {
        const auto page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
        // One page more than the whole pages filled, so an empty array still gets one. With pages
        // of 4096 bytes, 100 bytes get 4096 and, with After, start at 3996, while 4096 bytes get
        // 8192.
        const size_t bytes = values.size() * sizeof(T), room = (bytes / page + 1) * page;
        mappedBytes_ = room + 2 * page;
        mapped_ =
            static_cast<char*>(mmap(nullptr, mappedBytes_, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
        // Only the middle is opened, which leaves one unreadable page at each end.
        mprotect(mapped_ + page, room, PROT_READ | PROT_WRITE);
        values_ = {reinterpret_cast<T*>(mapped_ + page + (fence == Fence::After ? room - bytes : 0)),
                   values.size()};
        std::ranges::copy(values, values_.begin());
    }
    Fenced(const Fenced&) = delete;
    ~Fenced() { munmap(mapped_, mappedBytes_); }

    T* data() const { return values_.data(); }
    std::vector<T> values() const { return {values_.begin(), values_.end()}; }

private:
    char* mapped_;
    size_t mappedBytes_;
    std::span<T> values_;
};

}  // namespace zoepcm::test
