#pragma once
#include <string>

#include "backup_files.h"
#include "common/file_system.h"
#include "common/kit_text.h"

// What a restore checks before it lets the registry editor touch a key: the reset
// file is the one Mirvane writes, and each export is one the registry editor made
// of the key it is named for, read whole as the editor reads it.

struct BackupFault {
    std::string file;     // the backup file at fault; empty when the backup is sound
    std::string problem;  // what is wrong with it, to follow "its file ... "
    explicit operator bool() const { return !file.empty(); }
};

// What would keep one backup file, whose bytes are read already, from restoring
// what it is named for. `ansi`: the system's code page, which a "REGEDIT4" export
// is written in.
BackupFault CheckBackupFile(const BackupFile& file, const std::string& bytes, const CodePage& ansi);

// "cannot be read", with Windows' words for the code.
std::string ReadProblem(FileSystem& fs, ErrorCode code);
