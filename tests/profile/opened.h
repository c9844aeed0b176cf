// What the profile store's tests share: an open profile, and ways to spell tags in both byte orders.
#pragma once

#include <gtest/gtest.h>
#include <zoepcm/lowlevel/profile_record.h>

#include <map>

#include "tests/support/profile_builder.h"
#include "tests/support/test_context.h"

namespace zoepcm::test {

// Writes the same fields big-endian into `file` and little-endian into `host`.
struct BothOrders {
    Bytes file;
    Bytes host;

    BothOrders() = default;
    explicit BothOrders(std::string_view type) { words({signature(type), 0}); }

    BothOrders& words(std::initializer_list<uint32_t> values) { return numbers(values, 4); }
    BothOrders& halves(std::initializer_list<uint32_t> values) { return numbers(values, 2); }
    BothOrders& bytes(std::initializer_list<uint32_t> values) { return numbers(values, 1); }
    BothOrders& text(std::string_view characters);
    BothOrders& wideText(std::string_view characters);  // big-endian in both
    BothOrders& zeros(size_t count) { return text(std::string(count, '\0')); }
    BothOrders& append(const BothOrders& other);

private:
    BothOrders& numbers(std::initializer_list<uint32_t> values, int size);
};

inline Bytes bytesOf(std::string_view text) {
    return {text.begin(), text.end()};
}

// A named-colour profile of one colour, "one", whose values count up from 1.
ProfileBuilder palette(std::string_view space, uint32_t channels, uint32_t announcedColors = 1);

using Tags = std::map<ICSignature, Bytes>;

// The tags of a profile file, read without the library.
Tags tagsInFile(const Bytes& file);

// Asks a getter for the size, then for the bytes.
Bytes fetch(const std::function<EngineError(void* buffer, uint32_t* size)>& getter);

class Opened {
public:
    Opened(EngineContext* context, ProfileDescriptor descriptor, uint32_t mode);
    Opened(EngineContext* context, const Bytes& file, uint32_t mode);  // from a copy in memory
    Opened(const Opened&) = delete;
    ~Opened();

    EngineError error() const { return error_; }
    operator ProfileRecord*() const { return profile_; }

    ProfileInfo header() const;
    std::vector<ICSignature> directory() const;
    const TagEntry& entry(std::string_view name) const {
        return *SearchTags(profile_->head, signature(name));
    }
    Bytes tag(std::string_view name) const { return tag(signature(name)); }
    Bytes tag(ICSignature name) const;
    Tags tags() const;

    EngineError set(std::string_view name, const Bytes& bytes) const;
    EngineError saveAs(const Path& path) const;
    Bytes saved() const;

private:
    EngineContext* context_;
    Bytes block_;
    ProfileRecord* profile_ = nullptr;
    EngineError error_;
};

inline constexpr uint32_t kReadingModes[] = {MOX_OPEN_READ, MOX_OPEN_READ_WRITE};

}  // namespace zoepcm::test
