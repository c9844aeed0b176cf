// The mappings of a chain of open profiles, each in its role, held for as long as a test needs them.
#pragma once

#include <zoepcm/lowlevel/mapping.h>

#include <vector>

namespace zoepcm::test {

struct Role {
    ProfileRecord* profile;
    uint32_t role;
};

// Stops at the first profile that gives no mapping, and error() says why; the mappings after it are null.
class MappedChain {
public:
    MappedChain(EngineContext* context, const std::vector<Role>& chain, uint16_t intent)
        : context_(context), mappings_(chain.size()) {
        for (size_t i = 0; i < chain.size() && error_ == MOX_OK; ++i) {
            error_ =
                MOX_GetMappingFromProfile(context, chain[i].profile, chain[i].role, intent, &mappings_[i]);
        }
    }
    MappedChain(const MappedChain&) = delete;
    ~MappedChain() {
        for (Mapping* mapping : mappings_) MOX_DisposeMapping(context_, mapping);
    }

    EngineError error() const { return error_; }
    Mapping* const* data() const { return mappings_.data(); }
    uint16_t count() const { return static_cast<uint16_t>(mappings_.size()); }

private:
    EngineContext* context_;
    std::vector<Mapping*> mappings_;
    EngineError error_ = MOX_OK;
};

}  // namespace zoepcm::test
