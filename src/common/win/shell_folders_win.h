#pragma once
#include <windows.h>

#include <optional>
#include <string>
#include <vector>

// The shell's folders as both the installer and the uninstaller see them.

// Where the shell keeps a folder (a CSIDL_ value with its flags), now
// (SHGFP_TYPE_CURRENT) or by default (SHGFP_TYPE_DEFAULT); nullopt when it
// cannot tell.
std::optional<std::string> ShellFolderPath(int csidl, DWORD type);

// The folders that the shell keeps in the Start Menu for itself (Startup,
// AltStartup, Administrative Tools), the user's and all users', as full paths:
// where they are now and where they are by default, whether they exist or not.
// No kit folder may be one of them.
std::vector<std::string> ShellKeptFolders();
