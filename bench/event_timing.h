#pragma once
#include <string>
#include <vector>

#include "launch_timing.h"

// What a user waits for once Mirvane is up with many backups: each timed from the
// driver's message to the moment Mirvane has handled it, the window started in
// `folder` beforehand and waited for until its list holds `count` entries.

struct ListEventTimes {
    std::vector<double> toggle;   // Space on the current entry: a check mark set or cleared
    std::vector<double> current;  // Up or Down: a new current entry, its note shown
    std::vector<double> note;     // a click on an entry's text: current, note shown
    std::string failure;
};
ListEventTimes TimeListEvents(const std::string& folder, int count, int eachPerRun);

// Checks the last `checks` entries, presses the delete button and answers every
// question with Yes or No; timed from the press to the window being idle again.
Outcome TimeDelete(const std::string& folder, int count, int checks, bool yes);

// Removes the last `checks` backups of ManyBackupName as plain calls do: the
// floor of deleting them.
Outcome TimeRemovals(const std::string& folder, int count, int checks);

// Presses the backup button and accepts the note; timed from the accepted note to
// the list holding the new entry with the window idle again. The new backup is
// removed afterwards, so the folder keeps `count` backups.
Outcome TimeBackupClick(const std::string& folder, int count);

// Restores the first backup of a folder that holds one, made by Mirvane itself:
// the install button, OK, then Yes (a backup first) or No; timed from that answer
// to the window idle again, the restore checked. A backup made first is removed
// afterwards.
Outcome TimeRestoreClick(const std::string& folder, bool backupFirst);

// Starts `exe` in a folder that holds one backup, opens its backup list's context
// menu for the current entry with the context-menu key and chooses "Compare with
// current settings"; timed from the choice to the comparison window shown with it
// and all its controls drawn. The rows it shows go into `rows`. The comparison
// window and the program are closed again. For Mirvane (its window's caption
// given) and for compare_window_floor.exe, whose list has the same identifier.
Outcome TimeCompareChoice(const std::string& folder, const std::string& exe,
                          const std::string& caption, int* rows);

// The floor of it: compare_floor.exe (`floorExe`) reads the backup's five files
// and walks the five keys, and says how long that took.
Outcome TimeCompareFloor(const std::string& floorExe, const std::string& backupFolder);
