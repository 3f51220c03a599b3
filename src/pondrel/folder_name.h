#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "common/device_name.h"

namespace pondrel {

// The characters a Start Menu folder name may not hold; typing them does nothing.
inline constexpr std::string_view kIllegalFolderCharacters = "\\/*?#:<>|;,\"";

inline bool IsIllegalFolderCharacter(char c) {
    return kIllegalFolderCharacters.find(c) != std::string_view::npos;
}

inline bool HasIllegalFolderCharacter(std::string_view name) {
    return name.find_first_of(kIllegalFolderCharacters) != std::string_view::npos;
}

// Why the folder page refuses a name, as its boxes say.
inline constexpr char kIllegalCharactersText[] =
    "Folder names cannot contain \\ / * ? # ; < > : | ,\"";
inline constexpr char kDeviceNameText[] =
    "Folder names cannot be device names such as CON, PRN, AUX, NUL, COM1 or LPT1, with or "
    "without an extension.";
inline constexpr char kDotsOnlyText[] =
    "Folder names cannot be made of dots and blanks only: Windows takes such a name for the "
    "folder that holds it.";

// Why a name given on the command line is refused before anything is looked at,
// by the page's own rules: characters, device names, and a name that Windows
// reads as "." or "..". nullopt for a name the page would take to its checks on
// disk.
inline std::optional<std::string> FolderNameFault(std::string_view name) {
    if (HasIllegalFolderCharacter(name)) return kIllegalCharactersText;
    if (name.find_first_not_of(". ") == std::string_view::npos) return kDotsOnlyText;
    if (IsDeviceName(name)) return kDeviceNameText;
    return std::nullopt;
}

// The name without its leading blanks (code 32 only); trailing ones stay.
inline std::string StripLeadingSpaces(std::string_view name) {
    auto first = name.find_first_not_of(' ');
    return first == std::string_view::npos ? std::string() : std::string(name.substr(first));
}

}  // namespace pondrel
