/*
 * Builds test tags and palettes, takes profile files apart without the library, and wraps an open
 * profile so that it is closed with its scope. An Opened keeps the open's error beside the record;
 * its readers pass through the library's getters, while directory() walks the record in memory.
 * Check error() first, since only directory() and so tags() allow for a null record.
 */
#include "tests/profile/opened.h"

namespace zoepcm::test {

// For the value 0x0102 and size 2, file receives 01 02 and host 02 01. At size 1 both receive the
// same byte.
BothOrders& BothOrders::numbers(std::initializer_list<uint32_t> values, int size) {
    for (const uint32_t value : values) {
        for (int i = 0; i < size; ++i) {
            file.push_back(static_cast<uint8_t>(value >> 8 * (size - 1 - i)));
            host.push_back(static_cast<uint8_t>(value >> 8 * i));
        }
    }
    return *this;
}

BothOrders& BothOrders::text(std::string_view characters) {
    for (const uint8_t character : characters) bytes({character});
    return *this;
}

BothOrders& BothOrders::wideText(std::string_view characters) {
    // Appends two single bytes instead of one 16-bit value, which keeps the order the same on both
    // sides.
    for (const uint8_t character : characters) bytes({0, character});
    return *this;
}

BothOrders& BothOrders::append(const BothOrders& other) {
    file.insert(file.end(), other.file.begin(), other.file.end());
    host.insert(host.end(), other.host.begin(), other.host.end());
    return *this;
}

ProfileBuilder palette(std::string_view space, uint32_t channels, uint32_t announcedColors) {
    Writer tag("ncl2");
    tag.u32(0).u32(announcedColors).u32(channels).zeros(64).text("one").zeros(29);
    // Three Lab values and at most ten inks are written, whatever the tag announces, so a count
    // such as 0x80000004 stays cheap.
    for (uint32_t i = 1; i <= 3 + std::min(channels, 10U); ++i) tag.u16(i);
    return ProfileBuilder("nmcl", space, "Lab ").tag("ncl2", tag);
}

Tags tagsInFile(const Bytes& file) {
    Tags tags;
    // Checks no bounds: the offsets and sizes must lie within the file. If a name occurs twice,
    // the first entry wins.
    for (size_t i = 0; i < readWord(file, 128); ++i) {
        const auto start = file.begin() + readWord(file, 136 + 12 * i);
        tags.emplace(readWord(file, 132 + 12 * i), Bytes(start, start + readWord(file, 140 + 12 * i)));
    }
    return tags;
}

Bytes fetch(const std::function<EngineError(void* buffer, uint32_t* size)>& getter) {
    uint32_t size = 0;
    EXPECT_EQ(getter(nullptr, &size), MOX_OK);
    Bytes bytes(size);
    EXPECT_EQ(getter(bytes.data(), &size), MOX_OK);
    // The second call may report fewer bytes than the first, so the rest is cut off.
    bytes.resize(size);
    return bytes;
}

// The record pointer is declared before the error in the class. In the other order its null
// initialiser would run after the open and wipe out the result.
Opened::Opened(EngineContext* context, ProfileDescriptor descriptor, uint32_t mode)
    : context_(context), error_(MOX_OpenProfile(context, &descriptor, &profile_, mode)) {}

Opened::Opened(EngineContext* context, const Bytes& file, uint32_t mode) : context_(context), block_(file) {
    // Describes the member copy and not the argument, so the bytes last as long as the profile
    // even if the caller passed a temporary.
    ProfileDescriptor descriptor = memoryDescriptor(block_);
    error_ = MOX_OpenProfile(context, &descriptor, &profile_, mode);
}

Opened::~Opened() {
    // Checks at every close that a record exists exactly when the open succeeded.
    EXPECT_EQ(profile_ != nullptr, error_ == MOX_OK);
    if (profile_) MOX_CloseProfile(context_, profile_);
}

ProfileInfo Opened::header() const {
    ProfileInfo info{};
    EXPECT_EQ(MOX_GetProfileInfo(context_, profile_, &info), MOX_OK);
    return info;
}

std::vector<ICSignature> Opened::directory() const {
    std::vector<ICSignature> names;
    if (!profile_) return names;
    // The entries follow the head directly, so one step past it reaches the first.
    const auto* entries = reinterpret_cast<const TagEntry*>(profile_->head + 1);
    for (uint32_t i = 0; i < profile_->head->tagCount; ++i) names.push_back(entries[i].signature);
    return names;
}

Bytes Opened::tag(ICSignature name) const {
    return fetch([&](void* buffer, uint32_t* size) {
        return MOX_GetProfileTag(context_, profile_, buffer, name, size);
    });
}

Tags Opened::tags() const {
    Tags all;
    for (const ICSignature name : directory()) all[name] = tag(name);
    return all;
}

EngineError Opened::set(std::string_view name, const Bytes& bytes) const {
    return MOX_SetProfileTag(context_, profile_, bytes.data(), signature(name), bytes.size());
}

EngineError Opened::saveAs(const Path& path) const {
    const ProfileDescriptor target = fileDescriptor(path);
    return MOX_SaveProfileAs(context_, profile_, &target);
}

Bytes Opened::saved() const {
    const TemporaryFolder folder;
    EXPECT_EQ(saveAs(folder / "saved.icc"), MOX_OK);
    return readFile(folder / "saved.icc");
}

}  // namespace zoepcm::test
