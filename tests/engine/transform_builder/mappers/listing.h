// Lists of entries as the tests see them: made from profiles, and spelled out in a line of text.
#pragma once

#include <zoepcm/lowlevel/mappers.h>

#include <string>

#include "tests/support/mapped_chain.h"
#include "tests/support/opened_profile.h"
#include "tests/support/test_context.h"

namespace zoepcm::test {

// Each entry's name and precisions, as in "curves 8>120, matrix 120>8".
std::string spell(const XformListEntry* entries, size_t count);

// The list for a chain of profiles, for the relative intent.
class Listing {
public:
    using Build = std::function<EngineError(XformList** list, Mapping* const* mappings, uint16_t count)>;

    Listing(TestContext& context, const std::vector<Role>& chain, XformFlags flags = 0);
    Listing(TestContext& context, const std::vector<Role>& chain, const Build& build);
    Listing(const Listing&) = delete;
    ~Listing();

    EngineError error() const { return error_; }
    const XformList* operator->() const { return list_; }
    const auto& operator[](size_t index) const { return list_->entries[index].block; }

    // The entries, or the error's number.
    std::string text() const;

private:
    TestContext& context_;
    XformList* list_ = nullptr;
    EngineError error_ = MOX_OK;
};

}  // namespace zoepcm::test
