// Restoring a backup: its files checked, the reset file, then the five exports.
#include "backup_check.h"
#include "backup_store.h"
#include "backup_texts.h"
#include "frm_keldor_core.h"

void KeldorCore::SetRestoreBusyLook(bool busy) {
    Look look = busy ? Look::Disabled : Look::Enabled;
    c_.cmdCreateNewBackup.enabled = !busy;
    c_.imgArrowDoBackup.look = look;
    c_.imgArrowTwistRight.look = look;
    c_.imgArrowDoDumpRight.look = look;
    c_.imgArrowTrash.look = look;
    c_.imgTrashCan.look = look;
    c_.cmdDeletePrevious.enabled = !busy;
    c_.cmdExit.enabled = !busy;
}

bool KeldorCore::RunImports(const std::string& folderName) {
    p_.ui.Refresh();
    // The commands name the backup's files relative to the program folder.
    std::string oldDirectory = p_.fs.CurrentDirectory();
    if (!p_.fs.ChangeDirectory(p_.programFolder)) {
        Report("The program folder \"" + p_.programFolder +
               "\" could not be opened. The settings were not changed.");
        return false;
    }
    bool ran = true;
    for (const char* file : kImports) {
        if (!RunRegistryEditor(ImportCommand(folderName, file))) {
            // By name: two copies of one literal need not share an address.
            Report(std::string(file) == kImports[0]
                       ? std::string("The registry editor could not be started. The settings were "
                                     "not changed.")
                       : std::string("The registry editor could not be started to import \"") +
                             file + "\". The settings were only partly restored.");
            ran = false;
            break;
        }
    }
    p_.fs.ChangeDirectory(oldDirectory);
    return ran;
}

void KeldorCore::InstallEarlierBackupClick() {
    c_.focus = Focus::Dummy;
    p_.ui.Refresh();
    if (p_.ui.ShowBox({"You must close Internet Explorer first to ensure the memory is clean. "
                       "Continue?",
                       "Close Internet Explorer", Buttons::OkCancel}) == kAnswerCancel) {
        return;
    }
    SetRestoreBusyLook(true);
    p_.ui.Refresh();
    int answer =
        p_.ui.ShowBox({"Make a backup of the current IE settings before over-writing them?",
                       "Make a backup first?", Buttons::YesNoCancel, Icon::Question});
    if (answer == kAnswerCancel) {
        SetRestoreBusyLook(false);
        UpdateSelectionState();
        return;
    }
    c_.pointer = Pointer::Hourglass;

    int checkedIndex = -1;
    std::string folderName;
    std::string label;
    const auto& list = c_.lstPreviousFolders;
    for (int i = 0; i < static_cast<int>(list.items.size()); ++i) {
        if (list.checked[i]) {
            checkedIndex = i;
            label = list.items[i];
            folderName = list.folders[i];
        }
    }

    auto abandon = [this] {
        SetRestoreBusyLook(false);
        UpdateSelectionState();
        c_.pointer = Pointer::Normal;
    };
    if (answer == kAnswerYes) {
        autoBackup_ = true;
        savedListIndex_ = static_cast<std::int16_t>(c_.lstPreviousFolders.current);
        if (!CreateBackup()) {
            // No fresh backup: the settings are not overwritten without one.
            abandon();
            return;
        }
        SetCurrent(savedListIndex_);
        if (auto fault = CheckBackupFiles(p_.fs, p_.programFolder, madeFolderName_)) {
            Report("The backup of the current settings, \"" +
                   BackupLabel(madeFolderName_, p_.months) + "\", is not sound: its file \"" +
                   p_.programFolder + "\\" + madeFolderName_ + "\\" + fault.file + "\" " +
                   fault.problem + ". The settings were not changed.");
            abandon();
            return;
        }
    }

    // Nothing is deleted that cannot be put back.
    if (folderName.empty() || !HasAllBackupFiles(p_.fs, p_.programFolder, folderName)) {
        Report("The backup \"" + label + "\" is not complete (its folder \"" + folderName +
               "\" lacks a file), so it cannot be restored. The settings were not changed.");
        abandon();
        return;
    }
    // Only files the registry editor made of their keys, and our own reset file,
    // are let at the registry.
    if (auto fault = CheckBackupFiles(p_.fs, p_.programFolder, folderName)) {
        Report("The backup \"" + label + "\" cannot be restored: its file \"" + p_.programFolder +
               "\\" + folderName + "\\" + fault.file + "\" " + fault.problem +
               ". The settings were not changed.");
        abandon();
        return;
    }
    if (!RunImports(folderName)) {
        abandon();
        return;
    }

    SetCheck(checkedIndex, false);
    c_.cmdInstallEarlierBackup.enabled = false;
    c_.cmdDeletePrevious.enabled = false;
    c_.imgArrowInsert.look = Look::Disabled;
    c_.imgArrowTwistUp.look = Look::Disabled;
    c_.imgArrowDoDumpRight.look = Look::Disabled;
    c_.imgArrowTrash.look = Look::Disabled;
    c_.imgTrashCan.look = Look::Disabled;
    c_.tmrDone.interval = 1;
    c_.cmdCreateNewBackup.enabled = true;
    c_.imgArrowDoBackup.look = Look::Enabled;
    c_.imgArrowTwistRight.look = Look::Enabled;
    c_.cmdExit.enabled = true;
    c_.pointer = Pointer::Normal;
}
