// Reading the location of a ProfileDescriptor, which holds either a path or a pointer.
#pragma once

#include <zoepcm/descriptor.h>

#include <cstring>

namespace zoepcm {

// Null when the path does not end inside its field.
inline const char* locationPath(const ProfileDescriptor& descriptor) {
    return std::memchr(descriptor.location, '\0', sizeof descriptor.location) ? descriptor.location : nullptr;
}

template <typename T>
T* locationPointer(const ProfileDescriptor& descriptor) {
    void* pointer = nullptr;
    std::memcpy(&pointer, descriptor.location, sizeof pointer);
    return static_cast<T*>(pointer);
}

}  // namespace zoepcm
