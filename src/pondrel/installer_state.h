#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "common/exit_codes.h"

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
    std::string programsPath;  // the Start Menu programs folder, the user's or all users'
    bool allUsers = false;     // the shortcuts go to all users' folders
    std::string defaultFolderName;
    bool nameRefusedBefore = false;  // some name was refused during this run
    // How the run ended, as a silent run's exit code: a failure until the
    // installation is done.
    int exitCode = kExitFatal;
};

}  // namespace pondrel
