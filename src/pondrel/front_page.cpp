#include "front_page.h"

#include "common/install_log_format.h"
#include "install_log_writer.h"
#include "links_script.h"

namespace pondrel {

namespace {

constexpr char kWelcomeText[] =
    "SYSTEM CHECK SUCCESSFUL\r\n"
    "The necessary Visual Basic 6 runtime files are already correctly installed on this "
    "computer.\r\n"
    "\r\n"
    "THIS INSTALLATION\r\n"
    "This drag and drop installation is all that was required to instal this program. To "
    "uninstal, just delete the program folder or use the uninstaller provided.\r\n"
    "\r\n"
    "CREATING START MENU SHORTCUTS\r\n"
    "Select a folder for a Start Menu shortcut. Shortcuts will be deleted when the program is "
    "uninstalled.";

MessageBoxSpec FatalBox(const std::string& text) {
    return {text, "Fatal error", Buttons::Ok, Icon::Error};
}

}  // namespace

// A second installer on the same kit, or one on a kit already installed, ends
// before it touches anything.
Ending Main(Ports ports, FrontPage& frontPage) {
    switch (ports.system.ClaimKit()) {
        case KitClaim::Claimed:
            break;
        case KitClaim::HeldByAnother:
            frontPage.state_.exitCode = kExitBusy;
            ports.boxes.Show({"The installer is already running for this program folder.",
                              "Already running", Buttons::Ok, Icon::Warning});
            return Ending::End;
        case KitClaim::Failed:
            ports.boxes.Show(FatalBox(
                "Unable to make sure that the installer runs only once for this program folder. "
                "Cannot continue"));
            return Ending::End;
    }
    const std::string programFolder = ports.system.ProgramFolder();
    std::string log;
    if (!ports.fs.TryRead(programFolder + "\\" + std::string(install_log::kFileName), log) &&
        IsSealedLog(log)) {
        // What a silent run was asked for is there already.
        frontPage.state_.exitCode = kExitSuccess;
        ports.boxes.Show(kAlreadyInstalledBox);
        return Ending::End;
    }
    ports.fs.TryRemoveFile(programFolder + "\\CheckPeg");
    if (frontPage.Initialize() == Ending::End) return Ending::End;
    frontPage.Load();
    frontPage.visible = true;
    return Ending::Stay;
}

// The shell folders come first: the folder name that the script proposes is
// looked for in the programs folder.
Ending FrontPage::Initialize() {
    return ReadShellFolders() && ReadLinksScript() ? Ending::Stay : Ending::End;
}

// A value that is missing, not text or too long is asked of the shell instead.
// All users' folders are asked of the shell only.
bool FrontPage::ReadShellFolders() {
    ShellFolderValues values = state_.allUsers ? ShellFolderValues{true, std::nullopt, std::nullopt}
                                               : ports_.system.ReadShellFolders();
    if (!values.keyOpened) {
        ports_.boxes.Show(FatalBox("Unable to open registry key. Cannot continue"));
        return false;
    }
    const bool common = state_.allUsers;
    auto desktop = values.desktop ? values.desktop
                                  : ports_.system.ShellFolder(common ? KnownFolder::CommonDesktop
                                                                     : KnownFolder::Desktop);
    if (!desktop) {
        ports_.boxes.Show(FatalBox("Unable to find the desktop folder. Cannot continue"));
        return false;
    }
    auto programs = values.programs ? values.programs
                                    : ports_.system.ShellFolder(common ? KnownFolder::CommonPrograms
                                                                       : KnownFolder::Programs);
    if (!programs) {
        ports_.boxes.Show(
            FatalBox("Unable to find the Start Menu programs folder. Cannot continue"));
        return false;
    }
    state_.desktopPath = *desktop;
    state_.programsPath = *programs;
    return true;
}

bool FrontPage::ReadLinksScript() {
    const std::string path = ports_.system.ProgramFolder() + "\\" + std::string(kLinksScriptName);
    std::string text;
    auto script = ports_.fs.TryRead(path, text)
                      ? std::nullopt
                      : ParseLinksScript(DecodeKitText(text, ports_.ansi));
    if (!script) {
        ports_.boxes.Show(
            {"Shortcut script is corrupted. Start Menu links must be created manually.",
             "Corrupted file error", Buttons::Ok, Icon::Error});
        return false;
    }
    state_.links = std::move(script->links);
    state_.desktopTarget = std::move(script->desktopTarget);
    state_.desktopLinkName = std::move(script->desktopLinkName);
    for (const auto& name : script->folderNames) folderPage_.SetSubFolderText(name);
    // Without a desktop line there is no desktop shortcut to offer.
    if (!script->desktopLine) {
        folderPage_.EnsureLoaded();
        folderPage_.chkDesktopLink = false;
        folderPage_.chkDesktopLinkEnabled = false;
    }
    return true;
}

void FrontPage::Load() {
    for (auto& link : state_.links) link.created = false;
    folderPage_.EnsureLoaded();
    state_.defaultFolderName = folderPage_.txtSubFolder.text;
    topmost = true;
    lblWelcome = kWelcomeText;
}

// The folder page ends the program on every way out: the welcome page never
// comes back.
void FrontPage::CreateLinkClick() {
    visible = false;
    folderPage_.visible = true;
}

}  // namespace pondrel
