/*
 * Turns command-line switches into an unattended installation and runs it through the same pages a
 * user would click. ReadInstallSwitches walks the parsed arguments into InstallSwitches and stops
 * at the first fault. RunSilentInstall first checks which account the installer runs as. It then
 * calls the front page's Main, its create-link click, and the folder page's handlers in the order
 * a user would. Last, it turns the outcome into an exit code.
 */
#include "silent_install.h"

#include "folder_name.h"

namespace pondrel {

const char kInstallUsage[] =
    "Pondrel.exe /S [/FOLDER=\"Name\"] [/NODESKTOP] [/ALLUSERS] [/LOG=\"path\"]\r\n"
    "\r\n"
    "Without switches the installer's pages come up. With /S it makes the "
    "installation without any window: the Start Menu folder that Links.lst proposes "
    "and its shortcuts, the desktop shortcut, the records in Instal.log, and then it "
    "removes itself.\r\n"
    "\r\n"
    "/S            install without any window or box\r\n"
    "/FOLDER=Name  the Start Menu folder's name instead of the proposed one\r\n"
    "/NODESKTOP    no desktop shortcut\r\n"
    "/ALLUSERS     the shortcuts in all users' Start Menu and desktop; takes "
    "administrator rights\r\n"
    "/LOG=path     each line of the run appended to this file too\r\n"
    "/?            this text\r\n"
    "\r\n"
    "Exit codes:\r\n"
    "0     installed, or installed already\r\n"
    "87    the command line cannot be used\r\n"
    "740   /ALLUSERS without administrator rights\r\n"
    "1603  the installation failed; the lines before say why\r\n"
    "1618  another installer runs for this program folder: try again later";

namespace {

// Puts the argument's own text before the reason, so the report shows which argument was refused.
std::string Fault(const CommandArgument& argument, const std::string& why) {
    return argument.text + ": " + why;
}

}  // namespace

InstallSwitches ReadInstallSwitches(const CommandLine& line) {
    InstallSwitches switches;
    // A fault from parsing the command line itself is passed on unchanged, before any argument is
    // read.
    if (!line.fault.empty()) {
        switches.fault = line.fault;
        return switches;
    }
    bool silent = false;
    for (const CommandArgument& argument : line.arguments) {
        // This is a reference to switches.fault. Setting it records the reason, and the check at
        // the end of the loop then returns at once.
        std::string& fault = switches.fault;
        const std::string& name = argument.name;
        if (!argument.isSwitch) {
            fault = "Unexpected argument: " + argument.text + ". Use /? to list the switches.";
        } else if (name == "FOLDER" || name == "LOG") {
            if (argument.value.empty()) {
                fault = Fault(argument, "the switch needs a value, as in /" + name + "=\"...\".");
            } else if (name == "LOG") {
                switches.logGiven = true;
                switches.log = argument.value;
            } else {
                switches.folderGiven = true;
                // Leading spaces are dropped before the name is checked, as the page does with
                // typed text.
                switches.folder = StripLeadingSpaces(argument.value);
                if (auto why = FolderNameFault(switches.folder)) fault = Fault(argument, *why);
            }
        } else if (name == "S" || name == "NODESKTOP" || name == "ALLUSERS") {
            if (argument.hasValue) {
                fault = Fault(argument, "the switch takes no value.");
            } else {
                // Repeated flags are harmless because they are or-ed together. A repeated /FOLDER
                // or /LOG keeps the last value.
                silent |= name == "S";
                switches.noDesktop |= name == "NODESKTOP";
                switches.allUsers |= name == "ALLUSERS";
            }
        } else {
            fault = UnknownSwitchFault(argument);
        }
        if (!fault.empty()) return switches;
    }
    // Any switches given without /S are refused as a whole. For example, /NODESKTOP on its own
    // gives this fault.
    if (!silent) switches.fault = "The switches work only with /S. Use /? to list them.";
    return switches;
}

int RunSilentInstall(Ports ports, InstallerState& state, FrontPage& frontPage,
                     StartMenuPage& folderPage, const InstallSwitches& switches,
                     const SilentBoxes& boxes, RunReport& report) {
    // Checked before anything is touched.
    const RunAccount account = ports.system.Account();
    if (account.error) {
        report.Line("Unable to tell which account the installer runs as. " +
                    ports.fs.ErrorText(account.error));
        return kExitFatal;
    }
    // The system account is accepted only with /ALLUSERS. The elevation check below then applies
    // to it as well.
    if (account.system && !switches.allUsers) {
        report.Line(
            "The installer runs as the system account, whose own Start Menu and desktop are "
            "nobody's. Install with /ALLUSERS, or as the user who is to have the shortcuts.");
        return kExitFatal;
    }
    if (switches.allUsers && !account.elevated) {
        report.Line(
            "/ALLUSERS takes administrator rights: run the installer as an administrator, "
            "elevated.");
        // This is exit code 740, as the usage text lists, so a caller can tell missing rights from
        // a failed installation.
        return kExitElevationRequired;
    }
    state.allUsers = switches.allUsers;
    // The run goes on only while the front page stays up. The folder and desktop switches are set
    // on the page before the create click, just as a user would set them.
    if (Main(ports, frontPage) == Ending::Stay) {
        frontPage.CreateLinkClick();
        if (switches.folderGiven) folderPage.SetSubFolderText(switches.folder);
        if (switches.noDesktop) folderPage.DesktopLinkClick(false);
        // A name the page refuses keeps it up: the run ends there, with nothing made.
        folderPage.CreateShortcutClick();
    }
    // A box the run could not answer means it stopped at a question, and that is a failure.
    // Otherwise the code is state.exitCode, which stays kExitFatal unless a step sets it.
    return boxes.unanswered() ? kExitFatal : state.exitCode;
}

}  // namespace pondrel
