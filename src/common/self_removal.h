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

// The batch's name when the ones before it are taken by batches still running:
// "~eraseme.bat", then "~eraseme2.bat", "~eraseme3.bat" ...
std::string EraseMeName(int number);
inline constexpr int kLastEraseMeNumber = 99;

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
    enum class BatchWrite { Written, Taken, Failed };
    // Makes the batch file new with its text and holds it from then on, the
    // started batch with it, so that no other program can replace it while it
    // runs. A file of that name that nothing holds is an ended batch's, and is
    // replaced; Taken when a running batch holds the name. fs is for systems that
    // only model files; Windows' side writes the file itself, to hold it.
    virtual BatchWrite WriteBatch(FileSystem& fs, const std::string& path,
                                  const std::string& text) = 0;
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

// The batch, byte for byte, as it is named batchName in the temporary folder. The
// paths come as cmd reads them (OEM code page).
std::string EraseMeBatch(EraseMe kind, std::string_view programFolder, std::string_view tempFolder,
                         EraseMeWait wait, std::string_view batchName = kEraseMeBatchName);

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
    // The batch under its first name.
    std::string batchPath;
    std::string text;
    // What a batch under another name is made of.
    EraseMe kind = EraseMe::Uninstaller;
    EraseMeWait wait = kGiveUpAfterTwoMinutes;
    std::string tempFolder;
    std::string oemFolder;
    std::string oemTemp;
};

// Everything but the start: where the batch goes, its text, and whether it would
// come to its end. Clears the attributes that would make del miss the executable.
SelfRemovalPlan PlanSelfRemoval(FileSystem& fs, SelfRemovalSystem& system,
                                const std::string& programFolder, EraseMe kind, EraseMeWait wait);

// Writes the planned batch under the first name no running batch holds, and
// starts it. False when no batch could be written or started: the executable
// then stays, and the user is to be told.
bool StartSelfRemoval(FileSystem& fs, SelfRemovalSystem& system, const SelfRemovalPlan& plan);
