#pragma once
#include <optional>
#include <string>

#include "file_system.h"

// True when a path or wildcard pattern matches at least one file; hidden and
// system files count, folders do not. nullopt when the test itself failed.
std::optional<bool> TryFileExists(FileSystem& fs, const std::string& pattern);

// The trapping form: a failed test gives false.
inline bool FileExists(FileSystem& fs, const std::string& pattern) {
    return TryFileExists(fs, pattern).value_or(false);
}

// True when the path names a folder or a file, hidden ones included; a path
// ending in a backslash names the folder itself.
bool FolderExists(FileSystem& fs, const std::string& path);
