#include "frm_keldor_core.h"

#include <algorithm>
#include <iterator>

#include "backup_store.h"
#include "common/version.h"

KeldorCore::KeldorCore(Ports ports) : ports_(std::move(ports)) {}

void KeldorCore::Load() {
    Load(FindBackupFolders(ports_.fs, ports_.programFolder));
}

void KeldorCore::Load(BackupFolders found) {
    controls_.caption = "Mirvane - ver " + std::to_string(KIT_VERSION_MAJOR) + "." +
                        std::to_string(KIT_VERSION_MINOR) + "." +
                        std::to_string(KIT_VERSION_REVISION);
    FillBackupList(std::move(found));
    SetCurrent(-1);
    SetCurrent(static_cast<int>(controls_.lstPreviousFolders.items.size()) - 1);
    if (controls_.lstPreviousFolders.items.empty()) CreateBackup();
}

void KeldorCore::FillBackupList(BackupFolders found) {
    auto& list = controls_.lstPreviousFolders;
    for (std::size_t i = 0; i < found.names.size(); ++i) {
        // Only a name whose month is 01 to 12 has a label; the scan checked those.
        if (found.complete[i])
            list.Append(BackupLabel(found.names[i], ports_.months), found.names[i]);
    }
    auto& raw = controls_.lstRawFolderNames;
    raw.insert(raw.end(), std::make_move_iterator(found.names.begin()),
               std::make_move_iterator(found.names.end()));
}

void KeldorCore::RefreshLists() {
    controls_.lstPreviousFolders.Clear();
    controls_.lstRawFolderNames.clear();
    FillBackupList(FindBackupFolders(ports_.fs, ports_.programFolder));
}

void KeldorCore::AddMadeBackup(const std::string& name) {
    // Where a rescan would find it: the enumeration gives the names in order on
    // volumes that keep them sorted, and the newest last on the others.
    auto& raw = controls_.lstRawFolderNames;
    bool sorted = std::is_sorted(raw.begin(), raw.end());
    raw.insert(sorted ? std::upper_bound(raw.begin(), raw.end(), name) : raw.end(), name);
    auto& list = controls_.lstPreviousFolders;
    // A rescan lists every entry without a check mark.
    for (int i = 0; i < static_cast<int>(list.checked.size()); ++i) list.SetChecked(i, false);
    auto at = sorted ? std::upper_bound(list.folders.begin(), list.folders.end(), name)
                     : list.folders.end();
    std::string label = BackupLabel(name, ports_.months);
    if (!label.empty()) list.Insert(static_cast<int>(at - list.folders.begin()), label, name);
}

void KeldorCore::SetCurrent(int index) {
    auto& list = controls_.lstPreviousFolders;
    list.current = index >= 0 && index < static_cast<int>(list.items.size()) ? index : -1;
    ShowNote();
}

void KeldorCore::ShowNote() {
    const auto& list = controls_.lstPreviousFolders;
    controls_.txtFreeText.text =
        list.current >= 0 ? ReadNote(ports_.fs, ports_.programFolder, list.folders[list.current])
                          : "";
}

void KeldorCore::ListClick(int index) {
    SetCurrent(index);
}

void KeldorCore::ItemCheck(int index, bool checked) {
    SetCheck(index, checked);
}

void KeldorCore::SetCheck(int index, bool checked) {
    auto& list = controls_.lstPreviousFolders;
    if (index < 0 || index >= static_cast<int>(list.checked.size())) return;
    list.SetChecked(index, checked);
    UpdateSelectionState();
}

void KeldorCore::UpdateSelectionState() {
    int n = controls_.lstPreviousFolders.CheckedCount();
    controls_.SetInstallGroup(n == 1);
    controls_.SetDeleteGroup(n >= 1);
}

Ending KeldorCore::ExitClick() {
    return Ending::End;
}

void KeldorCore::BackedUpTimer() {
    controls_.tmrBackedUp.interval = 500;
    if (!controls_.picDoneVisible) {
        controls_.picDoneVisible = true;
        controls_.lstPreviousFolders.visible = false;
        controls_.txtFreeText.visible = false;
    } else {
        controls_.picDoneVisible = false;
        controls_.lstPreviousFolders.visible = true;
        controls_.txtFreeText.visible = true;
        controls_.focus = Focus::List;
        controls_.tmrBackedUp.interval = 0;
    }
}

void KeldorCore::DoneTimer() {
    controls_.tmrDone.interval = 500;
    if (controls_.imgComputer != 1) {
        controls_.imgComputer = 1;
    } else {
        controls_.imgComputer = 0;
        controls_.tmrDone.interval = 0;
    }
}
