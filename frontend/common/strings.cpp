// The front end's exported string calls.
#include <zoepcm/lowlevel/frontend.h>

#include <cstring>
#include <cwchar>
#include <string_view>

namespace zoepcm {
namespace {

constexpr int32_t kUpToTerminator = -1;
constexpr size_t kMaxBytesPerCharacter = 4;

std::string_view textOrEmpty(const char* text) {
    return text ? text : "";
}

}  // namespace
}  // namespace zoepcm

using namespace zoepcm;

// A failed conversion answers 0 and leaves an unterminated prefix behind, which the terminator then hides.
wchar_t* toExUNICODE(wchar_t* output, const char* text) {
    if (!output) return nullptr;
    // The capacity comes from the text and not from the caller, so `output` needs room for one
    // wide character per byte plus one. A null text gives 1.
    const auto capacity = static_cast<int32_t>(textOrEmpty(text).size() + 1);
    output[zoWclMultiByteToWideChar(0, 0, text, kUpToTerminator, output, capacity)] = L'\0';
    return output;
}

char* toExANSI(char* output, const wchar_t* text) {
    if (!output) return nullptr;
    // Three characters count on 16 bytes at `output`: four for each, and four for the terminator.
    const auto capacity = static_cast<int32_t>(((text ? std::wcslen(text) : 0) + 1) * kMaxBytesPerCharacter);
    const int32_t length =
        zoWclWideCharToMultiByte(0, 0, text, kUpToTerminator, output, capacity, nullptr, nullptr);
    // A length equal to the capacity would put the terminator past the end, so the string is
    // emptied instead.
    output[length < capacity ? length : 0] = '\0';
    return output;
}

uint16_t PrnStrLen(const char* text) {
    // The length is cut to 16 bits: 65,537 bytes answer 1.
    return static_cast<uint16_t>(textOrEmpty(text).size());
}

WclBool PrnStrEqual(const char* a, const char* b) {
    // Null and the empty string compare equal.
    return textOrEmpty(a) == textOrEmpty(b);
}

uint16_t PrnStrCpy(char* destination, const char* source) {
    if (!destination || !source) return 0;
    // The two strings may overlap, as when text is shifted within one buffer.
    std::memmove(destination, source, std::strlen(source) + 1);
    return PrnStrLen(destination);
}

void PrnStrCat(char* destination, const char* source) {
    // A null source leaves the destination as it was, since PrnStrCpy returns before writing.
    if (destination) PrnStrCpy(destination + std::strlen(destination), source);
}
