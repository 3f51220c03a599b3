#pragma once
#include <cstddef>
#include <string>
#include <string_view>

#include "common/file_system.h"
#include "common/kit_text.h"
#include "common/message_box.h"
#include "installer_state.h"

namespace pondrel {

// The records of the shortcuts just made, without a line end after the last:
// each Start Menu shortcut, the desktop shortcut and path when wanted, the Start
// Menu folder and the programs folder that holds it.
std::string ShortcutRecords(const InstallerState& state, const std::string& folderName,
                            bool desktopLink);

// What an installer says when the log shows that the installation was finished
// by an earlier run; it then ends without changing anything.
inline const MessageBoxSpec kAlreadyInstalledBox{
    "This program is already installed: its install log has been completed. To install it "
    "again, uninstall it first.",
    "Already installed", Buttons::Ok, Icon::None};

// Only the shortcuts made so far, and the desktop lines only when its shortcut
// was made: what an installation that gave up leaves to be uninstalled.
std::string MadeShortcutRecords(const InstallerState& state, const std::string& folderName,
                                bool desktopMade);

// The records at their longest: every shortcut and the desktop one, each name as
// long as the shell-link library may make it when it takes a free name.
std::string LongestShortcutRecords(const InstallerState& state, const std::string& folderName);

// The shell-link library's free names go up to "Name (99)".
inline constexpr std::size_t kLongestFreeNameSuffix = 5;

// CR LF, "#", the sealed length in five digits, CR LF.
std::string LengthTrailer(std::size_t lengthBeforeSealing);

enum class LogWrite {
    Sealed,
    NoHeader,       // the first line is not the install log's header
    TooLong,        // the trailer's five digits could not hold the sealed length
    Failed,         // Windows refused to read or write the log; it is as it was
    AlreadySealed,  // an earlier run finished the installation: nothing is added
};

// What a write of the log came to, with Windows' reason when it Failed.
struct LogWriteResult {
    LogWrite outcome;
    ErrorCode error = error_code::kNone;
};

// Whether the log ends with a trailer that holds its length: an installer has
// sealed it already.
bool IsSealedLog(std::string_view log);

// Whether the log at path can take records as long as these and be sealed,
// without writing anything: Sealed when it can. The limit counts the bytes as
// they would be written. A log that cannot be opened for writing is Failed, with
// Windows' reason.
LogWriteResult CheckLogSealable(FileSystem& fs, const std::string& path, const std::string& records,
                                const CodePage& ansi);

// Appends the length trailer to the log at path, when its first line is the
// header, it is not sealed yet and the sealed log stays within the limit.
LogWriteResult SealInstallLog(FileSystem& fs, const std::string& path);

// Appends the records (UTF-8), a line end and the trailer in one write, in the
// log's own form: the ANSI code page byte for byte, or UTF-8 after the mark. When
// an ANSI log cannot hold a record, the whole log is written anew in UTF-8 with
// the mark, once, and sealed; should that write fail, the log keeps its old bytes.
// A log without its header still gets the records and no trailer, as a log whose
// seal failed does.
LogWriteResult AppendShortcutRecords(FileSystem& fs, const std::string& path,
                                     const std::string& records, const CodePage& ansi);

}  // namespace pondrel
