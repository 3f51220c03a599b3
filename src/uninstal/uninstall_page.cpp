#include "uninstall_page.h"

#include "removal_safety.h"

namespace uninstal {

namespace {

const MessageBoxSpec kFatalBox{
    "A fatal error occurred in the uninstalling script. Operation aborted.",
    "Fatal error occurred",
    Buttons::Ok,
    Icon::Error,
    false,
    true};

std::string Shown(const std::string& value, bool safe) {
    return safe ? value : kSkippedMarker + value;
}

}  // namespace

bool FrontPage::Open() {
    if (!Load()) {
        boxes_.Show(kFatalBox);
        return false;
    }
    system_.SetTopmost(true);
    return true;
}

bool FrontPage::Load() {
    programFolder_ = system_.ProgramFolder();
    auto bytes = fs_.ReadFile(programFolder_ + "\\Instal.log");
    if (!bytes) return false;
    log_ = ReadInstallLog(*bytes);
    if (!bytes->empty()) {
        lblHeading.caption =
            "You are about to uninstal " + log_.displayName +
            ". This routine will delete only the files added with the drag and drop "
            "installation. Any extra files in the folder will not be removed. Shortcuts "
            "which were manually created will remain. Directories will not be removed "
            "unless they are empty.";
    }
    lblSubHeading.caption = system_.UpperCase(log_.displayName) + " UNINSTAL";
    Fill();
    return log_.Accepted();
}

// Absolute, in one letter case, without trailing backslashes.
std::string FrontPage::Normalised(const std::string& path) {
    std::string full = system_.FullPath(path);
    while (!full.empty() && full.back() == '\\') full.pop_back();
    return system_.UpperCase(full);
}

// The log names the folders the shortcuts were made in; only the shell's own
// Start Menu programs and desktop folders, as they are now, may lose them.
bool FrontPage::IsShellFolder(const std::string& path, ShellPlace user, ShellPlace common) {
    if (path.empty()) return false;
    const std::string logged = Normalised(path);
    if (logged.empty()) return false;
    for (ShellPlace place : {user, common}) {
        const std::string shell = system_.ShellFolder(place);
        if (!shell.empty() && Normalised(shell) == logged) return true;
    }
    return false;
}

// The lists and labels show every value of the log; those that reach outside
// their place carry the skipped marker and are left alone by the removal.
void FrontPage::Fill() {
    for (const auto& file : log_.deleteFiles) {
        fileSafe_.push_back(IsSafeDeleteFile(file));
        lstFiles.items.push_back(Shown(file, fileSafe_.back()));
    }
    folderSafe_ =
        IsSafeFolderName(log_.startMenuFolder) &&
        IsShellFolder(log_.startMenuPath, ShellPlace::Programs, ShellPlace::CommonPrograms);
    // Without a folder of their own the shortcuts would be looked for elsewhere.
    for (const auto& link : log_.startMenuLinks) {
        linkSafe_.push_back(folderSafe_ && IsSafeLinkName(link));
        lstLinks.items.push_back(Shown(link, linkSafe_.back()));
    }
    if (!log_.startMenuFolder.empty()) {
        lblStartMenuFolder.caption = Shown(log_.startMenuFolder, folderSafe_);
    }
    desktopLinkSafe_ =
        IsSafeLinkName(log_.desktopLink) &&
        IsShellFolder(log_.desktopPath, ShellPlace::Desktop, ShellPlace::CommonDesktop);
    if (!log_.desktopLink.empty()) {
        lblDeskTopLink.caption = Shown(log_.desktopLink, desktopLinkSafe_);
    }
}

void FrontPage::OnResize() {
    focus = Control::cmdUninstal;
}

void FrontPage::OnButtonFocus(Control button) {
    focus = button;
}

void FrontPage::OnListEvent(Control list) {
    (list == Control::lstFiles ? lstFiles : lstLinks).current = -1;
    focus = Control::cmdUninstal;
}

Control FrontPage::DefaultButton() const {
    return focus == Control::cmdCancel ? Control::cmdCancel : Control::cmdUninstal;
}

Ending FrontPage::OnUninstalClick() {
    int answer = boxes_.Show({"Do you really want to uninstal " + log_.displayName + " ?",
                              "Confirm uninstal", Buttons::YesNo, Icon::Question, true, true});
    if (answer != kAnswerYes) return Ending::Stay;
    RemoveInstallation();
    return Ending::End;
}

}  // namespace uninstal
