#pragma once
#include <string>
#include <vector>

#include "backup_store.h"
#include "keldor_controls.h"

// What frmKeldor shows, and the window's own state: the list of backups with its
// check marks and current entry, the note, the enabling rules. It asks the store
// only for labels, notes and whether a new name is a complete backup.
class KeldorPresenter {
  public:
    explicit KeldorPresenter(BackupStore& store) : store_(store) {}

    KeldorControls& controls() { return controls_; }
    const KeldorControls& controls() const { return controls_; }

    // The refresh sequence: the list anew from what a scan found.
    void ShowList(BackupFolders found);
    // Brings the list in line with the folder's candidates now, in their order:
    // gone names leave, new ones (and those in `recheck`) are checked and listed.
    // The entries that stay keep their check marks, and the current entry stays
    // current. Costs one look per new name, not one per backup.
    void FollowFolder(const std::vector<std::string>& candidates,
                      const std::vector<std::string>& recheck = {});
    // The same from the names of the folder that changed, as a watch of the folder
    // gives them (a folder made, removed or renamed, or one a file changed in):
    // one look at each, none at the folder's other names.
    void FollowChanges(const std::vector<std::string>& changed);
    // Follows the folder after a command changed these names in it: through
    // FollowChanges while a watch reports what others do meanwhile, else by
    // listing the folder again.
    void FollowCommand(const std::vector<std::string>& changed);
    void ClearChecks();

    void SetCurrent(int index);              // sets the current entry and shows its note
    void SetCheck(int index, bool checked);  // by code; runs the ItemCheck handling
    void UpdateSelectionState();

    // Whether a watch of the folder reports every change to it.
    bool folderWatched = false;

  private:
    BackupStore& store_;
    KeldorControls controls_;
    // Every candidate of the folder as last seen, listed or not, in its order:
    // what the next change is compared against.
    std::vector<std::string> candidates_;
    // Candidates seen without all their files: another program may still be
    // writing them, so each change looks at them again.
    std::vector<std::string> unfinished_;
};
