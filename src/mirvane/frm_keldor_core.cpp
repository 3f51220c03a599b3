#include "frm_keldor_core.h"

#include <algorithm>

#include "backup_store.h"
#include "common/version.h"

KeldorCore::KeldorCore(Ports ports) : p_(std::move(ports)) {}

void KeldorCore::Load() {
    c_.caption = "Mirvane - ver " + std::to_string(KIT_VERSION_MAJOR) + "." +
                 std::to_string(KIT_VERSION_MINOR) + "." + std::to_string(KIT_VERSION_REVISION);
    ScanBackupFolders();
    FillBackupList();
    SetCurrent(-1);
    SetCurrent(static_cast<int>(c_.lstPreviousFolders.items.size()) - 1);
    if (c_.lstPreviousFolders.items.empty()) CreateBackup();
}

void KeldorCore::ScanBackupFolders() {
    auto names = ::ScanBackupFolders(p_.fs, p_.programFolder);
    c_.lstRawFolderNames.insert(c_.lstRawFolderNames.end(), names.begin(), names.end());
}

void KeldorCore::FillBackupList() {
    auto& list = c_.lstPreviousFolders;
    for (const auto& name : c_.lstRawFolderNames) {
        std::string label = BackupLabel(name, p_.months);
        // A name whose month is not 01 to 12 was not made by us and has no label.
        if (label.empty()) continue;
        if (HasAllBackupFiles(p_.fs, p_.programFolder, name)) list.Append(label, name);
    }
}

void KeldorCore::RefreshLists() {
    c_.lstPreviousFolders.Clear();
    c_.lstRawFolderNames.clear();
    ScanBackupFolders();
    FillBackupList();
}

void KeldorCore::AddMadeBackup(const std::string& name) {
    // Where a rescan would find it: the enumeration gives the names in order on
    // volumes that keep them sorted, and the newest last on the others.
    auto& raw = c_.lstRawFolderNames;
    bool sorted = std::is_sorted(raw.begin(), raw.end());
    raw.insert(sorted ? std::upper_bound(raw.begin(), raw.end(), name) : raw.end(), name);
    auto& list = c_.lstPreviousFolders;
    // A rescan lists every entry without a check mark.
    for (int i = 0; i < static_cast<int>(list.checked.size()); ++i) list.SetChecked(i, false);
    auto at = sorted ? std::upper_bound(list.folders.begin(), list.folders.end(), name)
                     : list.folders.end();
    std::string label = BackupLabel(name, p_.months);
    if (!label.empty()) list.Insert(static_cast<int>(at - list.folders.begin()), label, name);
}

void KeldorCore::SetCurrent(int index) {
    auto& list = c_.lstPreviousFolders;
    list.current = index >= 0 && index < static_cast<int>(list.items.size()) ? index : -1;
    ShowNote();
}

void KeldorCore::ShowNote() {
    const auto& list = c_.lstPreviousFolders;
    c_.txtFreeText.text =
        list.current >= 0 ? ReadNote(p_.fs, p_.programFolder, list.folders[list.current]) : "";
}

void KeldorCore::ListClick(int index) {
    SetCurrent(index);
}

void KeldorCore::ItemCheck(int index, bool checked) {
    SetCheck(index, checked);
}

void KeldorCore::SetCheck(int index, bool checked) {
    auto& list = c_.lstPreviousFolders;
    if (index < 0 || index >= static_cast<int>(list.checked.size())) return;
    list.SetChecked(index, checked);
    UpdateSelectionState();
}

void KeldorCore::UpdateSelectionState() {
    int n = c_.lstPreviousFolders.CheckedCount();
    bool install = n == 1;
    c_.cmdInstallEarlierBackup.enabled = install;
    c_.imgArrowTwistUp.look = install ? Look::Enabled : Look::Disabled;
    c_.imgArrowInsert.look = install ? Look::Enabled : Look::Disabled;
    bool erase = n >= 1;
    c_.cmdDeletePrevious.enabled = erase;
    c_.imgArrowDoDumpRight.look = erase ? Look::Enabled : Look::Disabled;
    c_.imgArrowTrash.look = erase ? Look::Enabled : Look::Disabled;
    c_.imgTrashCan.look = erase ? Look::Enabled : Look::Disabled;
}

Ending KeldorCore::ExitClick() {
    return Ending::End;
}

void KeldorCore::BackedUpTimer() {
    c_.tmrBackedUp.interval = 500;
    if (!c_.picDoneVisible) {
        c_.picDoneVisible = true;
        c_.lstPreviousFolders.visible = false;
        c_.txtFreeText.visible = false;
    } else {
        c_.picDoneVisible = false;
        c_.lstPreviousFolders.visible = true;
        c_.txtFreeText.visible = true;
        c_.focus = Focus::List;
        c_.tmrBackedUp.interval = 0;
    }
}

void KeldorCore::DoneTimer() {
    c_.tmrDone.interval = 500;
    if (c_.imgComputer != 1) {
        c_.imgComputer = 1;
    } else {
        c_.imgComputer = 0;
        c_.tmrDone.interval = 0;
    }
}
