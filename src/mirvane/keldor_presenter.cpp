/*
 * Keeps the backup check list in step with the folder's candidate names. ShowList rebuilds the
 * list from a full scan. FollowChanges turns a set of changed names into a new candidate order and
 * hands it to FollowFolder, which removes and inserts entries in place, so marks and the current
 * entry survive. FollowCommand picks one path or the other by folderWatched. candidates_ and
 * unfinished_ carry each pass's result into the next one, and the check and current-entry setters
 * keep the note box and the button groups in line.
 */
#include "keldor_presenter.h"

#include <algorithm>
#include <set>

void KeldorPresenter::ShowList(BackupFolders found) {
    auto& list = controls_.lstPreviousFolders;
    list.Clear();
    unfinished_.clear();
    for (std::size_t i = 0; i < found.names.size(); ++i) {
        const std::string& name = found.names[i];
        // found.complete runs parallel to found.names. A complete name is listed under its label.
        // An incomplete one is kept for a later look only when HasBackupMonth accepts it; any
        // other stays unlisted but is still part of candidates_.
        if (found.complete[i]) {
            list.Append(store_.Label(name), name);
        } else if (HasBackupMonth(name)) {
            unfinished_.push_back(name);
        }
    }
    // Every name, listed or not, becomes the baseline that the next follow compares against.
    candidates_ = std::move(found.names);
}

void KeldorPresenter::FollowFolder(const std::vector<std::string>& candidates,
                                   const std::vector<std::string>& recheck) {
    auto& list = controls_.lstPreviousFolders;
    // Kept by name, because the removals and inserts below shift indices.
    const std::string currentFolder = list.current >= 0 ? list.folders[list.current] : "";
    std::set<std::string> now(candidates.begin(), candidates.end());
    std::set<std::string> before(candidates_.begin(), candidates_.end());
    std::set<std::string> lookAgain(recheck.begin(), recheck.end());
    // Names left unfinished by the last pass are looked at again every time, just as if they were
    // in recheck.
    lookAgain.insert(unfinished_.begin(), unfinished_.end());

    // Entries whose folder went, or that must be looked at again, leave first.
    for (int i = static_cast<int>(list.items.size()) - 1; i >= 0; --i) {
        const std::string& folder = list.folders[i];
        // The loop walks from the end, so Remove(i) never shifts an index still to be visited. An
        // entry leaves when its name is no longer a candidate, or when it is rechecked and no
        // longer complete.
        if (!now.count(folder) || (lookAgain.count(folder) && !store_.IsComplete(folder))) {
            list.Remove(i);
        }
    }
    // Then the candidates in their order: the listed ones are already in place,
    // a new or unfinished one is listed where it stands once it is complete.
    std::set<std::string> listed(list.folders.begin(), list.folders.end());
    std::vector<std::string> stillUnfinished;
    // at follows the list position: each candidate already listed moves it on one, so a newly
    // complete name lands after the listed names before it. Example: list [A, C], candidates [A,
    // B, C], B now complete: A gives at 1, B is inserted at 1 and at becomes 2, C gives 3, and the
    // list ends as [A, B, C].
    int at = 0;
    for (const auto& name : candidates) {
        if (listed.count(name)) {
            ++at;
            continue;
        }
        // A name seen before and not rechecked was left unlisted on purpose, so it stays that way
        // without another look at the store.
        if (before.count(name) && !lookAgain.count(name)) continue;
        if (store_.IsComplete(name)) {
            list.Insert(at++, store_.Label(name), name);
        } else if (HasBackupMonth(name)) {
            stillUnfinished.push_back(name);
        }
    }
    // Only incomplete names that HasBackupMonth accepts are carried on; the rest drop out of later
    // rechecks.
    unfinished_ = std::move(stillUnfinished);
    candidates_ = candidates;

    // SetCurrent runs only when the remembered entry moved or vanished; it turns any index out of
    // range into -1.
    if (list.current < 0 || list.folders[list.current] != currentFolder) {
        SetCurrent(currentFolder.empty() ? -1 : list.IndexOf(currentFolder));
    }
}

void KeldorPresenter::FollowChanges(const std::vector<std::string>& changed) {
    // Works on a copy of the last seen order, so candidates_ changes only through FollowFolder.
    std::vector<std::string> candidates = candidates_;
    std::set<std::string> known(candidates.begin(), candidates.end());
    std::set<std::string> gone;
    for (const auto& name : changed) {
        bool candidate = store_.IsCandidate(name);
        // A known name that is no longer a candidate was removed or renamed away.
        if (!candidate && known.count(name)) gone.insert(name);
        // A new name takes the place a listing of the folder gives it on NTFS,
        // in the order of the names.
        if (candidate && known.insert(name).second) {
            // The new name goes before the first name that sorts after it, so a sorted order stays
            // sorted: with [a, c], a new b lands between them.
            auto after = std::find_if(candidates.begin(), candidates.end(),
                                      [&](const std::string& other) { return other > name; });
            // insert(...).second is false for a name already known, so a name given twice, or one
            // already a candidate, is inserted only once.
            candidates.insert(after, name);
        }
    }
    if (!gone.empty()) {
        std::erase_if(candidates, [&](const std::string& name) { return gone.count(name) > 0; });
    }
    // The changed names go in as recheck, so even a listed one is looked at again and leaves if it
    // is no longer complete.
    FollowFolder(candidates, changed);
}

void KeldorPresenter::FollowCommand(const std::vector<std::string>& changed) {
    // With a watch, only the changed names cost a look; without one, the store lists every
    // candidate again.
    if (folderWatched) {
        FollowChanges(changed);
    } else {
        FollowFolder(store_.Candidates(), changed);
    }
}

void KeldorPresenter::ClearChecks() {
    auto& list = controls_.lstPreviousFolders;
    // Only marked entries get a SetChecked call. UpdateSelectionState is not run here.
    for (int i = 0; i < static_cast<int>(list.checked.size()); ++i) {
        if (list.checked[i]) list.SetChecked(i, false);
    }
}

void KeldorPresenter::SetCurrent(int index) {
    auto& list = controls_.lstPreviousFolders;
    // Any index out of range, negatives included, becomes -1, which empties the note box.
    list.current = index >= 0 && index < static_cast<int>(list.items.size()) ? index : -1;
    controls_.txtFreeText.text = list.current >= 0 ? store_.Note(list.folders[list.current]) : "";
}

void KeldorPresenter::SetCheck(int index, bool checked) {
    auto& list = controls_.lstPreviousFolders;
    // An index out of range is ignored, and the button groups stay as they are.
    if (index < 0 || index >= static_cast<int>(list.checked.size())) return;
    list.SetChecked(index, checked);
    UpdateSelectionState();
}

void KeldorPresenter::UpdateSelectionState() {
    int n = controls_.lstPreviousFolders.CheckedCount();
    // Install needs exactly one mark, delete one or more: with two marks, install is off and
    // delete is on.
    controls_.SetInstallGroup(n == 1);
    controls_.SetDeleteGroup(n >= 1);
}
