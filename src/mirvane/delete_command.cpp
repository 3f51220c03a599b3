#include "delete_command.h"

#include <vector>

#include "backup_command.h"
#include "restore_turn.h"

namespace {

// A backup that another copy is restoring: its files are held, and that copy
// holds the restore lock.
bool InUseByRestore(KeldorContext& k, const std::string& name) {
    RestoreTurn turn(k.restoreLock);
    return !turn.taken && k.store.HeldElsewhere(name);
}

}  // namespace

void DeletePreviousClick(KeldorContext& k) {
    auto& c = k.view.controls();
    auto& list = c.lstPreviousFolders;
    c.focus = Focus::Dummy;
    c.SetInstallGroup(false);
    c.SetBackupGroup(false);
    c.cmdExit.visible = false;

    // Backups whose removal was tried: whatever is left of them is looked at again.
    std::vector<std::string> tried;
    for (int i = static_cast<int>(list.items.size()) - 1; i >= 0; --i) {
        if (!list.checked[i]) continue;
        k.view.SetCurrent(i);
        k.view.SetCurrent(-1);
        k.view.SetCurrent(i);
        c.imgTrashCan.visible = false;
        c.SetInstallGroup(false);
        c.SetBackupGroup(false);
        k.ui.Refresh();
        k.view.areYouSureAnswer = k.ui.AreYouSure();
        c.imgTrashCan.visible = true;
        if (k.view.areYouSureAnswer == kAnswerNo) {
            k.view.SetCheck(i, false);
            continue;
        }
        if (InUseByRestore(k, list.folders[i])) {
            k.Report(kAnotherCopyRestores);
            continue;
        }
        tried.push_back(list.folders[i]);
        std::string failure = k.store.Remove(list.folders[i], list.items[i]);
        if (failure.empty()) {
            list.Remove(i);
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
    if (list.items.empty()) CreateBackup(k);
}
