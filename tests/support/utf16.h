#pragma once
#include <string>
#include <string_view>

// Text as the registry editor of this Windows writes it: UTF-16LE.
inline std::string Utf16(std::u16string_view text) {
    std::string bytes;
    for (char16_t c : text) {
        bytes += static_cast<char>(c & 0xFF);
        bytes += static_cast<char>(c >> 8);
    }
    return bytes;
}

inline std::string Utf16(std::string_view ascii) {
    return Utf16(std::u16string(ascii.begin(), ascii.end()));
}

// A whole version 5 export: the byte-order mark, then the text.
template <typename Text>
std::string Utf16Export(const Text& text) {
    return "\xFF\xFE" + Utf16(text);
}
