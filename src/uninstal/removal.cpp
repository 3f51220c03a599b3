// RemoveInstallation: best effort throughout. Every step that fails is skipped
// and the next one runs; the program always reaches its end.
#include <cctype>

#include "common/file_tests.h"
#include "eraseme_batch.h"
#include "uninstall_page.h"

namespace uninstal {

namespace {

bool IsUninstaller(const std::string& name) {
    std::string lower;
    for (char c : name) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower == "uninstal.exe";
}

}  // namespace

// Attributes first, so that read-only, hidden and system files go too; on a
// pattern the clearing fails and the delete still runs.
void FrontPage::ClearAndDelete(const std::string& path) {
    fs_.SetAttributes(path, 0);
    fs_.DeleteFiles(path);
}

void FrontPage::RemoveInstallation() {
    system_.SetTopmost(false);

    for (std::size_t i = 0; i < log_.deleteFiles.size(); ++i) {
        if (fileSafe_[i]) ClearAndDelete(programFolder_ + "\\" + log_.deleteFiles[i]);
    }
    const std::string startMenuFolder = log_.startMenuPath + "\\" + log_.startMenuFolder;
    for (std::size_t i = 0; i < log_.startMenuLinks.size(); ++i) {
        if (linkSafe_[i]) ClearAndDelete(startMenuFolder + "\\" + log_.startMenuLinks[i]);
    }
    if (desktopLinkSafe_) ClearAndDelete(log_.desktopPath + "\\" + log_.desktopLink);

    // A shortcut the user added by hand keeps the folder in place.
    if (folderSafe_) {
        fs_.RemoveFolder(startMenuFolder);
        if (FolderExists(fs_, startMenuFolder)) {
            boxes_.Show({"Unable to remove Start Menu folder. Shortcuts must be removed manually.",
                         "Some Start Menu shortcuts still remain", Buttons::Ok, Icon::Warning,
                         false, true});
        }
    }

    // The batch is prepared before the last box, so that the box can tell when the
    // folder has to be removed by hand.
    SelfRemoval removal = PrepareSelfRemoval();
    const std::string byHand =
        removal.batchable && !removal.removable
            ? "\r\n\r\nThe program folder must be removed by hand, with administrator "
              "rights:\r\n" +
                  programFolder_
            : std::string();
    if (FilesRemain()) {
        boxes_.Show({"Unable to remove all files. Program folder not deleted." + byHand,
                     "Some files still remain", Buttons::Ok, Icon::Warning, false, true});
    } else {
        boxes_.Show({log_.displayName + " program files successfully uninstalled." + byHand,
                     "Successfully removed", Buttons::Ok, Icon::None, false, true});
    }
    if (!removal.batchable) {
        boxes_.Show(
            {"The uninstaller could not remove itself. Please delete the program folder "
             "by hand:\r\n" +
                 programFolder_,
             "Remove by hand", Buttons::Ok, Icon::Warning, false, true});
        return;
    }
    if (removal.removable) WriteAndStartBatch(removal);
}

// Ordinary files only: hidden and system files and folders do not count, nor the
// uninstaller itself. A scan that fails counts as files remaining.
bool FrontPage::FilesRemain() {
    auto entries = fs_.Enumerate(programFolder_ + "\\*.*");
    if (!entries) return true;
    constexpr std::uint32_t kNotOrdinary = attr::kDirectory | attr::kHidden | attr::kSystem;
    for (const auto& entry : *entries) {
        if (!(entry.attributes & kNotOrdinary) && !IsUninstaller(entry.name)) return true;
    }
    return false;
}

FrontPage::SelfRemoval FrontPage::PrepareSelfRemoval() {
    SelfRemoval removal;
    removal.temp = system_.EnvironmentVariable("Temp");
    if (removal.temp.empty()) removal.temp = system_.SystemTempFolder();

    // cmd reads the batch in the OEM code page. A path that cannot be written there
    // as it is would make the batch delete something else, or run part of the name.
    auto oemFolder = system_.ToOem(programFolder_);
    auto oemTemp = system_.ToOem(removal.temp);
    if (!oemFolder || !oemTemp || BreaksBatchLine(*oemFolder) || BreaksBatchLine(*oemTemp)) {
        return removal;
    }
    removal.batchable = true;
    removal.text = EraseMeBatch(*oemFolder, *oemTemp);

    // The batch loops until it can delete the executable: attributes that make del
    // refuse or miss it, or rights the user lacks, would keep it looping for ever.
    const std::string exe = programFolder_ + "\\Uninstal.exe";
    auto attributes = fs_.Attributes(exe);
    removal.removable =
        attributes &&
        fs_.SetAttributes(exe, *attributes & ~(attr::kReadOnly | attr::kHidden | attr::kSystem)) &&
        system_.SelfRemovable();
    return removal;
}

void FrontPage::WriteAndStartBatch(const SelfRemoval& removal) {
    const std::string batch = removal.temp + "\\" + std::string(kBatchName);
    fs_.WriteFile(batch, removal.text);
    system_.StartHidden(batch);
}

}  // namespace uninstal
