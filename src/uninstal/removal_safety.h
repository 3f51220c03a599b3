#pragma once
#include <string_view>

// The install log decides what is deleted, so its names may only point into the
// places they belong to. A value that fails these tests is shown as skipped and
// never touched.
namespace uninstal {

// One file inside the program folder: a relative path without drive, stream,
// leading separator, parent part or wildcard. A log line names a file, never a
// pattern that could match the user's own.
bool IsSafeDeleteFile(std::string_view value);

// A shortcut file name: one plain name ending in ".lnk", no separator, no wildcard.
bool IsSafeLinkName(std::string_view value);

// The Start Menu folder: one plain folder name.
bool IsSafeFolderName(std::string_view value);

}  // namespace uninstal
