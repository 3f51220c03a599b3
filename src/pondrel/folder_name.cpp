/*
 * Tells whether a name is a Windows device name. Only the part before the first dot counts, with
 * its trailing blanks dropped, and only ASCII letters are case-folded.
 */
#include "folder_name.h"

namespace pondrel {

namespace {

// The word must be given in lower case, so "CON" matches "con".
bool SameLetters(std::string_view text, std::string_view word) {
    if (text.size() != word.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != word[i]) return false;
    }
    return true;
}

// Takes the whole text after "com" or "lpt": "COM1" gives "1", which is true, but "COM10" gives
// "10", which is false.
bool IsPortNumber(std::string_view digit) {
    // Superscript one, two and three in the ANSI code page and in UTF-8.
    for (std::string_view number : {"\xB9", "\xB2", "\xB3", "\xC2\xB9", "\xC2\xB2", "\xC2\xB3"}) {
        if (digit == number) return true;
    }
    return digit.size() == 1 && digit[0] >= '0' && digit[0] <= '9';
}

}  // namespace

bool IsDeviceName(std::string_view name) {
    std::string_view base = name.substr(0, name.find('.'));
    while (!base.empty() && base.back() == ' ') base.remove_suffix(1);
    for (std::string_view device : {"con", "prn", "aux", "nul", "conin$", "conout$"}) {
        if (SameLetters(base, device)) return true;
    }
    // A port name needs three letters and at least one character after them; "nul .txt" has
    // already matched above through its base "nul".
    if (base.size() < 4) return false;
    std::string_view port = base.substr(0, 3);
    return (SameLetters(port, "com") || SameLetters(port, "lpt")) && IsPortNumber(base.substr(3));
}

}  // namespace pondrel
