// A string in a buffer of fixed size, for building paths. It is never cut: once something does not fit, the
// whole string is lost, so that a path that is too long cannot turn into another path.
#pragma once

#include <algorithm>
#include <cwchar>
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

    // Appends a multibyte text to a wide string, or a wide text to a multibyte one, by the current locale.
    // A text that is null or has no such form loses the string too.
    void appendConverted(const auto* text) {
        if (!text) return lose();
        const size_t length = convert(text_ + length_, text, Size - length_);
        if (text) return lose();
        endAt(length_ + length);
    }

    void lose() { lost_ = true; }

    // Drops what follows the first `length` characters.
    void endAt(size_t length) {
        length_ = length;
        text_[length_] = 0;
    }

    explicit operator bool() const { return !lost_; }

    // Null or empty when the string is lost.
    const Char* text() const { return lost_ ? nullptr : text_; }
    View view() const { return {text_, lost_ ? 0 : length_}; }

private:
    // Both clear `text` if, and only if, they get as far as writing its terminator.
    static size_t convert(wchar_t* output, const char*& text, size_t room) {
        std::mbstate_t state{};
        return std::mbsrtowcs(output, &text, room, &state);
    }
    static size_t convert(char* output, const wchar_t*& text, size_t room) {
        std::mbstate_t state{};
        return std::wcsrtombs(output, &text, room, &state);
    }

    Char text_[Size] = {};
    size_t length_ = 0;
    bool lost_ = false;
};

}  // namespace zoepcm
