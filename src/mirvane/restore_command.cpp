#include "restore_command.h"

#include "backup_command.h"
#include "common/scope_exit.h"
#include "restore_turn.h"

namespace {

void SetBusyLook(KeldorControls& c, bool busy) {
    c.SetBackupGroup(!busy);
    c.SetDeleteGroup(!busy);
    c.cmdExit.enabled = !busy;
}

// Restores a backup whose content is checked, and tells the user when the registry
// does not hold what the backup holds afterwards, offering the backup made just
// before (when there is one) back. `afterReset`: the keys are reset already. True
// when the registry ends as asked.
bool RestoreChecked(KeldorContext& k, const std::string& name, const std::string& before,
                    bool afterReset) {
    k.ui.Refresh();
    BackupRestore::Restored restored = k.restore.Restore(name, before, afterReset);
    if (restored.failure.empty()) return true;
    if (!restored.changed || before.empty()) {
        k.Report(restored.failure);
        return false;
    }
    k.ui.Refresh();
    int answer = k.ui.ShowBox({restored.failure +
                                   "\r\n\r\nPut back the settings of just before the restore, "
                                   "from the backup \"" +
                                   k.store.Label(before) + "\"?",
                               "Mirvane", Buttons::YesNo, Icon::Warning});
    if (answer != kAnswerYes) return false;
    k.ui.Refresh();
    BackupRestore::Restored back = k.restore.Restore(before, {}, true);
    if (back.failure.empty()) return true;
    k.Report("The settings of just before were not put back either. " + back.failure);
    return false;
}

// The first question of the install button. False when the user cancels.
bool AskToCloseInternetExplorer(KeldorContext& k) {
    k.ui.Refresh();
    return k.ui.ShowBox({"You must close Internet Explorer first to ensure the memory is clean. "
                         "Continue?",
                         kCloseIeTitle, Buttons::OkCancel}) != kAnswerCancel;
}

// The second: Yes, No or Cancel.
int AskForFreshBackup(KeldorContext& k) {
    k.ui.Refresh();
    return k.ui.ShowBox({"Make a backup of the current IE settings before over-writing them?",
                         kFreshBackupTitle, Buttons::YesNoCancel, Icon::Question});
}

// The window as the user left it, marks and all, when the restore does not go on.
bool Idle(KeldorContext& k) {
    auto& c = k.view.controls();
    SetBusyLook(c, false);
    k.view.UpdateSelectionState();
    c.pointer = Pointer::Normal;
    return false;
}

// The backup to restore: the last checked entry; an empty folder when none is.
struct Chosen {
    std::string folder;
    std::string label;
};

Chosen CheckedBackup(const CheckList& list) {
    Chosen chosen;
    for (int i = 0; i < static_cast<int>(list.items.size()); ++i) {
        if (list.checked[i]) chosen = {list.folders[i], list.items[i]};
    }
    return chosen;
}

// A backup of the settings the restore replaces, held from now on, with the entry
// current before still current. Empty when none was made or it is not sound; the
// user has been told.
std::string MakeFreshBackup(KeldorContext& k) {
    const auto& list = k.view.controls().lstPreviousFolders;
    const std::string current = list.current >= 0 ? list.folders[list.current] : "";
    BackupStore::Made made = CreateBackup(k, NoteKind::AutoBackedUp);
    if (!made.failure.empty()) return {};
    k.view.SetCurrent(current.empty() ? -1 : list.IndexOf(current));
    if (BackupFault fault = k.restore.Hold(made.name)) {
        k.Report("The backup of the current settings, \"" + k.store.Label(made.name) +
                 "\", is not sound: its file \"" + k.store.PathOf(made.name) + "\\" + fault.file +
                 "\" " + fault.problem + ". The settings were not changed.");
        return {};
    }
    return made.name;
}

// Nothing is deleted that cannot be put back: the user is told when the chosen
// backup lacks a file.
bool CheckComplete(KeldorContext& k, const Chosen& chosen) {
    if (!chosen.folder.empty() && k.store.IsComplete(chosen.folder)) return true;
    k.Report("The backup \"" + chosen.label + "\" is not complete (its folder \"" + chosen.folder +
             "\" lacks a file), so it cannot be restored. The settings were not changed.");
    return false;
}

// The restored backup's mark goes and the computer shows DONE.
void ShowRestored(KeldorContext& k, const std::string& folder) {
    auto& c = k.view.controls();
    k.view.SetCheck(c.lstPreviousFolders.IndexOf(folder), false);
    c.SetInstallGroup(false);
    c.SetDeleteGroup(false);
    c.tmrDone.interval = 1;
    c.SetBackupGroup(true);
    c.cmdExit.enabled = true;
    c.pointer = Pointer::Normal;
}

}  // namespace

void OfferCutOffRestore(KeldorContext& k) {
    auto note = k.restore.FindRestoreNote();
    if (!note) return;
    // Another copy in this folder restoring now: its note is no cut-off one.
    RestoreTurn turn(k.restoreLock);
    if (!turn.taken) return;
    const std::string path = k.restore.RestoreNotePath();
    if (note->restoring.empty()) {
        k.Report("A restore was cut off before its result was checked, and its note \"" + path +
                 "\" cannot be read. The Internet Explorer settings may be only partly "
                 "restored.");
        k.restore.RemoveRestoreNote();
        return;
    }
    const std::string restoring = k.store.Label(note->restoring);
    const bool canFinish = k.store.IsComplete(note->restoring);
    const bool canGoBack = !note->before.empty() && k.store.IsComplete(note->before);
    // A restore whose end was told is named by what was told; only one that left
    // no word (its note written by an older copy too) was cut off.
    std::string text =
        note->reported.empty()
            ? "A restore of the backup \"" + restoring +
                  "\" was cut off before its result was checked. The Internet Explorer "
                  "settings may be only partly restored.\r\n\r\n"
            : "A restore of the backup \"" + restoring + "\" did not end as asked. " +
                  note->reported + "\r\n\r\n";
    const std::string later = "you will be asked again at the next start.";
    int answer = kAnswerCancel;
    k.ui.Refresh();
    if (canFinish && canGoBack) {
        answer = k.ui.ShowBox(
            {text + "Yes: finish restoring \"" + restoring + "\".\r\nNo: put back the settings " +
                 "of just before, from the backup \"" + k.store.Label(note->before) +
                 "\".\r\nCancel: leave the settings as they are; " + later,
             "Mirvane", Buttons::YesNoCancel, Icon::Warning});
    } else if (canFinish || canGoBack) {
        std::string question = canFinish
                                   ? "Finish restoring \"" + restoring + "\" now?"
                                   : "Put back the settings of just before, from the backup \"" +
                                         k.store.Label(note->before) + "\"?";
        answer = k.ui.ShowBox({text + question + " If you answer No, " + later, "Mirvane",
                               Buttons::YesNo, Icon::Warning});
        if (answer == kAnswerYes && !canFinish)
            answer = kAnswerNo;
        else if (answer == kAnswerNo)
            answer = kAnswerCancel;
    } else {
        k.Report(text + "Its backup is no longer complete, so the restore cannot be finished.");
        k.restore.RemoveRestoreNote();
        return;
    }
    if (answer == kAnswerCancel) return;
    const std::string name = answer == kAnswerYes ? note->restoring : note->before;
    ScopeExit release([&] { k.restore.ReleaseHeld(); });
    auto& c = k.view.controls();
    c.pointer = Pointer::Hourglass;
    // Only a backup that is still there, and sound, is offered back should the
    // finish differ; it is held from now on.
    std::string before = answer == kAnswerYes && canGoBack ? note->before : std::string();
    if (!before.empty() && k.restore.Hold(before)) before.clear();
    if (RestoreChecked(k, name, before, true)) {
        c.tmrDone.interval = 1;
    }
    c.pointer = Pointer::Normal;
}

bool InstallEarlierBackupClick(KeldorContext& k) {
    auto& c = k.view.controls();
    c.focus = Focus::Dummy;
    if (!AskToCloseInternetExplorer(k)) return false;
    // Two restores at once would mix their settings, and each would take the
    // other's note for a cut-off restore.
    RestoreTurn turn(k.restoreLock);
    if (!turn.taken) {
        k.Report(kAnotherCopyRestores);
        return false;
    }
    // The backups a restore uses are held until it ends.
    ScopeExit release([&] { k.restore.ReleaseHeld(); });
    SetBusyLook(c, true);
    const int answer = AskForFreshBackup(k);
    if (answer == kAnswerCancel) return Idle(k);
    c.pointer = Pointer::Hourglass;
    // Taken before the fresh backup changes the list. The marks are still those
    // the user set: nothing edits the list while a command waits in a box.
    const Chosen chosen = CheckedBackup(c.lstPreviousFolders);
    std::string fresh;
    if (answer == kAnswerYes) {
        fresh = MakeFreshBackup(k);
        // No fresh backup: the settings are not overwritten without one.
        if (fresh.empty()) return Idle(k);
    }
    // Only files the registry editor made of their keys, and our own reset file,
    // are let at the registry: the restore holds and checks them first.
    if (!CheckComplete(k, chosen) || !RestoreChecked(k, chosen.folder, fresh, false))
        return Idle(k);
    ShowRestored(k, chosen.folder);
    return true;
}
