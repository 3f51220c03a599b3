#pragma once
#include <cstddef>
#include <initializer_list>
#include <string_view>

// The one rule for the names Windows keeps for devices in every folder. A name is
// a device when the part before its first dot or colon, without trailing blanks,
// is CON, PRN, AUX, NUL, CONIN$, CONOUT$, or COM or LPT followed by one digit
// 0 to 9 or a superscript one, two or three, in any letter case: "nul.txt",
// "Com1 .log" and "LPT³" all open the device, never a file.
//
// Header-only and free of the C runtime, so that the shell-link library takes it
// too. Char is char (UTF-8, where ¹ ² ³ are two bytes, or the ANSI code page,
// where they are one) or wchar_t.

namespace device_name {

template <typename Char>
constexpr unsigned Unit(Char c) {
    if constexpr (sizeof(Char) == 1) {
        return static_cast<unsigned char>(c);
    } else {
        return static_cast<unsigned>(c);
    }
}

// Whether text[0, length) is the lower-case ASCII word, in any letter case.
template <typename Char>
constexpr bool IsWord(const Char* text, std::size_t length, const char* word) {
    std::size_t i = 0;
    for (; i < length && word[i]; ++i) {
        unsigned c = Unit(text[i]);
        if (c >= 'A' && c <= 'Z') c += 'a' - 'A';
        if (c != static_cast<unsigned char>(word[i])) return false;
    }
    return i == length && !word[i];
}

constexpr bool IsSuperscriptDigit(unsigned c) {
    return c == 0xB9 || c == 0xB2 || c == 0xB3;
}

// The port number after COM or LPT: a digit, or ¹ ² ³ as one unit or in UTF-8.
template <typename Char>
constexpr bool IsPortNumber(const Char* text, std::size_t length) {
    if (length == 1) {
        const unsigned c = Unit(text[0]);
        return (c >= '0' && c <= '9') || IsSuperscriptDigit(c);
    }
    if constexpr (sizeof(Char) == 1) {
        return length == 2 && Unit(text[0]) == 0xC2 && IsSuperscriptDigit(Unit(text[1]));
    }
    return false;
}

}  // namespace device_name

template <typename Char>
constexpr bool IsDeviceName(const Char* name, std::size_t length) {
    using namespace device_name;
    std::size_t base = 0;
    while (base < length && name[base] != Char('.') && name[base] != Char(':')) ++base;
    while (base > 0 && name[base - 1] == Char(' ')) --base;
    for (const char* device : {"con", "prn", "aux", "nul", "conin$", "conout$"}) {
        if (IsWord(name, base, device)) return true;
    }
    if (base < 4 || !(IsWord(name, 3, "com") || IsWord(name, 3, "lpt"))) return false;
    return IsPortNumber(name + 3, base - 3);
}

inline constexpr bool IsDeviceName(std::string_view name) {
    return IsDeviceName(name.data(), name.size());
}
