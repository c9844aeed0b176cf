// Writing a file that may replace another.
#pragma once

#include "profile/file.h"

namespace zoepcm {

// A plain file is written beside its target and renamed when it is whole, so a failure leaves the old one.
// The caller's own callbacks cannot rename, so there the old file is removed first. Neither way truncates it,
// which lets a read-only profile be saved over the file that it still reads.
class Replacement {
public:
    static Result<Replacement> begin(EngineContext* context, const ProfileDescriptor& target);

    Replacement(Replacement&& other) noexcept;
    ~Replacement();

    const FileView& file() const { return file_; }

    EngineError commit();

private:
    Replacement(EngineContext* context, File file, const ProfileDescriptor& target,
                const std::optional<ProfileDescriptor>& draft);

    EngineContext* context_;
    File file_;
    const ProfileDescriptor& target_;
    std::optional<ProfileDescriptor> draft_;  // until it has been renamed
};

}  // namespace zoepcm
