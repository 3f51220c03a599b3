/*
 * CheckList keeps items, checked and folders as parallel vectors that every mutator changes
 * together. It shifts current so that it still points at the same entry, or becomes -1. Each
 * change is journaled as a ListEdit for the window to replay, except while reset is set and the
 * window redraws the whole list. Clear empties everything and sets reset. The KeldorControls group
 * setters enable or grey a button together with its pictures.
 */
#include "keldor_controls.h"

#include <algorithm>

int CheckList::CheckedCount() const {
    return static_cast<int>(std::count(checked.begin(), checked.end(), true));
}

int CheckList::IndexOf(const std::string& folder) const {
    auto it = std::find(folders.begin(), folders.end(), folder);
    return it == folders.end() ? -1 : static_cast<int>(it - folders.begin());
}

void CheckList::Insert(int index, const std::string& label, const std::string& folder) {
    items.insert(items.begin() + index, label);
    checked.insert(checked.begin() + index, false);
    folders.insert(folders.begin() + index, folder);
    // With current 2, an insert at 1 makes it 3; an insert at the current index also pushes
    // current down by one.
    if (current >= index) ++current;
    // After a reset the window shows the whole list anyway.
    if (!changes.reset) changes.edits.push_back({ListEdit::Kind::Insert, index, false, label});
}

void CheckList::Remove(int index) {
    items.erase(items.begin() + index);
    checked.erase(checked.begin() + index);
    folders.erase(folders.begin() + index);
    // Removing the current entry clears the selection. With current 3, removing index 1 makes it
    // 2.
    if (current == index || current >= static_cast<int>(items.size())) {
        current = -1;
    } else if (current > index) {
        --current;
    }
    if (!changes.reset) changes.edits.push_back({ListEdit::Kind::Remove, index, false, {}});
}

void CheckList::SetChecked(int index, bool mark) {
    // Setting a mark to its present value changes nothing and records no edit.
    if (checked[index] == mark) return;
    checked[index] = mark;
    if (!changes.reset) changes.edits.push_back({ListEdit::Kind::Check, index, mark, {}});
}

void CheckList::Clear() {
    items.clear();
    checked.clear();
    folders.clear();
    current = -1;
    changes.reset = true;
    changes.edits.clear();
}

namespace {

Look LookOf(bool enabled) {
    return enabled ? Look::Enabled : Look::Disabled;
}

}  // namespace

void KeldorControls::SetBackupGroup(bool enabled) {
    cmdCreateNewBackup.enabled = enabled;
    imgArrowDoBackup.look = LookOf(enabled);
    imgArrowTwistRight.look = LookOf(enabled);
}

void KeldorControls::SetInstallGroup(bool enabled) {
    cmdInstallEarlierBackup.enabled = enabled;
    imgArrowTwistUp.look = LookOf(enabled);
    imgArrowInsert.look = LookOf(enabled);
}

void KeldorControls::SetDeleteGroup(bool enabled) {
    cmdDeletePrevious.enabled = enabled;
    imgArrowDoDumpRight.look = LookOf(enabled);
    imgArrowTrash.look = LookOf(enabled);
    imgTrashCan.look = LookOf(enabled);
}
