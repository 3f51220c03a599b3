#pragma once
#include <cstddef>
#include <string>

#include "common/file_system.h"
#include "installer_state.h"

namespace pondrel {

// The records of the shortcuts just made, without a line end after the last:
// each Start Menu shortcut, the desktop shortcut and path when wanted, the Start
// Menu folder and the programs folder that holds it.
std::string ShortcutRecords(const InstallerState& state, const std::string& folderName,
                            bool desktopLink);

// CR LF, "#", the sealed length in five digits, CR LF.
std::string LengthTrailer(std::size_t lengthBeforeSealing);

enum class LogWrite {
    Sealed,
    NoHeader,  // the first line is not the install log's header
    TooLong,   // the trailer's five digits could not hold the sealed length
    Failed,    // Windows refused the write; the log is as it was
};

// Appends the length trailer to the log at path, when its first line is the
// header and the sealed log stays within the limit.
LogWrite SealInstallLog(FileSystem& fs, const std::string& path);

// Appends the records, a line end and the trailer in one write. A log without its
// header still gets the records and no trailer, as a log whose seal failed does.
LogWrite AppendShortcutRecords(FileSystem& fs, const std::string& path, const std::string& records);

}  // namespace pondrel
