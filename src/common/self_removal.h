#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "file_system.h"
#include "kit_text.h"

// How the installer and the uninstaller remove themselves: a running executable
// cannot delete its own file, so a batch in the temporary folder waits until the
// program has ended, deletes it and what goes with it, then deletes itself.

inline constexpr std::string_view kEraseMeBatchName = "~eraseme.bat";

// What self-removal needs of Windows.
class SelfRemovalSystem {
  public:
    virtual ~SelfRemovalSystem() = default;
    // Empty when the variable is not set.
    virtual std::string EnvironmentVariable(const std::string& name) = 0;
    // The system's temporary folder, without a trailing backslash.
    virtual std::string SystemTempFolder() = 0;
    // The OEM code page, the one cmd reads batch files in.
    virtual const CodePage& Oem() = 0;
    // The path's 8.3 short form, where its volume keeps one; nullopt when Windows
    // gives none.
    virtual std::optional<std::string> ShortPath(const std::string& path) = 0;
    // Whether the running executable and its folder let go of their entries once
    // the program has ended.
    virtual bool SelfRemovable() = 0;
    // Starts a batch file in a hidden window without waiting for it.
    virtual bool StartHidden(const std::string& batchPath) = 0;
};

// Which program's batch: the installer's deletes the shell-link library (by its
// bare name when a file of that name lies in the folder), the uninstaller's
// removes the program folder if it is empty.
enum class EraseMe { Installer, InstallerBareLibrary, Uninstaller };

// How long the batch tries to delete the executable before it gives up: so many
// tries, with a pause of so many seconds before each one but the first.
struct EraseMeWait {
    int tries;
    int pauseSeconds;
};
// The programs' own: about two minutes, for a scanner or a second copy to let go.
inline constexpr EraseMeWait kGiveUpAfterTwoMinutes{120, 1};

// The batch, byte for byte. The paths come as cmd reads them (OEM code page).
std::string EraseMeBatch(EraseMe kind, std::string_view programFolder, std::string_view tempFolder,
                         EraseMeWait wait);

// "%" doubled, as cmd expands it even between double quotes.
std::string EscapePercent(std::string_view path);

// True when a path, once converted for cmd, could end the quoted argument or the
// line it stands in.
bool BreaksBatchLine(std::string_view path);

// A path as the batch holds it, in the OEM code page: as it is when every
// character fits exactly, else its short form; nullopt when neither holds in a
// batch line.
std::optional<std::string> BatchPath(SelfRemovalSystem& system, const std::string& path);

struct SelfRemovalPlan {
    enum class Outcome {
        Batch,        // the batch is written and started
        Unwritable,   // neither a path nor its short form holds in the batch: the user
                      // removes the program
        NeedsRights,  // the executable could not be deleted: the user removes it with rights
    };
    Outcome outcome = Outcome::Unwritable;
    std::string batchPath;
    std::string text;
};

// Everything but the start: where the batch goes, its text, and whether it would
// come to its end. Clears the attributes that would make del miss the executable.
SelfRemovalPlan PlanSelfRemoval(FileSystem& fs, SelfRemovalSystem& system,
                                const std::string& programFolder, EraseMe kind, EraseMeWait wait);

// Writes the planned batch and starts it; best effort.
void StartSelfRemoval(FileSystem& fs, SelfRemovalSystem& system, const SelfRemovalPlan& plan);
