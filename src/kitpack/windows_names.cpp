/*
 * Checks UTF-8 text for the properties kitpack's Windows name rules ask about: well-formedness,
 * control characters, characters Windows refuses in a file name, and plain ASCII. One decoder
 * walks the code points, stopping on malformed bytes or when its visitor asks, and
 * ControlCharacterIn and IsUtf8 are both built on it.
 */
#include "windows_names.h"


namespace kitpack {

namespace {

// The code points of a well-formed UTF-8 text, one at a time.
template <typename Visit>
bool EachCodePoint(std::string_view text, Visit visit) {
    std::size_t i = 0;
    while (i < text.size()) {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        unsigned code = lead;
        std::size_t length = 1;
        unsigned least = 0;
        // The lead byte sets the length, the value bits kept and the least code point that length
        // may carry, so overlong forms fail below. C3 A9 gives (0x03 << 6) | 0x29 = 0xE9, while C0
        // and C1 never lead.
        if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4, code = lead & 0x07, least = 0x10000;
        } else if (lead >= 0xE0) {
            if (lead > 0xEF) return false;
            length = 3, code = lead & 0x0F, least = 0x800;
        } else if (lead >= 0xC2) {
            length = 2, code = lead & 0x1F, least = 0x80;
        } else if (lead >= 0x80) {
            return false;
        }
        if (i + length > text.size()) return false;
        for (std::size_t k = 1; k < length; ++k) {
            const unsigned char next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            code = (code << 6) | (next & 0x3F);
        }
        if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
        // A visitor that returns false stops the walk, and the text counts as well-formed though
        // the rest is unread.
        if (!visit(code)) return true;
        i += length;
    }
    return true;
}

}  // namespace

std::optional<unsigned> ControlCharacterIn(std::string_view text) {
    std::optional<unsigned> found;
    auto visit = [&](unsigned code) {
        if (code < 0x20 || (code >= 0x7F && code <= 0x9F)) found = code;
        return !found;
    };
    if (!EachCodePoint(text, visit)) {
        // Not UTF-8: the bytes below 32 and DEL are still control characters.
        for (unsigned char c : text) {
            if (c < 0x20 || c == 0x7F) return c;
        }
    }
    return found;
}

bool IsUtf8(std::string_view text) {
    return EachCodePoint(text, [](unsigned) { return true; });
}

char CharacterWindowsRefuses(std::string_view name) {
    const auto at = name.find_first_of("<>:\"/\\|?*");
    return at == std::string_view::npos ? '\0' : name[at];
}

bool IsAscii(std::string_view text) {
    for (unsigned char c : text) {
        if (c >= 0x80) return false;
    }
    return true;
}

}  // namespace kitpack
