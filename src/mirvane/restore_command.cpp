#include "restore_command.h"

#include "backup_command.h"

namespace {

void SetBusyLook(KeldorControls& c, bool busy) {
    c.SetBackupGroup(!busy);
    c.SetDeleteGroup(!busy);
    c.cmdExit.enabled = !busy;
}

std::string Unsound(KeldorContext& k, const std::string& name, const BackupFault& fault) {
    return "its file \"" + k.store.PathOf(name) + "\\" + fault.file + "\" " + fault.problem +
           ". The settings were not changed.";
}

}  // namespace

void InstallEarlierBackupClick(KeldorContext& k) {
    auto& c = k.view.controls();
    c.focus = Focus::Dummy;
    k.ui.Refresh();
    if (k.ui.ShowBox({"You must close Internet Explorer first to ensure the memory is clean. "
                      "Continue?",
                      "Close Internet Explorer", Buttons::OkCancel}) == kAnswerCancel) {
        return;
    }
    SetBusyLook(c, true);
    k.ui.Refresh();
    int answer = k.ui.ShowBox({"Make a backup of the current IE settings before over-writing them?",
                               "Make a backup first?", Buttons::YesNoCancel, Icon::Question});
    if (answer == kAnswerCancel) {
        SetBusyLook(c, false);
        k.view.UpdateSelectionState();
        return;
    }
    c.pointer = Pointer::Hourglass;

    // Taken before anything can change the list.
    int checkedIndex = -1;
    std::string folderName;
    std::string label;
    const auto& list = c.lstPreviousFolders;
    for (int i = 0; i < static_cast<int>(list.items.size()); ++i) {
        if (list.checked[i]) {
            checkedIndex = i;
            label = list.items[i];
            folderName = list.folders[i];
        }
    }

    auto abandon = [&] {
        SetBusyLook(c, false);
        k.view.UpdateSelectionState();
        c.pointer = Pointer::Normal;
    };
    auto refuse = [&](const std::string& text) {
        k.Report(text);
        abandon();
    };
    if (answer == kAnswerYes) {
        k.view.autoBackup = true;
        k.view.savedListIndex = static_cast<std::int16_t>(list.current);
        BackupStore::Made made = CreateBackup(k);
        // No fresh backup: the settings are not overwritten without one.
        if (!made.failure.empty()) return abandon();
        k.view.SetCurrent(k.view.savedListIndex);
        if (auto fault = k.store.CheckContent(made.name)) {
            return refuse("The backup of the current settings, \"" + k.store.Label(made.name) +
                          "\", is not sound: " + Unsound(k, made.name, fault));
        }
    }

    // Nothing is deleted that cannot be put back.
    if (folderName.empty() || !k.store.IsComplete(folderName)) {
        return refuse("The backup \"" + label + "\" is not complete (its folder \"" + folderName +
                      "\" lacks a file), so it cannot be restored. The settings were not "
                      "changed.");
    }
    // Only files the registry editor made of their keys, and our own reset file,
    // are let at the registry.
    if (auto fault = k.store.CheckContent(folderName)) {
        return refuse("The backup \"" + label +
                      "\" cannot be restored: " + Unsound(k, folderName, fault));
    }
    k.ui.Refresh();
    std::string failure = k.store.Restore(folderName);
    if (!failure.empty()) return refuse(failure);

    k.view.SetCheck(checkedIndex, false);
    c.SetInstallGroup(false);
    c.SetDeleteGroup(false);
    c.tmrDone.interval = 1;
    c.SetBackupGroup(true);
    c.cmdExit.enabled = true;
    c.pointer = Pointer::Normal;
}
