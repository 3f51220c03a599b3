#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/ending.h"
#include "common/file_system.h"
#include "common/kit_text.h"
#include "common/message_box.h"
#include "common/self_removal.h"

namespace pondrel {

// The two shell folder values as the registry holds them; nullopt for a value
// that is missing, not text or too long to be a path.
struct ShellFolderValues {
    bool keyOpened = false;
    std::optional<std::string> desktop;
    std::optional<std::string> programs;
};

// The user's folders, or all users'.
enum class KnownFolder { Desktop, Programs, CommonDesktop, CommonPrograms };

// Who the installer runs as.
struct RunAccount {
    bool system = false;                  // the machine's system account (S-1-5-18)
    bool elevated = false;                // with administrator rights in force
    ErrorCode error = error_code::kNone;  // Windows could not tell
};

enum class KitClaim {
    Claimed,        // this run works on the kit until the process ends
    HeldByAnother,  // another installer runs on the same program folder
    Failed,
};

// What the installer needs of Windows besides files and message boxes.
class PondrelSystem : public SelfRemovalSystem {
  public:
    virtual ~PondrelSystem() = default;
    // The folder of the running executable, without a trailing backslash.
    virtual std::string ProgramFolder() = 0;
    virtual ShellFolderValues ReadShellFolders() = 0;
    // The same folders as the shell reports them; nullopt when it cannot.
    virtual std::optional<std::string> ShellFolder(KnownFolder folder) = 0;
    // One installer at a time for a program folder, however its path is spelt.
    virtual KitClaim ClaimKit() = 0;
    virtual RunAccount Account() = 0;
    // The folders that the shell itself keeps in the Start Menu (Startup and the
    // like), as full paths: where they are now and where they are by default.
    virtual std::vector<std::string> ShellKeptFolders() = 0;
    // A clock that only moves forward, in milliseconds, and a wait on it.
    virtual std::uint64_t MonotonicMilliseconds() = 0;
    virtual void Wait(int milliseconds) = 0;
};

// fCreateShellLink of the shell-link library, or its wide twin. The link name
// travels in a buffer of its own and comes back as the routine left it. nullopt
// when the library or the routine cannot be had.
class ShellLinkRoutine {
  public:
    virtual ~ShellLinkRoutine() = default;
    virtual std::optional<std::int32_t> CreateShellLink(const std::string& folder,
                                                        std::string& linkName,
                                                        const std::string& target,
                                                        const std::string& arguments) = 0;
};

// The pages' windows: shows the state that the user is being asked in before a
// box or a long step.
class PageUi {
  public:
    virtual ~PageUi() = default;
    virtual void Refresh() = 0;
};

struct Ports {
    FileSystem& fs;
    MessageBoxes& boxes;
    PondrelSystem& system;
    ShellLinkRoutine& links;
    PageUi& ui;
    // The kit's files are in this code page unless they carry the UTF-8 mark.
    const CodePage& ansi;
};

using ::Ending;

}  // namespace pondrel
