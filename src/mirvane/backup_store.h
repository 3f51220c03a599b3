#pragma once
#include <string>
#include <vector>

#include "backup_files.h"
#include "backup_label.h"
#include "backup_scan.h"
#include "common/file_system.h"
#include "common/kit_text.h"
#include "keldor_ports.h"
#include "month_names.h"
#include "registry.h"

inline constexpr char kNoteFile[] = "FreeText.txt";

// The registry editor is not long-path aware: a file whose full path has this
// many characters or more is out of its reach.
inline constexpr std::size_t kEditorPathLimit = 260;

// The backups of the program folder, the only place that makes or removes them:
// finding and checking them, making one with the registry editor's exports, and
// removing one. Every failure comes back as the text the user is to read, with
// Windows' reason for the call that failed.
class BackupStore {
  public:
    // `ansi` is the code page a note is kept in whenever its text fits.
    BackupStore(FileSystem& fs, ProcessRunner& runner, Registry& registry, Clock& clock,
                const CodePage& ansi, std::string programFolder, MonthNames months);

    const std::string& programFolder() const { return programFolder_; }
    const MonthNames& months() const { return months_; }
    // The system's ANSI code page: a note's, and a "REGEDIT4" export's.
    const CodePage& ansi() const { return ansi_; }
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

    // Windows' words for an error code, without a closing full stop, so that a
    // message can put its own after them.
    std::string Reason(ErrorCode code);

    // Puts an existing path in the form that the registry editor reaches with
    // `tail` characters more after it: as it is while that stays below the
    // editor's limit, else its short form. Where neither does, the path stays and
    // the text that tells the user so, naming `folder`, comes back; else nothing.
    std::string FitForEditor(std::string& path, std::size_t tail, const std::string& folder);

    // The registry editor with these arguments in a working folder, tried again a
    // few times when Windows refuses to start it: the start's error, 0 once it ran.
    ErrorCode RunRegistryEditor(const std::string& arguments, const std::string& workingFolder);

  private:
    // Checks an export that the registry editor has just written; empty when sound.
    std::string CheckExport(const std::string& folder, const BackupFile& key);
    // Whether a sound export holds every key the registry holds below its key.
    std::string CheckExportWhole(const std::string& file, const BackupFile& key,
                                 const RegistryExport& exported);
    // Makes the backup folder once the registry editor is sure to reach its files:
    // `editorFolder`, the program folder, becomes the form it is reached through.
    std::string MakeFolder(std::string& name, std::string& editorFolder);
    std::string RunExports(const std::string& folder, const std::string& workingFolder);
    std::string RemoveUnfinished(const std::string& folder);

    FileSystem& fs_;
    ProcessRunner& runner_;
    Registry& registry_;
    Clock& clock_;
    const CodePage& ansi_;
    std::string programFolder_;
    MonthNames months_;
};
