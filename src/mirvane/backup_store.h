#pragma once
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "backup_check.h"
#include "backup_files.h"
#include "backup_label.h"
#include "backup_scan.h"
#include "common/file_system.h"
#include "common/kit_text.h"
#include "keldor_ports.h"
#include "month_names.h"
#include "registry.h"
#include "restore_note.h"

inline constexpr char kNoteFile[] = "FreeText.txt";

// The backups of the program folder, the only place that touches them: finding
// and checking them, making one with the registry editor's exports, removing one,
// and putting one back into the registry. Every failure comes back as the text
// the user is to read, with Windows' reason for the call that failed.
class BackupStore {
  public:
    // `ansi` is the code page a note is kept in whenever its text fits.
    BackupStore(FileSystem& fs, ProcessRunner& runner, Registry& registry, FileHold& hold,
                Clock& clock, const CodePage& ansi, std::string programFolder, MonthNames months);

    const std::string& programFolder() const { return programFolder_; }
    const MonthNames& months() const { return months_; }
    std::string PathOf(const std::string& name) const { return programFolder_ + "\\" + name; }

    // Every candidate in enumeration order, each checked.
    BackupFolders Find();
    // The candidates' names alone: what a change of the folder is compared against.
    std::vector<std::string> Candidates();
    // Whether a candidate is a listed backup: a month of its own and all six files.
    bool IsComplete(const std::string& name);
    // Whether a name of the program folder is a candidate now: one look.
    bool IsCandidate(const std::string& name);
    std::string Label(const std::string& name) const { return BackupLabel(name, months_); }
    // The first line of a backup's note, in either of the note's forms; empty when
    // it cannot be read.
    std::string Note(const std::string& name);

    struct Made {
        std::string name;     // the backup folder, empty when none was made
        std::string failure;  // empty when the backup is complete
    };
    // Makes a backup folder named after `now` (or a later second when that name is
    // taken) with the note, the reset file and the five exports. What could not be
    // finished is taken away again.
    Made Make(const LocalTime& now, const std::string& note);

    // Removes a backup: its own files, links as links, then the folder. Nothing is
    // reached through a link. Empty when it is gone, else why not.
    std::string Remove(const std::string& name, const std::string& label);

    // Holds a backup's six files open until ReleaseHeld, so that no program can
    // delete or rename them while a restore uses them, and reads each once: the
    // first file that cannot be read or would not restore what it is named for.
    BackupFault Hold(const std::string& name);
    void ReleaseHeld();
    // Whether another program holds a backup's files open: a restore in another copy.
    bool HeldElsewhere(const std::string& name);
    // "The backup ... cannot be restored: its file ... is ...", for a fault of Hold.
    std::string Unsound(const std::string& name, const BackupFault& fault) const;
    struct Restored {
        std::string failure;   // empty when the registry holds what the backup holds
        bool changed = false;  // whether the keys may be reset now
    };
    // Holds the backup first (a backup that cannot be held or is unsound is
    // refused before anything changes), leaves the restore note naming the backup
    // and the one made just before (may be empty), imports the reset file, then
    // the five exports, and reads each key as soon as its import has ended: every
    // key and value of the backup must be there. The note goes once that is
    // proved. `afterReset`: the keys are reset already, by a restore cut off or
    // one that did not end as asked, so nothing the restore refuses leaves them
    // unchanged.
    Restored Restore(const std::string& name, const std::string& before, bool afterReset = false);

    // The note of a restore that was cut off: nullopt when there is none; a note
    // whose text cannot be read gives an empty one.
    std::optional<RestoreNote> FindRestoreNote();
    std::string RestoreNotePath() const { return PathOf(kRestoreNoteFile); }
    void RemoveRestoreNote();

    // Windows' words for an error code, without a closing full stop, so that a
    // message can put its own after them.
    std::string Reason(ErrorCode code);

  private:
    ErrorCode RunRegistryEditor(const std::string& arguments, const std::string& workingFolder);
    // Checks an export that the registry editor has just written; empty when sound.
    std::string CheckExport(const std::string& folder, const BackupFile& key);
    // Reads a key of the backup whose import has just ended: empty when the
    // registry holds what the backup's export of it holds.
    std::string CheckRestoredKey(const BackupFile& key, const std::string& saved);
    std::string MakeFolder(std::string& name);
    std::string RunExports(const std::string& folder);
    std::string RemoveUnfinished(const std::string& folder);

    FileSystem& fs_;
    ProcessRunner& runner_;
    Registry& registry_;
    FileHold& hold_;
    // What a held backup's files hold, read once, in the order they are imported.
    struct Held {
        std::string name;
        std::array<std::string, kImportFiles.size()> files;
    };
    std::vector<Held> held_;  // a few at the most: the restored one and those to go back to
    const Held* FindHeld(const std::string& name) const;
    Clock& clock_;
    const CodePage& ansi_;
    std::string programFolder_;
    MonthNames months_;
};
