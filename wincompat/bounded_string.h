// A string in a buffer of fixed size, for building paths. It is never cut: once something does not fit, the
// whole string is lost, so that a path that is too long cannot turn into another path.
#pragma once

#include <algorithm>
#include <string_view>

namespace zoepcm {

// `Size` counts the terminator.
template <typename Char, size_t Size>
class BoundedString {
public:
    using View = std::basic_string_view<Char>;

    void append(View text) {
        if (text.size() >= Size - length_) lose();
        if (lost_) return;
        std::ranges::copy(text, text_ + length_);
        endAt(length_ + text.size());
    }

    void append(View first, const auto&... rest) {
        append(first);
        append(rest...);
    }

    void lose() { lost_ = true; }

    void endAt(size_t length) {
        length_ = length;
        text_[length_] = 0;
    }

    explicit operator bool() const { return !lost_; }

    // Null or empty when the string is lost.
    const Char* text() const { return lost_ ? nullptr : text_; }
    View view() const { return {text_, lost_ ? 0 : length_}; }

private:
    Char text_[Size] = {};
    size_t length_ = 0;
    bool lost_ = false;
};

}  // namespace zoepcm
