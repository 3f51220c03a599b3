#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "installer_state.h"

namespace pondrel {

inline constexpr std::string_view kLinksScriptName = "Links.lst";
inline constexpr std::string_view kStartMenuTag = "<StartMenu>";
inline constexpr std::string_view kDesktopTag = "<Desktop>";
inline constexpr std::string_view kFolderTag = "<StartMenuFolder";

// The shortcut script as read: every line is tested for the three tags, case
// sensitive, and counts for each it holds. Nothing is trimmed.
struct LinksScript {
    std::vector<Shortcut> links;
    std::string desktopTarget;  // the last desktop line wins
    std::string desktopLinkName;
    std::vector<std::string> folderNames;  // every folder line's name, in order
    bool desktopLine = false;              // some line held the desktop tag
    bool operator==(const LinksScript&) const = default;
};

// nullopt when the script is corrupted: more Start Menu lines than there are
// shortcut places.
std::optional<LinksScript> ParseLinksScript(std::string_view text);

}  // namespace pondrel
