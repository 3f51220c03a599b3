// Deleting the checked backups, each after its confirmation.
#include <algorithm>

#include "backup_store.h"
#include "common/file_tests.h"
#include "frm_keldor_core.h"

void KeldorCore::DeletePreviousClick() {
    c_.focus = Focus::Dummy;
    c_.imgArrowInsert.look = Look::Disabled;
    c_.imgArrowTwistUp.look = Look::Disabled;
    c_.cmdInstallEarlierBackup.enabled = false;
    c_.cmdCreateNewBackup.enabled = false;
    c_.imgArrowDoBackup.look = Look::Disabled;
    c_.imgArrowTwistRight.look = Look::Disabled;
    c_.cmdExit.visible = false;

    auto& list = c_.lstPreviousFolders;
    // Backups whose files could not all be deleted: afterwards they are listed only
    // if still complete, as a rescan would.
    std::vector<std::string> unfinished;
    for (int i = static_cast<int>(list.items.size()) - 1; i >= 0; --i) {
        if (!list.checked[i]) continue;
        SetCurrent(i);
        SetCurrent(-1);
        SetCurrent(i);
        c_.imgTrashCan.visible = false;
        c_.imgArrowInsert.look = Look::Disabled;
        c_.imgArrowTwistUp.look = Look::Disabled;
        c_.cmdInstallEarlierBackup.enabled = false;
        c_.cmdCreateNewBackup.enabled = false;
        p_.ui.Refresh();
        areYouSureAnswer_ = p_.ui.AreYouSure();
        c_.imgTrashCan.visible = true;
        if (areYouSureAnswer_ == kAnswerNo) {
            SetCheck(i, false);
            continue;
        }
        std::string label = list.items[i];
        std::string folder = p_.programFolder + "\\" + list.folders[i];
        std::string pattern = folder + "\\*.*";
        if (FileExists(p_.fs, pattern)) p_.fs.DeleteFiles(pattern);
        if (FileExists(p_.fs, pattern)) {
            std::string reason = p_.fs.LastErrorText();
            Report("The backup \"" + label + "\" could not be deleted: a file in \"" + folder +
                   "\" could not be removed" + (reason.empty() ? "." : " (" + reason + ")."));
            unfinished.push_back(list.folders[i]);
            continue;
        }
        if (p_.fs.RemoveFolder(folder)) {
            auto& raw = c_.lstRawFolderNames;
            auto at = std::find(raw.begin(), raw.end(), list.folders[i]);
            if (at != raw.end()) raw.erase(at);
        } else {
            std::string reason = p_.fs.LastErrorText();
            Report("The folder of the backup \"" + label + "\" could not be removed: \"" + folder +
                   "\"" + (reason.empty() ? "." : " (" + reason + ")."));
        }
        list.Remove(i);
    }

    // The list now holds what is on disk, without a rescan.
    for (int i = static_cast<int>(list.items.size()) - 1; i >= 0; --i) {
        if (!list.checked[i]) continue;
        list.SetChecked(i, false);
        if (std::find(unfinished.begin(), unfinished.end(), list.folders[i]) != unfinished.end() &&
            !HasAllBackupFiles(p_.fs, p_.programFolder, list.folders[i])) {
            list.Remove(i);
        }
    }
    SetCurrent(-1);
    UpdateSelectionState();
    c_.cmdCreateNewBackup.enabled = true;
    c_.imgArrowDoBackup.look = Look::Enabled;
    c_.imgArrowTwistRight.look = Look::Enabled;
    c_.cmdExit.visible = true;
    if (c_.lstPreviousFolders.items.empty()) CreateBackup();
}
