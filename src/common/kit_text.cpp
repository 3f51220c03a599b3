/*
 * Text with the UTF-8 byte order mark is UTF-8, and text without it is in the ANSI code page.
 */
#include "kit_text.h"

bool HasUtf8Bom(std::string_view bytes) {
    return bytes.substr(0, kUtf8Bom.size()) == kUtf8Bom;
}

std::string DecodeKitText(std::string_view bytes, const CodePage& ansi) {
    if (HasUtf8Bom(bytes)) return std::string(bytes.substr(kUtf8Bom.size()));
    return ansi.ToUtf8(bytes);
}

std::string EncodeKitText(std::string_view utf8, const CodePage& ansi) {
    // Only when the ANSI conversion gives nothing is the text written as UTF-8 behind the mark.
    if (auto bytes = ansi.FromUtf8(utf8)) return *bytes;
    std::string marked(kUtf8Bom);
    marked += utf8;
    return marked;
}

std::optional<std::string> EncodeKitTextLike(std::string_view existing, std::string_view utf8,
                                             const CodePage& ansi) {
    // Follows the existing bytes' encoding. The UTF-8 comes back without a mark of its own, and a
    // failed ANSI conversion passes through as nullopt.
    if (HasUtf8Bom(existing)) return std::string(utf8);
    return ansi.FromUtf8(utf8);
}
