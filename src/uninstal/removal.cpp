// RemoveInstallation: best effort throughout. Every step that fails is skipped
// and the next one runs; the program always reaches its end.
#include <cctype>

#include "common/file_tests.h"
#include "common/self_removal.h"
#include "uninstall_page.h"

namespace uninstal {

namespace {

bool IsUninstaller(const std::string& name) {
    std::string lower;
    for (char c : name) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower == "uninstal.exe";
}

}  // namespace

// Attributes first, so that read-only, hidden and system files go too. The path
// names one file, and only that one goes: the names were checked to hold no
// wildcard, and none is looked up as a pattern.
void FrontPage::ClearAndDelete(const std::string& path) {
    fs_.TrySetAttributes(path, 0);
    fs_.TryRemoveFile(path);
}

// A shortcut the installer made: a shell link to a file in the program folder.
// A log edited by hand may name the user's files or another program's shortcuts.
bool FrontPage::IsOwnShortcut(const std::string& path) {
    auto target = system_.ShellLinkTarget(path);
    if (!target) return false;
    const std::string folder = Normalised(programFolder_);
    const std::string full = Normalised(*target);
    return !folder.empty() && full.size() > folder.size() + 1 && full.starts_with(folder + "\\");
}

// A file there now that is not one of the installer's shortcuts.
bool FrontPage::IsForeignShortcut(const std::string& path) {
    return TryFileExists(fs_, path) != false && !IsOwnShortcut(path);
}

// Looked at only once the user has confirmed, just before the delete: reading a
// shortcut brings COM in, which would slow the page's start.
void FrontPage::RemoveShortcut(const std::string& path) {
    if (IsForeignShortcut(path)) {
        linksLeft_.push_back(path);
        return;
    }
    ClearAndDelete(path);
}

void FrontPage::RemoveInstallation() {
    system_.SetTopmost(false);

    for (std::size_t i = 0; i < log_.deleteFiles.size(); ++i) {
        if (fileSafe_[i]) ClearAndDelete(programFolder_ + "\\" + log_.deleteFiles[i]);
    }
    const std::string startMenuFolder = log_.startMenuPath + "\\" + log_.startMenuFolder;
    for (std::size_t i = 0; i < log_.startMenuLinks.size(); ++i) {
        if (linkSafe_[i]) RemoveShortcut(startMenuFolder + "\\" + log_.startMenuLinks[i]);
    }
    if (desktopLinkSafe_) RemoveShortcut(log_.desktopPath + "\\" + log_.desktopLink);

    // A shortcut the user added by hand keeps the folder in place.
    bool folderLeft = false;
    if (folderSafe_) {
        fs_.TryRemoveFolder(startMenuFolder);
        folderLeft = FolderExists(fs_, startMenuFolder);
        if (folderLeft) {
            boxes_.Show({"Unable to remove Start Menu folder. Shortcuts must be removed manually.",
                         "Some Start Menu shortcuts still remain", Buttons::Ok, Icon::Warning,
                         false, true});
        }
    }

    // The batch is prepared before the last box, so that the box can tell when the
    // folder has to be removed by hand.
    const SelfRemovalPlan removal =
        PlanSelfRemoval(fs_, system_, programFolder_, EraseMe::Uninstaller, kGiveUpAfterTwoMinutes);
    const std::string byHand =
        removal.outcome == SelfRemovalPlan::Outcome::NeedsRights
            ? "\r\n\r\nThe program folder must be removed by hand, with administrator "
              "rights:\r\n" +
                  programFolder_
            : std::string();
    const std::string left = FilesSkipped() + LinksLeft();
    const bool filesRemain = FilesRemain();
    if (!folderLeft && !filesRemain && left.empty() && byHand.empty()) exitCode = kExitSuccess;
    if (filesRemain) {
        boxes_.Show({"Unable to remove all files. Program folder not deleted." + left + byHand,
                     "Some files still remain", Buttons::Ok, Icon::Warning, false, true});
    } else {
        boxes_.Show({log_.displayName + " program files successfully uninstalled." + left + byHand,
                     "Successfully removed", Buttons::Ok, Icon::None, false, true});
    }
    // Started after the box, or the batch would give up while the box is up. A
    // batch that cannot be written (a full or missing Temp) or started leaves the
    // uninstaller in place: the user hears so last.
    if (removal.outcome == SelfRemovalPlan::Outcome::NeedsRights ||
        StartSelfRemoval(fs_, system_, removal)) {
        return;
    }
    exitCode = kExitFatal;
    boxes_.Show(
        {"The uninstaller could not remove itself. Please delete the program folder "
         "by hand:\r\n" +
             programFolder_,
         "Remove by hand", Buttons::Ok, Icon::Warning, false, true});
}

// The log's file names that were skipped, as one sentence for the last box;
// empty when none.
std::string FrontPage::FilesSkipped() const {
    std::string sentence;
    for (std::size_t i = 0; i < log_.deleteFiles.size(); ++i) {
        if (fileSafe_[i] || log_.deleteFiles[i].empty()) continue;
        sentence += (sentence.empty() ? "" : ", ") + log_.deleteFiles[i];
    }
    if (sentence.empty()) return {};
    return "\r\n\r\nThese names in the install log were skipped, as each must name one file "
           "of the program folder: " +
           sentence + ".";
}

// The shortcuts still there that the log placed outside the folders the
// uninstaller may change, as one sentence for the last box; empty when none.
std::string FrontPage::LinksLeft() {
    std::string sentence;
    for (const auto& link : linksLeft_) {
        if (TryFileExists(fs_, link) == false) continue;
        sentence += (sentence.empty() ? "" : ", ") + link;
    }
    if (sentence.empty()) return {};
    return "\r\n\r\nThese shortcuts were left in place and can be deleted by hand: " + sentence +
           ".";
}

// Ordinary files only: hidden and system files and folders do not count, nor the
// uninstaller itself. A scan that fails counts as files remaining.
bool FrontPage::FilesRemain() {
    std::vector<DirEntry> entries;
    if (fs_.TryList(programFolder_ + "\\*.*", entries)) return true;
    constexpr std::uint32_t kNotOrdinary = attr::kDirectory | attr::kHidden | attr::kSystem;
    for (const auto& entry : entries) {
        if (!(entry.attributes & kNotOrdinary) && !IsUninstaller(entry.name)) return true;
    }
    return false;
}

}  // namespace uninstal
