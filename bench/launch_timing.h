#pragma once
#include <windows.h>

#include <functional>
#include <string>

// One timed run: milliseconds, or why none could be taken.
struct Outcome {
    double ms = 0;
    std::string failure;
    bool ok() const { return failure.empty(); }
};

// Starts a program fresh and times CreateProcess up to its first visible
// top-level window that is not a message box, and up to `ready` holding for that
// window too when given (`awaited` names it in the failure). The program is closed and waited for
// before this returns.
Outcome TimeToWindow(const std::string& exe, const std::string& folder, DWORD timeoutMs,
                     const std::function<bool(HWND)>& ready = {}, const std::string& awaited = {});

// Times a program run with a command line to its end, without a window, as a
// deployment tool runs it; a failure when it does not end with exit code 0.
Outcome TimeCommandLineRun(const std::string& exe, const std::string& arguments,
                           const std::string& folder, DWORD timeoutMs);

// Times the five registry exports of a backup run one after the other with the
// folder as current directory, each started and waited for.
Outcome TimeRegistryExports(const std::string& folder);
// The six imports of a restore of the backup `name` of the folder, one after the
// other, each waited for: what a restore without its check runs.
Outcome TimeRegistryImports(const std::string& folder, const std::string& name);
