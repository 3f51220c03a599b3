#pragma once
#include <string>

#include "common/file_system.h"

// What a restore checks before it lets the registry editor touch a key: the reset
// file is the one Mirvane writes, and each export is one the registry editor made
// of the key it is named for.

struct BackupFault {
    std::string file;     // the backup file at fault; empty when the backup is sound
    std::string problem;  // what is wrong with it, to follow "its file ... "
    explicit operator bool() const { return !file.empty(); }
};

// The problem of an export's bytes as the export of a key, empty when it is one:
// the editor's header ("REGEDIT4" in ANSI, or its version 5 header in UTF-16),
// then the key and keys below it only, or nothing at all for a key that was absent.
std::string ExportProblem(const std::string& bytes, const std::string& key);

// The first file of a backup folder, in the order of the imports, that would not
// restore what it is named for.
BackupFault CheckBackupFiles(FileSystem& fs, const std::string& programFolder,
                             const std::string& name);
