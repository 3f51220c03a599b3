#pragma once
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

// The name without its leading blanks (code 32 only); trailing ones stay.
inline std::string StripLeadingSpaces(std::string_view name) {
    auto first = name.find_first_not_of(' ');
    return first == std::string_view::npos ? std::string() : std::string(name.substr(first));
}

}  // namespace pondrel
