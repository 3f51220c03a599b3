// Deleting the checked backups, each after its confirmation.
#include <algorithm>

#include "backup_store.h"
#include "common/file_tests.h"
#include "frm_keldor_core.h"

void KeldorCore::DeletePreviousClick() {
    controls_.focus = Focus::Dummy;
    controls_.SetInstallGroup(false);
    controls_.SetBackupGroup(false);
    controls_.cmdExit.visible = false;

    auto& list = controls_.lstPreviousFolders;
    // Backups whose files could not all be deleted: afterwards they are listed only
    // if still complete, as a rescan would.
    std::vector<std::string> unfinished;
    for (int i = static_cast<int>(list.items.size()) - 1; i >= 0; --i) {
        if (!list.checked[i]) continue;
        SetCurrent(i);
        SetCurrent(-1);
        SetCurrent(i);
        controls_.imgTrashCan.visible = false;
        controls_.SetInstallGroup(false);
        controls_.SetBackupGroup(false);
        ports_.ui.Refresh();
        areYouSureAnswer_ = ports_.ui.AreYouSure();
        controls_.imgTrashCan.visible = true;
        if (areYouSureAnswer_ == kAnswerNo) {
            SetCheck(i, false);
            continue;
        }
        std::string label = list.items[i];
        std::string folder = ports_.programFolder + "\\" + list.folders[i];
        std::string pattern = folder + "\\*.*";
        if (FileExists(ports_.fs, pattern)) ports_.fs.DeleteFiles(pattern);
        if (FileExists(ports_.fs, pattern)) {
            std::string reason = ports_.fs.LastErrorText();
            Report("The backup \"" + label + "\" could not be deleted: a file in \"" + folder +
                   "\" could not be removed" + (reason.empty() ? "." : " (" + reason + ")."));
            unfinished.push_back(list.folders[i]);
            continue;
        }
        if (ports_.fs.RemoveFolder(folder)) {
            auto& raw = controls_.lstRawFolderNames;
            auto at = std::find(raw.begin(), raw.end(), list.folders[i]);
            if (at != raw.end()) raw.erase(at);
        } else {
            std::string reason = ports_.fs.LastErrorText();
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
            !HasAllBackupFiles(ports_.fs, ports_.programFolder, list.folders[i])) {
            list.Remove(i);
        }
    }
    SetCurrent(-1);
    UpdateSelectionState();
    controls_.SetBackupGroup(true);
    controls_.cmdExit.visible = true;
    if (controls_.lstPreviousFolders.items.empty()) CreateBackup();
}
