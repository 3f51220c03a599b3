#pragma once
#include <windows.h>

#include <string>

// The running program: where it lies, what it was given, how it ends.

// The running executable's full path; empty when Windows cannot tell.
std::string ModulePath();

// The folder of the running executable, without a trailing backslash.
std::string ProgramFolder();

// An environment variable; empty when it is not set.
std::string EnvironmentVariable(const char* name);

// Windows' own words for an error code, without the line end; may be empty.
std::string WindowsErrorText(DWORD error);

// Ends the process at once: nothing of the program runs after it.
[[noreturn]] void EndProgram(UINT exitCode = 0);
