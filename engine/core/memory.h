// The owners of engine memory: Block for arrays of plain data, Owned for one object. Both allocate through
// a context's callbacks.
#pragma once

#include <zoepcm/context.h>

#include <cstring>
#include <memory>
#include <span>
#include <type_traits>
#include <utility>

namespace zoepcm {

// The largest request that both targets can index, so that both refuse the same tables.
inline constexpr uint64_t kMaxAllocation = INT32_MAX;

// Destroys and frees. It keeps the callback, not the context: the process-wide context can end and start
// again while a transform made under it lives on.
class Release {
public:
    Release() = default;
    explicit Release(const EngineContext* context)
        : free_(context->callbacks.free), user_(context->callbacks.memoryUser) {}

    template <typename T>
    void operator()(T* object) const {
        if (!object) return;
        if constexpr (!std::is_void_v<T>) std::destroy_at(object);
        free_(user_, object);
    }

private:
    FreeCallback free_ = nullptr;
    UserWord user_ = 0;
};

template <typename T>
using Owned = std::unique_ptr<T, Release>;

// Takes over an object that crossed the C boundary as a bare pointer.
template <typename T>
Owned<T> own(const EngineContext* context, T* object) {
    return Owned<T>(object, Release(context));
}

// A new object, value-initialised unless there are arguments; null when memory runs out.
template <typename T, typename... Arguments>
Owned<T> create(const EngineContext* context, Arguments&&... arguments) {
    void* memory = context->callbacks.alloc(context->callbacks.memoryUser, sizeof(T));
    if (!memory) return nullptr;
    return own(context, std::construct_at(static_cast<T*>(memory), std::forward<Arguments>(arguments)...));
}

// Frees what a C record points to, if anything, and clears the pointer.
template <typename T>
void dispose(const EngineContext* context, T*& object) {
    own(context, std::exchange(object, nullptr));
}

template <typename T>
class Block {
    static_assert(std::is_trivially_copyable_v<T>);

public:
    Block() = default;

    // Takes over an array that was allocated through the context.
    Block(const EngineContext* context, T* data, size_t size) : data_(own(context, data)), size_(size) {}

    explicit operator bool() const { return data_ != nullptr; }
    T* data() const { return data_.get(); }
    size_t size() const { return data_ ? size_ : 0; }
    std::span<T> span() const { return {data(), size()}; }
    T* begin() const { return data(); }
    T* end() const { return data() + size(); }
    T& operator[](size_t index) const { return data()[index]; }

    // Hands the array to an owner on the other side of the C boundary.
    [[nodiscard]] T* release() { return data_.release(); }

private:
    Owned<T> data_;
    size_t size_ = 0;
};

// An array whose every element the caller will write; null when memory runs out or the size is absurd.
template <typename T>
Block<T> allocateForOverwrite(const EngineContext* context, uint64_t count) {
    constexpr size_t kElementSize = sizeof(T[1]);
    if (count > kMaxAllocation / kElementSize) return {};
    // A callback may answer null for no bytes, which would look like a failure.
    const auto bytes = static_cast<uint32_t>(count == 0 ? 1 : count * kElementSize);
    void* memory = context->callbacks.alloc(context->callbacks.memoryUser, bytes);
    return Block<T>(context, static_cast<T*>(memory), static_cast<size_t>(count));
}

// The same, filled with zeros.
template <typename T>
Block<T> allocate(const EngineContext* context, uint64_t count) {
    Block<T> block = allocateForOverwrite<T>(context, count);
    if (block) std::memset(static_cast<void*>(block.data()), 0, block.span().size_bytes());
    return block;
}

}  // namespace zoepcm
