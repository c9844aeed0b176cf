// Finding a file in a list of directories, and normalising its path.
#include <dirent.h>
#include <unistd.h>

#include <climits>

#include "wincompat/bounded_string.h"
#include "wincompat/handle.h"

namespace zoepcm {
namespace {

using Path = BoundedString<char, PATH_MAX>;

constexpr size_t kMaxDirectoryLength = 1024;

// Takes the next element off a list, skipping empty ones; an empty result is the list's end.
std::string_view takeElement(std::string_view& list, char separator) {
    list.remove_prefix(std::min(list.find_first_not_of(separator), list.size()));
    const std::string_view element(list.data(), std::min(list.find(separator), list.size()));
    list.remove_prefix(element.size());
    return element;
}

// Reads names only. The C library opens the folder with O_CLOEXEC and O_DIRECTORY, which opens nothing else.
bool listsEntry(const char* directory, std::string_view name) {
    const std::unique_ptr<DIR, Calling<closedir>> listing(opendir(directory));
    if (!listing) return false;
    while (const dirent* entry = readdir(listing.get())) {
        if (name == entry->d_name) return true;
    }
    return false;
}

// Builds a path segment by segment, without asking the file system what "." and ".." lead to.
class NormalPath {
public:
    explicit NormalPath(std::string_view path) {
        // POSIX lets exactly two leading slashes mean something other than one.
        const size_t slashes = std::min(path.find_first_not_of('/'), path.size());
        rootLength_ = slashes > 2 ? 1 : slashes;
        path_.append(std::string_view(path.data(), rootLength_));

        if (slashes == 0) append(takeElement(path, '/'));
        for (auto segment = takeElement(path, '/'); !segment.empty(); segment = takeElement(path, '/')) {
            follow(segment);
        }
    }

    std::string_view view() const { return path_.view(); }

private:
    void follow(std::string_view segment) {
        // After a backslash, the slash that comes next is no separator, so dots mean nothing special.
        const bool escaped = view().ends_with('\\');
        if (!escaped && segment == "..") {
            ascend();
        } else if (escaped || segment != ".") {
            append(segment);
        }
    }

    void append(std::string_view segment) {
        if (view().size() > rootLength_) path_.append("/");
        path_.append(segment);
    }

    void ascend() {
        const size_t slash = view().rfind('/');
        std::string_view last = view();
        if (slash != std::string_view::npos) last.remove_prefix(slash + 1);

        // The root is its own parent, but a relative path has to keep the steps that lead out of it.
        const bool removable = rootLength_ > 0 || !(last.empty() || last == "." || last == "..");
        if (!removable) return append("..");
        path_.endAt(slash == std::string_view::npos ? 0 : std::max(slash, rootLength_));
    }

    Path path_;
    size_t rootLength_;
};

uint32_t writeCut(std::string_view text, char* output, uint32_t size) {
    const size_t length = std::min<size_t>(text.size(), size - 1);
    *std::copy_n(text.data(), length, output) = '\0';
    return static_cast<uint32_t>(length);
}

}  // namespace
}  // namespace zoepcm

using namespace zoepcm;

uint32_t FindPath(const char* directories, const char* name, char* path, uint32_t size) {
    if (!directories || !name || !path || size == 0) return 0;
    std::string_view list = directories;
    for (auto directory = takeElement(list, ':'); !directory.empty(); directory = takeElement(list, ':')) {
        if (directory.size() > kMaxDirectoryLength) continue;
        Path candidate;
        candidate.append(directory);
        if (!listsEntry(candidate.text(), name)) continue;

        if (!directory.ends_with('/')) candidate.append("/");
        candidate.append(name);
        if (access(candidate.text(), R_OK) != 0) continue;

        const NormalPath found(candidate.view());
        return writeCut(found.view().empty() ? "." : found.view(), path, size);
    }
    return 0;
}
