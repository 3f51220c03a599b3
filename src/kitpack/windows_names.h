#pragma once
#include <optional>
#include <string_view>

// What Windows makes of a name, for the values kitpack turns into file names and
// log lines. Text is UTF-8.
namespace kitpack {

// True when Windows opens a device instead of a file of this name: CON, PRN, AUX,
// NUL, COM1 to COM9 and LPT1 to LPT9 (and the superscript ¹ ² ³ forms), in any
// case, with or without an extension, with the trailing dots and blanks Windows
// drops.
bool IsDeviceName(std::string_view name);

// The first control character (C0, DEL or C1) in a text, as its code.
std::optional<unsigned> ControlCharacterIn(std::string_view text);

// Well-formed UTF-8: no stray, overlong or surrogate sequences.
bool IsUtf8(std::string_view text);

bool IsAscii(std::string_view text);

}  // namespace kitpack
