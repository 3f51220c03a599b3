#include "uninstall_page.h"

#include "common/file_tests.h"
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

bool IsLink(FileSystem& fs, const std::string& path) {
    std::uint32_t attributes = 0;
    return !fs.TryAttributes(path, attributes) && (attributes & attr::kReparsePoint);
}

}  // namespace

bool FrontPage::Open() {
    if (!Load()) {
        // The log goes with the rest at the last box, but it may also have been lost
        // before any uninstall: all that is known is that it is not there.
        if (TryFileExists(fs_, programFolder_ + "\\Instal.log") == false) {
            boxes_.Show({"There is no installation log in this folder:\r\n" + programFolder_ +
                             "\r\n\r\nWithout it Uninstal cannot tell which files, Start Menu "
                             "shortcuts and desktop shortcut were installed, so it removes "
                             "nothing. Any that are still there, and the folder itself, can be "
                             "deleted by hand.",
                         "Remove by hand", Buttons::Ok, Icon::Warning, false, true});
            return false;
        }
        boxes_.Show(kFatalBox);
        return false;
    }
    system_.SetTopmost(true);
    return true;
}

bool FrontPage::Load() {
    programFolder_ = system_.ProgramFolder();
    std::string bytes;
    if (fs_.TryRead(programFolder_ + "\\Instal.log", bytes)) return false;
    log_ = ReadInstallLog(bytes, system_.Ansi());
    if (!bytes.empty()) {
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

// Whether a path the log names is one of the folders, however either is spelt;
// an empty one is none.
bool FrontPage::IsOneOf(const std::string& path, const std::vector<std::string>& folders) {
    if (path.empty()) return false;
    const std::string logged = Normalised(path);
    if (logged.empty()) return false;
    for (const std::string& folder : folders) {
        if (!folder.empty() && Normalised(folder) == logged) return true;
    }
    return false;
}

// The log names the folders the shortcuts were made in; only the shell's own
// Start Menu programs and desktop folders, as they are now, may lose them.
bool FrontPage::IsShellFolder(const std::string& path, std::initializer_list<ShellPlace> places) {
    std::vector<std::string> folders;
    for (ShellPlace place : places) folders.push_back(system_.ShellFolder(place));
    return IsOneOf(path, folders);
}

// A folder of the kit's own: a folder the shell keeps (Startup and the like) holds
// the user's shortcuts, and one that is a link leads elsewhere.
bool FrontPage::IsKitFolder() {
    const std::string folder = log_.startMenuPath + "\\" + log_.startMenuFolder;
    if (IsLink(fs_, folder)) return false;
    return !IsOneOf(folder, system_.ShellKeptFolders());
}

// Whether a relative path passes through a link or junction below its base: what
// is deleted there would lie outside the base.
bool FrontPage::ReachesThroughLink(const std::string& base, const std::string& relative) {
    std::string path = base;
    std::size_t start = 0;
    for (std::size_t i = 0; i < relative.size(); ++i) {
        if (relative[i] != '\\' && relative[i] != '/') continue;
        path += "\\" + relative.substr(start, i - start);
        start = i + 1;
        if (IsLink(fs_, path)) return true;
    }
    return false;
}

// The lists and labels show every value of the log; those that reach outside
// their place carry the skipped marker and are left alone by the removal.
void FrontPage::Fill() {
    for (const auto& file : log_.deleteFiles) {
        fileSafe_.push_back(IsSafeDeleteFile(file) && !ReachesThroughLink(programFolder_, file));
        lstFiles.items.push_back(Shown(file, fileSafe_.back()));
    }
    const bool folderNamed = IsSafeFolderName(log_.startMenuFolder);
    folderSafe_ =
        folderNamed &&
        IsShellFolder(log_.startMenuPath, {ShellPlace::Programs, ShellPlace::CommonPrograms}) &&
        IsKitFolder();
    // Without a folder of their own the shortcuts would be looked for elsewhere.
    for (const auto& link : log_.startMenuLinks) {
        linkSafe_.push_back(folderSafe_ && IsSafeLinkName(link));
        lstLinks.items.push_back(Shown(link, linkSafe_.back()));
        if (!folderSafe_ && folderNamed && !log_.startMenuPath.empty() && IsSafeLinkName(link)) {
            linksLeft_.push_back(log_.startMenuPath + "\\" + log_.startMenuFolder + "\\" + link);
        }
    }
    if (!log_.startMenuFolder.empty()) {
        lblStartMenuFolder.caption = Shown(log_.startMenuFolder, folderSafe_);
    }
    const bool desktopNamed = IsSafeLinkName(log_.desktopLink);
    desktopLinkSafe_ = desktopNamed && IsShellFolder(log_.desktopPath, {ShellPlace::Desktop,
                                                                        ShellPlace::CommonDesktop});
    if (!desktopLinkSafe_ && desktopNamed && !log_.desktopPath.empty()) {
        linksLeft_.push_back(log_.desktopPath + "\\" + log_.desktopLink);
    }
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
