#pragma once
#include <string>
#include <string_view>

namespace pondrel {

// The characters a Start Menu folder name may not hold; typing them does nothing.
inline constexpr std::string_view kIllegalFolderCharacters = "\\/*?#:<>|;,\"";

inline bool IsIllegalFolderCharacter(char c) {
    return kIllegalFolderCharacters.find(c) != std::string_view::npos;
}

inline bool HasIllegalFolderCharacter(std::string_view name) {
    return name.find_first_of(kIllegalFolderCharacters) != std::string_view::npos;
}

// Whether Windows takes the name for a device in any folder: the part before its
// first dot, without trailing blanks, is CON, PRN, AUX, NUL, COM0 to COM9 or LPT0
// to LPT9 (the digits 1 to 3 also as superscripts), CONIN$ or CONOUT$, in any case.
bool IsDeviceName(std::string_view name);

// The name without its leading blanks (code 32 only); trailing ones stay.
inline std::string StripLeadingSpaces(std::string_view name) {
    auto first = name.find_first_not_of(' ');
    return first == std::string_view::npos ? std::string() : std::string(name.substr(first));
}

}  // namespace pondrel
