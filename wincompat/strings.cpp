// Conversion between multibyte and wide strings, and formatted printing.
#include <zoepcm/wincompat.h>

#include <cstdio>
#include <cwchar>

namespace zoepcm {
namespace {

// `convert` is mbsrtowcs or wcsrtombs.
template <typename From, typename To>
int32_t convertText(auto convert, const From* text, int32_t length, To* output, int32_t capacity) {
    if (!text || capacity < length || (output && capacity < 0)) return 0;
    std::mbstate_t state{};
    const size_t written = convert(output, &text, static_cast<size_t>(capacity), &state);
    return written == static_cast<size_t>(-1) ? 0 : static_cast<int32_t>(written);
}

}  // namespace
}  // namespace zoepcm

using namespace zoepcm;

int32_t zoWclMultiByteToWideChar(uint32_t /*codePage*/, uint32_t /*flags*/, const char* text, int32_t length,
                                 wchar_t* output, int32_t capacity) {
    return convertText(std::mbsrtowcs, text, length, output, capacity);
}

int32_t zoWclWideCharToMultiByte(uint32_t /*codePage*/, uint32_t /*flags*/, const wchar_t* text,
                                 int32_t length, char* output, int32_t capacity,
                                 const char* /*defaultCharacter*/, WclBool* /*usedDefault*/) {
    return convertText(std::wcsrtombs, text, length, output, capacity);
}

int32_t zoWclwvsprintf(char* output, const char* format, va_list arguments) {
    return std::vsprintf(output, format, arguments);
}

int32_t zoWclwsprintf(char* output, const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    const int32_t length = zoWclwvsprintf(output, format, arguments);
    va_end(arguments);
    return length;
}

void zoWclDebugMessage(const char* /*format*/, ...) {}
