#pragma once
#include <optional>
#include <string_view>

#include "common/device_name.h"

// What Windows makes of a name, for the values kitpack turns into file names and
// log lines. Text is UTF-8.
namespace kitpack {

// The first control character (C0, DEL or C1) in a text, as its code.
std::optional<unsigned> ControlCharacterIn(std::string_view text);

// Well-formed UTF-8: no stray, overlong or surrogate sequences.
bool IsUtf8(std::string_view text);

bool IsAscii(std::string_view text);

// The first character of a file name that Windows does not allow in one, or a
// NUL when there is none: the file finder's wildcards, ":" and "|", and the
// separators. Control characters are ControlCharacterIn's.
char CharacterWindowsRefuses(std::string_view name);

// Windows drops these from the end of a name: "notes.txt " is "notes.txt".
inline bool EndsInDotOrBlank(std::string_view name) {
    return !name.empty() && (name.back() == '.' || name.back() == ' ');
}

}  // namespace kitpack
