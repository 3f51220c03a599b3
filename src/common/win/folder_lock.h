#pragma once
#include <windows.h>

#include <string>

#include "unique_handle.h"

// A lock that every process of the machine meets for one folder, however its path
// is spelt (short name, another letter case, a second path to it), whichever
// user's session it runs in: a named mutex of the global namespace after the
// folder's identity on its volume. It goes with the handle, or with the process.
struct FolderLock {
    enum class State {
        Held,           // this process holds it while `handle` is open
        HeldByAnother,  // another process holds it
        Failed,         // no lock could be made
    };
    State state = State::Failed;
    UniqueHandle handle;
};

// Takes the lock named `prefix` (such as L"Pondrel-") for `folder` (UTF-8, no
// trailing backslash).
FolderLock TakeFolderLock(const std::string& folder, const wchar_t* prefix);

// The mutex's name: "Global\", the prefix, then the folder's identity.
std::wstring FolderLockName(const std::string& folder, const wchar_t* prefix);
