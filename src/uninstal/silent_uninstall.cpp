/*
 * Turns a parsed command line into the uninstaller's switches and runs the page's removal with no
 * window, giving an exit code. ReadUninstallSwitches stops at the first fault and requires /S.
 * RunSilentUninstall opens the page, presses Uninstal once and returns the page's exitCode unless
 * a box was left unanswered.
 */
#include "silent_uninstall.h"

namespace uninstal {

const char kUninstallUsage[] =
    "Uninstal.exe /S [/LOG=\"path\"]\r\n"
    "\r\n"
    "Without switches the uninstaller's page comes up. With /S it removes, without any "
    "window, what Instal.log in its folder names, as after the user's confirmation, "
    "and then itself.\r\n"
    "\r\n"
    "/S         uninstall without any window or box\r\n"
    "/LOG=path  each line of the run appended to this file too\r\n"
    "/?         this text\r\n"
    "\r\n"
    "Exit codes:\r\n"
    "0     everything the log names is removed\r\n"
    "87    the command line cannot be used\r\n"
    "1603  no valid install log, or something was left (a shortcut that is not the "
    "kit's, a folder not empty, files the uninstaller may not remove); the lines before "
    "name it";

UninstallSwitches ReadUninstallSwitches(const CommandLine& line) {
    UninstallSwitches switches;
    if (!line.fault.empty()) {
        switches.fault = line.fault;
        return switches;
    }
    bool silent = false;
    // The loop returns at the first argument that sets a fault, so the report names only that one.
    // For "/S /X foo", /X is reported and foo is never looked at.
    for (const CommandArgument& argument : line.arguments) {
        std::string& fault = switches.fault;
        if (!argument.isSwitch) {
            fault = "Unexpected argument: " + argument.text + ". Use /? to list the switches.";
        } else if (argument.name == "LOG") {
            if (argument.value.empty()) {
                fault = argument.text + ": the switch needs a value, as in /LOG=\"...\".";
            }
            // An empty /LOG= still records logGiven and log before the fault returns them.
            switches.logGiven = true;
            switches.log = argument.value;
        } else if (argument.name == "S") {
            if (argument.hasValue) fault = argument.text + ": the switch takes no value.";
            silent = true;
        } else {
            fault = UnknownSwitchFault(argument);
        }
        if (!fault.empty()) return switches;
    }
    // Checked only after every argument has passed, so /LOG=... without /S fails here. Where /S
    // stands among the switches does not matter.
    if (!silent) switches.fault = "The switches work only with /S. Use /? to list them.";
    return switches;
}

int RunSilentUninstall(FrontPage& page, const SilentBoxes& boxes) {
    if (!page.Open()) return kExitFatal;
    page.OnUninstalClick();
    // The Ending from the click is not used. An unanswered box counts as fatal even when the
    // removal set a success code.
    return boxes.unanswered() ? kExitFatal : page.exitCode;
}

}  // namespace uninstal
