#include "delete_command.h"

#include <vector>

#include "backup_command.h"
#include "restore_turn.h"

namespace {

// A backup that another copy is restoring: its files are held, and that copy
// holds the restore lock.
bool InUseByRestore(KeldorContext& k, const std::string& name) {
    RestoreTurn turn(k.restoreLock);
    return !turn.taken && k.restore.HeldElsewhere(name);
}

}  // namespace

void DeletePreviousClick(KeldorContext& k) {
    auto& c = k.view.controls();
    auto& list = c.lstPreviousFolders;
    c.focus = Focus::Dummy;
    c.SetInstallGroup(false);
    c.SetBackupGroup(false);
    c.cmdExit.visible = false;

    // The checked backups from the bottom up, taken once: nothing edits the list or
    // its marks while a command waits in a box (the core ignores every other event
    // until the command ends), so only this command's own removals move entries.
    std::vector<std::string> checked;
    for (int i = static_cast<int>(list.items.size()) - 1; i >= 0; --i) {
        if (list.checked[i]) checked.push_back(list.folders[i]);
    }
    // Backups whose removal was tried: whatever is left of them is looked at again.
    std::vector<std::string> tried;
    for (const std::string& folder : checked) {
        k.view.SetCurrent(list.IndexOf(folder));  // shows its note for the question
        c.imgTrashCan.visible = false;
        c.SetInstallGroup(false);
        c.SetBackupGroup(false);
        k.ui.Refresh();
        const int answer = k.ui.AreYouSure();
        c.imgTrashCan.visible = true;
        const int index = list.IndexOf(folder);
        if (answer == kAnswerNo) {
            k.view.SetCheck(index, false);
            continue;
        }
        if (InUseByRestore(k, folder)) {
            k.Report(kAnotherCopyRestores);
            continue;
        }
        tried.push_back(folder);
        std::string failure = k.store.Remove(folder, list.items[index]);
        if (failure.empty()) {
            list.Remove(index);
        } else {
            k.Report(failure);
        }
    }

    k.view.ClearChecks();
    k.view.FollowCommand(tried);
    k.view.SetCurrent(-1);
    k.view.UpdateSelectionState();
    c.SetBackupGroup(true);
    c.cmdExit.visible = true;
    if (list.items.empty()) CreateBackup(k, NoteKind::Asked);
}
