#pragma once
#include <string>

#include "common/command_line.h"
#include "common/silent_boxes.h"
#include "uninstall_page.h"

namespace uninstal {

// What the command line asks of the uninstaller; fault names why it cannot be used.
struct UninstallSwitches {
    bool logGiven = false;
    std::string log;
    std::string fault;
};

// Reads a command line that holds arguments and does not ask for the usage text,
// without looking at anything on disk.
UninstallSwitches ReadUninstallSwitches(const CommandLine& line);

// The /? text: the switches and the exit codes.
extern const char kUninstallUsage[];

// The title of the one question a silent uninstall answers, with Yes.
inline constexpr char kConfirmUninstallTitle[] = "Confirm uninstal";

// The removal as after the user's confirmation, with the boxes' texts in the
// report: gives the exit code.
int RunSilentUninstall(FrontPage& page, const SilentBoxes& boxes);

}  // namespace uninstal
