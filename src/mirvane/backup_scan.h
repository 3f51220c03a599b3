#pragma once
#include <atomic>
#include <cstddef>
#include <string>
#include <vector>

#include "backup_files.h"
#include "common/file_system.h"

// Finding the backup folders of the program folder: twelve-digit names
// YYMMDDhhmmss, each a plain folder directly in it, with all six backup files.

// Whether a name is twelve decimal digits and nothing else. The name goes into the
// registry editor's command line, so a blank, sign or separator never passes.
bool IsBackupFolderName(const std::string& name);

// Whether an entry of the program folder is a candidate: a plain folder (no link,
// hidden or system folder) with a backup folder's name.
bool IsCandidate(const DirEntry& entry);

// The candidate folder names of the program folder, in enumeration order.
std::vector<std::string> ScanBackupFolders(FileSystem& fs, const std::string& programFolder);

bool HasAllBackupFiles(FileSystem& fs, const std::string& programFolder, const std::string& name);

// Whether characters 3-4 of a folder name are a month from 01 to 12: only such
// folders get a label and are listed.
bool HasBackupMonth(const std::string& name);

// What a start needs to know of the program folder: the candidate folder names in
// enumeration order and, for each, whether it is a labelled backup with all its
// files.
struct BackupFolders {
    std::vector<std::string> names;
    std::vector<char> complete;  // one per name; char, so threads may fill it side by side
};

// The candidates of the program folder, none checked yet.
BackupFolders ListBackupFolders(FileSystem& fs, const std::string& programFolder);

// Checks the files of each labelled candidate from `next` on, a batch at a time,
// until none is left. Threads may run it side by side on the same folders and
// counter: the checks are a few attribute queries per folder, which the file
// system answers side by side, and they are most of a large folder's cost.
void CheckBackupFolders(FileSystem& fs, const std::string& programFolder, BackupFolders& found,
                        std::atomic<std::size_t>& next);

// Both, on the calling thread.
BackupFolders FindBackupFolders(FileSystem& fs, const std::string& programFolder);
