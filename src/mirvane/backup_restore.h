#pragma once
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "backup_check.h"
#include "backup_files.h"
#include "backup_store.h"
#include "common/file_system.h"
#include "keldor_ports.h"
#include "registry.h"
#include "restore_note.h"

// Putting a backup of the store back into the registry: its files held and read
// once, the restore note left until the result is proved, the reset file and the
// five exports imported, and each key read back. Every failure comes back as the
// text the user is to read, with Windows' reason for the call that failed.
class BackupRestore {
  public:
    BackupRestore(BackupStore& store, FileSystem& fs, Registry& registry, FileHold& hold);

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
    // and the one made just before (may be empty), imports the reset file and
    // reads the five keys (no value the backup lacks may be left in them), then
    // imports the five exports and reads each key as soon as its import has
    // ended: every key and value of the backup must be there. The note goes once
    // that is proved; a failure told once the keys may have changed is written
    // into it. `afterReset`: the keys are reset already, by a restore cut off or
    // one that did not end as asked, so nothing the restore refuses leaves them
    // unchanged.
    Restored Restore(const std::string& name, const std::string& before, bool afterReset = false);

    // The note of a restore that was cut off: nullopt when there is none; a note
    // whose text cannot be read gives an empty one.
    std::optional<RestoreNote> FindRestoreNote();
    std::string RestoreNotePath() const { return store_.PathOf(kRestoreNoteFile); }
    void RemoveRestoreNote();

  private:
    // What a held backup's files hold, read once, in the order they are imported,
    // and the path of each as its handle has it.
    struct Held {
        std::string name;
        std::array<std::string, kImportFiles.size()> files;
        std::array<std::string, kImportFiles.size()> paths;
    };
    // Reads the five keys once the reset file is imported: empty when none holds
    // a value of its own that the backup lacks.
    std::string CheckReset(const Held& held);
    // Reads a key of the backup whose import has just ended: empty when the
    // registry holds what the backup's export of it holds.
    std::string CheckRestoredKey(const BackupFile& key, const std::string& saved);
    ErrorCode WriteRestoreNote(const RestoreNote& note);

    BackupStore& store_;
    FileSystem& fs_;
    Registry& registry_;
    FileHold& hold_;
    std::vector<Held> held_;  // a few at the most: the restored one and those to go back to
    Held* FindHeld(const std::string& name);
};
