#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/file_system.h"
#include "common/message_box.h"

struct ComparisonTable;

// Gives the comparison window its table once the window is made.
class ComparisonSource {
  public:
    // The table, or nullopt when there is none to show.
    virtual std::optional<ComparisonTable> Take() = 0;

  protected:
    ~ComparisonSource() = default;
};

// What frmKeldor's core needs of the world besides the file system. The window
// implements KeldorUi; the others have a Win32 form each and doubles in tests.

class KeldorUi {
  public:
    virtual ~KeldorUi() = default;
    // Mirrors the controls onto the window now. The core calls it before anything
    // that blocks (a box, a dialog, a process), so the window shows the state the
    // user is being asked in.
    virtual void Refresh() = 0;
    virtual int ShowBox(const MessageBoxSpec& box) = 0;
    // The modal input box: prompt, title, default text; Cancel gives "".
    virtual std::string InputBox(const std::string& prompt, const std::string& title,
                                 const std::string& defaultText) = 0;
    // Shows frmAreYouSure modally over the trash can, covering it; gives 6 for Yes,
    // 7 for No.
    virtual int AreYouSure() = 0;
    // Shows what restoring a backup would change, in a window of its own, modally
    // until the user closes it. The window is made first, unseen, and only then is
    // the table taken from `source`: what the source waits for goes on meanwhile.
    // False, and nothing shown, when the source gives no table.
    virtual bool ShowComparison(const std::string& caption, ComparisonSource& source) = 0;
};

class ProcessRunner {
  public:
    virtual ~ProcessRunner() = default;
    // Starts a program of the Windows folder with its first window hidden, in the
    // working folder given, and waits for it to end while the window keeps
    // painting. 0, or Windows' error code when it could not be started.
    virtual ErrorCode RunHidden(const std::string& program, const std::string& arguments,
                                const std::string& workingFolder) = 0;
    // Starts a program as RunHidden does and returns at once: the caller goes on
    // while it runs, and WaitStarted waits for it. Where programs cannot run side
    // by side, this one has ended when it returns.
    virtual ErrorCode StartHidden(const std::string& program, const std::string& arguments,
                                  const std::string& workingFolder) {
        return RunHidden(program, arguments, workingFolder);
    }
    // Returns when every program StartHidden started has ended, the window painting.
    virtual void WaitStarted() {}
    // The short (8.3) form of an existing path, for a program that takes no long
    // one: the path itself where the volume keeps no short names, empty where it
    // has MAX_PATH characters or more. 0, or Windows' error.
    virtual ErrorCode ShortPath(const std::string& path, std::string& shortPath) = 0;
};

// Runs a piece of work on a thread of its own while the caller goes on: the
// comparison reads the registry while its window is made. The work must touch
// nothing the caller uses meanwhile, and reach no function-local static, since the
// programs are built with -fno-threadsafe-statics.
class SideWork {
  public:
    virtual ~SideWork() = default;
    // Starts work(context); where no thread can be had, runs it before returning.
    virtual void Start(void (*work)(void*), void* context) = 0;
    // Returns when the work started last has ended, the window painting meanwhile.
    virtual void Wait() = 0;
};

// Holds files open for as long as a restore uses them: no program can delete or
// rename them meanwhile, and every program may still read them.
class FileHold {
  public:
    virtual ~FileHold() = default;
    // Opens a file shared for reading alone, reads it whole through that handle and
    // keeps it open until ReleaseAll. `heldPath` is the full path that handle has,
    // as Windows gives it: what another program is handed to reach the very file
    // that was read. 0, or Windows' error.
    virtual ErrorCode HoldAndRead(const std::string& path, std::string& bytes,
                                  std::string& heldPath) = 0;
    virtual void ReleaseAll() = 0;
    // Whether a program holds the file open so that it cannot be deleted now.
    virtual bool HeldElsewhere(const std::string& path) = 0;
};

// One restore at a time among the copies of the program working in one folder.
class RestoreLock {
  public:
    virtual ~RestoreLock() = default;
    // Takes it for this copy, also when this copy holds it already; false while
    // another copy holds it. Each Take that succeeds is matched by one Release.
    virtual bool Take() = 0;
    virtual void Release() = 0;
};

struct LocalTime {
    int year, month, day, hour, minute, second;
};

class Clock {
  public:
    virtual ~Clock() = default;
    virtual LocalTime Now() = 0;
    // Waits a little before the clock is read again (a backup in the same second).
    virtual void Pause(int milliseconds) = 0;
};

class ShellOpener {
  public:
    virtual ~ShellOpener() = default;
    // The shell's "open" of a file or address with a working folder, normal window.
    virtual void Open(const std::string& target, const std::string& workingFolder) = 0;
    // The same, as a file of the given class (".txt") whatever its own name says.
    virtual void OpenAs(const std::string& target, const std::string& workingFolder,
                        const std::string& fileClass) = 0;
};
