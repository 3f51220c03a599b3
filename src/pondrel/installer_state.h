#pragma once
#include <cstddef>
#include <string>
#include <vector>

namespace pondrel {

// A Start Menu shortcut of the script: its target relative to the program folder
// and its name without ".lnk".
struct Shortcut {
    std::string target;
    std::string name;
    bool created = false;
    bool operator==(const Shortcut&) const = default;
};

inline constexpr std::size_t kMaxStartMenuLinks = 8;

// What the two pages share: filled at start-up from the shell folders and the
// shortcut script, read by the folder page and the shortcut passes.
struct InstallerState {
    std::vector<Shortcut> links;  // in script order, at most kMaxStartMenuLinks
    std::string desktopTarget;
    std::string desktopLinkName;
    bool desktopLinkDone = false;
    std::string desktopPath;
    std::string programsPath;  // the user's Start Menu programs folder
    std::string defaultFolderName;
    bool nameRefusedBefore = false;  // some name was refused during this run
};

}  // namespace pondrel
