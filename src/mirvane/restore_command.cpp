// Restoring a backup: its files checked, the reset file, then the five exports.
#include "backup_check.h"
#include "backup_store.h"
#include "backup_texts.h"
#include "common/current_directory_change.h"
#include "frm_keldor_core.h"

void KeldorCore::SetRestoreBusyLook(bool busy) {
    controls_.SetBackupGroup(!busy);
    controls_.SetDeleteGroup(!busy);
    controls_.cmdExit.enabled = !busy;
}

bool KeldorCore::RunImports(const std::string& folderName) {
    ports_.ui.Refresh();
    // The commands name the backup's files relative to the program folder.
    CurrentDirectoryChange inProgramFolder(ports_.fs, ports_.programFolder);
    if (!inProgramFolder.Changed()) {
        Report("The program folder \"" + ports_.programFolder +
               "\" could not be opened. The settings were not changed.");
        return false;
    }
    for (const char* file : kImports) {
        if (!RunRegistryEditor(ImportCommand(folderName, file))) {
            // By name: two copies of one literal need not share an address.
            Report(std::string(file) == kImports[0]
                       ? std::string("The registry editor could not be started. The settings were "
                                     "not changed.")
                       : std::string("The registry editor could not be started to import \"") +
                             file + "\". The settings were only partly restored.");
            return false;
        }
    }
    return true;
}

void KeldorCore::InstallEarlierBackupClick() {
    controls_.focus = Focus::Dummy;
    ports_.ui.Refresh();
    if (ports_.ui.ShowBox({"You must close Internet Explorer first to ensure the memory is clean. "
                           "Continue?",
                           "Close Internet Explorer", Buttons::OkCancel}) == kAnswerCancel) {
        return;
    }
    SetRestoreBusyLook(true);
    ports_.ui.Refresh();
    int answer =
        ports_.ui.ShowBox({"Make a backup of the current IE settings before over-writing them?",
                           "Make a backup first?", Buttons::YesNoCancel, Icon::Question});
    if (answer == kAnswerCancel) {
        SetRestoreBusyLook(false);
        UpdateSelectionState();
        return;
    }
    controls_.pointer = Pointer::Hourglass;

    int checkedIndex = -1;
    std::string folderName;
    std::string label;
    const auto& list = controls_.lstPreviousFolders;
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
        controls_.pointer = Pointer::Normal;
    };
    if (answer == kAnswerYes) {
        autoBackup_ = true;
        savedListIndex_ = static_cast<std::int16_t>(controls_.lstPreviousFolders.current);
        if (!CreateBackup()) {
            // No fresh backup: the settings are not overwritten without one.
            abandon();
            return;
        }
        SetCurrent(savedListIndex_);
        if (auto fault = CheckBackupFiles(ports_.fs, ports_.programFolder, madeFolderName_)) {
            Report("The backup of the current settings, \"" +
                   BackupLabel(madeFolderName_, ports_.months) + "\", is not sound: its file \"" +
                   ports_.programFolder + "\\" + madeFolderName_ + "\\" + fault.file + "\" " +
                   fault.problem + ". The settings were not changed.");
            abandon();
            return;
        }
    }

    // Nothing is deleted that cannot be put back.
    if (folderName.empty() || !HasAllBackupFiles(ports_.fs, ports_.programFolder, folderName)) {
        Report("The backup \"" + label + "\" is not complete (its folder \"" + folderName +
               "\" lacks a file), so it cannot be restored. The settings were not changed.");
        abandon();
        return;
    }
    // Only files the registry editor made of their keys, and our own reset file,
    // are let at the registry.
    if (auto fault = CheckBackupFiles(ports_.fs, ports_.programFolder, folderName)) {
        Report("The backup \"" + label + "\" cannot be restored: its file \"" +
               ports_.programFolder + "\\" + folderName + "\\" + fault.file + "\" " +
               fault.problem + ". The settings were not changed.");
        abandon();
        return;
    }
    if (!RunImports(folderName)) {
        abandon();
        return;
    }

    SetCheck(checkedIndex, false);
    controls_.SetInstallGroup(false);
    controls_.SetDeleteGroup(false);
    controls_.tmrDone.interval = 1;
    controls_.SetBackupGroup(true);
    controls_.cmdExit.enabled = true;
    controls_.pointer = Pointer::Normal;
}
