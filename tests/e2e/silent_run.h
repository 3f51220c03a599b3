#pragma once
#include <windows.h>

#include <string>
#include <vector>

namespace e2e {

// A program run to its end with a command line, as a deployment tool runs it.
struct SilentRun {
    bool ended = false;           // false: still running at the time-out, and ended by force
    DWORD exitCode = STILL_ACTIVE;
    std::string output;           // its standard output and error, as written
    // The class names of the top-level windows, shown or hidden, that the process
    // had at any moment it was looked at while it ran.
    std::vector<std::string> windows;
};

// Starts `exePath` with `arguments` after its quoted name, in `currentDirectory`,
// with its standard output and error led into a pipe, and looks at its windows
// until it ends.
SilentRun RunSilent(const std::string& exePath, const std::string& arguments,
                    const std::string& currentDirectory, DWORD timeoutMs = 60000);

}  // namespace e2e
