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

}  // namespace zoepcm::test
