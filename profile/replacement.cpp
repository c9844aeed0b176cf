// The two ways of replacing a file.
#include "profile/replacement.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace zoepcm {
namespace {

// Other threads, or a crashed process that had this one's id, may hold some of the names.
constexpr unsigned kMaxDraftNames = 256;

// A name in the target's directory. A long path cuts it short, so the number comes first.
ProfileDescriptor draftBeside(const ProfileDescriptor& target, unsigned number) {
    ProfileDescriptor draft = target;
    char* const slash = std::strrchr(draft.location, '/');
    char* const name = slash ? slash + 1 : draft.location;
    const auto room = static_cast<size_t>(std::end(draft.location) - name);
    std::snprintf(name, room, "%x-%d.saving", number, getpid());
    return draft;
}

}  // namespace

Result<Replacement> Replacement::begin(EngineContext* context, const ProfileDescriptor& target) {
    if (!isPlainFile(context, target)) {
        if (fileExists(context, target)) TRY(removeFile(context, target));
        ProfileDescriptor created = target;
        created.mode = MOX_OPEN_CREATE;
        TRY_ASSIGN(File file, File::open(context, created, "wb"));
        return Replacement(context, std::move(file), target, std::nullopt);
    }
    for (unsigned number = 0; number < kMaxDraftNames; ++number) {
        const ProfileDescriptor draft = draftBeside(target, number);
        errno = 0;
        Result<File> file = File::open(context, draft, "wbx");
        if (file) return Replacement(context, std::move(*file), target, draft);
        if (errno != EEXIST) return file.error();
    }
    return MOX_ERR_FILE;
}

Replacement::Replacement(EngineContext* context, File file, const ProfileDescriptor& target,
                         const std::optional<ProfileDescriptor>& draft)
    : context_(context), file_(std::move(file)), target_(target), draft_(draft) {}

Replacement::Replacement(Replacement&& other) noexcept
    : Replacement(other.context_, std::move(other.file_), other.target_, std::exchange(other.draft_, {})) {}

Replacement::~Replacement() {
    if (draft_) removeFile(context_, *draft_);
}

EngineError Replacement::commit() {
    TRY(file_.close());
    if (draft_ && std::rename(draft_->location, target_.location) != 0) return MOX_ERR_FILE;
    draft_.reset();
    return MOX_OK;
}

}  // namespace zoepcm
