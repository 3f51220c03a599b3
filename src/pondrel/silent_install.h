#pragma once
#include <string>

#include "common/command_line.h"
#include "common/run_report.h"
#include "common/silent_boxes.h"
#include "front_page.h"
#include "start_menu_page.h"

namespace pondrel {

// What the command line asks of the installer; fault names why it cannot be used.
struct InstallSwitches {
    bool folderGiven = false;
    std::string folder;
    bool noDesktop = false;
    bool allUsers = false;
    bool logGiven = false;
    std::string log;
    std::string fault;
};

// Reads a command line that holds arguments and does not ask for the usage text,
// without looking at anything on disk.
InstallSwitches ReadInstallSwitches(const CommandLine& line);

// The /? text: the switches and the exit codes.
extern const char kInstallUsage[];

// The title of the one question a silent install answers, with Yes.
inline constexpr char kConfirmFolderTitle[] = "Confirm to create folder";

// The whole installation as the pages make it when the user takes every default
// the switches leave, with the boxes' texts in the report: gives the exit code.
int RunSilentInstall(Ports ports, InstallerState& state, FrontPage& frontPage,
                     StartMenuPage& folderPage, const InstallSwitches& switches,
                     const SilentBoxes& boxes, RunReport& report);

}  // namespace pondrel
