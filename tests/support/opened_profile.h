// A built or public profile, open for reading for as long as a test needs it.
#pragma once

#include <gtest/gtest.h>
#include <zoepcm/profile.h>

#include "tests/support/profile_builder.h"

namespace zoepcm::test {

class OpenedProfile {
public:
    OpenedProfile(EngineContext* context, Bytes bytes) : context_(context), bytes_(std::move(bytes)) {
        ProfileDescriptor descriptor = memoryDescriptor(bytes_);
        EXPECT_EQ(MOX_OpenProfile(context, &descriptor, &record_, MOX_OPEN_READ), MOX_OK);
    }
    OpenedProfile(EngineContext* context, const ProfileBuilder& builder)
        : OpenedProfile(context, builder.build()) {}
    OpenedProfile(const OpenedProfile&) = delete;
    ~OpenedProfile() { MOX_CloseProfile(context_, record_); }

    operator ProfileRecord*() const { return record_; }

private:
    EngineContext* context_;
    Bytes bytes_;
    ProfileRecord* record_ = nullptr;
};

// A profile being created, with the header of a built one: its tags can be written but not read.
class CreatedProfile {
public:
    CreatedProfile(EngineContext* context, const ProfileBuilder& builder)
        : context_(context), bytes_(builder.build()) {
        ProfileDescriptor descriptor = memoryDescriptor(bytes_);
        EXPECT_EQ(MOX_OpenProfile(context, &descriptor, &record_, MOX_OPEN_CREATE), MOX_OK);
        ProfileInfo header = {};
        EXPECT_EQ(MOX_GetProfileInfo(context, OpenedProfile(context, bytes_), &header), MOX_OK);
        EXPECT_EQ(MOX_SetProfileInfo(context, record_, &header), MOX_OK);
    }
    CreatedProfile(const CreatedProfile&) = delete;
    ~CreatedProfile() { MOX_CloseProfile(context_, record_); }

    operator ProfileRecord*() const { return record_; }

private:
    EngineContext* context_;
    Bytes bytes_;
    ProfileRecord* record_ = nullptr;
};

}  // namespace zoepcm::test
