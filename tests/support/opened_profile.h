// A built or public profile, open for reading for as long as a test needs it.
#pragma once

#include <gtest/gtest.h>
#include <zoepcm/profile.h>

#include "tests/support/profile_builder.h"

namespace zoepcm::test {

// A profile that a test holds open in one mode, over bytes that it keeps while the profile is open.
class HeldProfile {
public:
    HeldProfile(const HeldProfile&) = delete;
    ~HeldProfile() { MOX_CloseProfile(context_, record_); }

    operator ProfileRecord*() const { return record_; }

protected:
    HeldProfile(EngineContext* context, Bytes bytes, uint32_t mode)
        : context_(context), bytes_(std::move(bytes)) {
        ProfileDescriptor descriptor = memoryDescriptor(bytes_);
        EXPECT_EQ(MOX_OpenProfile(context, &descriptor, &record_, mode), MOX_OK);
    }

    EngineContext* context_;
    Bytes bytes_;
    ProfileRecord* record_ = nullptr;
};

class OpenedProfile : public HeldProfile {
public:
    OpenedProfile(EngineContext* context, Bytes bytes)
        : HeldProfile(context, std::move(bytes), MOX_OPEN_READ) {}
    OpenedProfile(EngineContext* context, const ProfileBuilder& builder)
        : OpenedProfile(context, builder.build()) {}
};

// A profile being created, with the header of a built one: its tags can be written but not read.
class CreatedProfile : public HeldProfile {
public:
    CreatedProfile(EngineContext* context, const ProfileBuilder& builder)
        : HeldProfile(context, builder.build(), MOX_OPEN_CREATE) {
        ProfileInfo header = {};
        EXPECT_EQ(MOX_GetProfileInfo(context, OpenedProfile(context, bytes_), &header), MOX_OK);
        EXPECT_EQ(MOX_SetProfileInfo(context, record_, &header), MOX_OK);
    }
};

}  // namespace zoepcm::test
