// The owners of front-end memory, which comes zero-filled from zoWclHeapAlloc.
#pragma once

#include <zoepcm/wincompat.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <span>
#include <type_traits>
#include <utility>

namespace zoepcm {

struct HeapRelease {
    template <typename T>
    void operator()(T* object) const {
        if (!object) return;
        if constexpr (!std::is_void_v<T>) std::destroy_at(object);
        zoWclHeapFree(nullptr, 0, const_cast<std::remove_const_t<T>*>(object));
    }
};

// One object, or as HeapOwned<T[]> an array of plain data.
template <typename T>
using HeapOwned = std::unique_ptr<T, HeapRelease>;

// Null when memory runs out, or for more than both targets can index.
template <typename T>
HeapOwned<T[]> heapArray(uint64_t count) {
    static_assert(std::is_trivially_copyable_v<T>);
    if (count > INT32_MAX / sizeof(T)) return nullptr;
    const auto size = static_cast<uint32_t>(count * sizeof(T));
    return HeapOwned<T[]>(static_cast<T*>(zoWclHeapAlloc(nullptr, WCL_HEAP_ZERO_MEMORY, size)));
}

template <typename T>
HeapOwned<T[]> heapCopy(const T* data, size_t count) {
    HeapOwned<T[]> copy = heapArray<T>(count);
    if (copy) std::copy_n(data, count, copy.get());
    return copy;
}

// A new object, value-initialised unless there are arguments; null when memory runs out.
template <typename T, typename... Arguments>
HeapOwned<T> heapCreate(Arguments&&... arguments) {
    void* memory = zoWclHeapAlloc(nullptr, WCL_HEAP_ZERO_MEMORY, sizeof(T));
    if (!memory) return nullptr;
    return HeapOwned<T>(std::construct_at(static_cast<T*>(memory), std::forward<Arguments>(arguments)...));
}

// Frees what a C record points to, if anything, and clears the pointer.
template <typename T>
void heapDispose(T*& object) {
    HeapRelease()(std::exchange(object, nullptr));
}

}  // namespace zoepcm
