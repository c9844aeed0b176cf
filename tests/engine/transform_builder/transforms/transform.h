// A transform made as a driver would make it, and a measure of how far colours lie apart.
#pragma once

#include <gtest/gtest.h>
#include <zoepcm/lowlevel/xform.h>

#include <string>

#include "tests/support/profile_builder.h"
#include "tests/support/test_context.h"

namespace zoepcm::test {

// Channels run from 0 to 255 here, and need not be whole.
using Colors = std::vector<Values>;

inline constexpr XformFlags kEveryPath[] = {0, XFORM_HQ, XFORM_COMPOSE, XFORM_HQ | XFORM_COMPOSE};

// An empty profile stands for none.
struct Profiles {
    Bytes source;
    Bytes destination = {};
    Bytes proof = {};
};

class Transform {
public:
    Transform(EngineContext* context, const Profiles& profiles, XformFlags flags = 0,
              uint16_t intent = MOX_INTENT_RELATIVE);
    Transform(EngineContext* context, Xform* xform, EngineError error = MOX_OK)
        : context_(context), xform_(xform), error_(error) {}
    Transform(const Transform&) = delete;
    ~Transform() { MOX_DisposeXform(context_, xform_); }

    static Transform gamutCheck(EngineContext* context, const Profiles& profiles, XformFlags flags = 0);

    EngineError error() const { return error_; }
    Xform* get() const { return xform_; }
    const Xform* operator->() const { return xform_; }
    std::vector<int> operatorIds() const;

    // Each fails the test and gives nothing if there is no transform.
    Colors convert(const Colors& colors) const;
    std::vector<bool> outOfGamut(const Colors& colors) const;

private:
    EngineContext* context_;
    Xform* xform_ = nullptr;
    EngineError error_;
};

struct Distance {
    double mean;
    double most;  // of 95% of the values
    double worst;
};
Distance distance(const Colors& a, const Colors& b);

// Every combination of the levels, and neutrals alone.
Colors lattice(int channels, const Values& levels);
Colors neutrals(int channels, int step);

Bytes installed(const Path& name);

// The file bytes of a tag; none if the profile lacks it.
Bytes storedTag(const Bytes& profile, std::string_view name);

}  // namespace zoepcm::test
