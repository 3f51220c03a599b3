#pragma once
#include <optional>
#include <string>

// What the self-removal batches need of Windows.

// The system's temporary folder, without a trailing backslash.
std::string SystemTempFolder();

// ANSI text in the OEM code page, the one cmd reads batch files in; nullopt when
// a character has no exact counterpart there (no look-alike is taken instead).
std::optional<std::string> ToOemExact(const std::string& ansi);

// Starts a batch file in a hidden window without waiting for it.
bool StartHiddenBatch(const std::string& batchPath);

// Whether the running executable can be deleted once it has ended, and its folder
// changed: the batch's loop would otherwise wait for ever. A probe file named from
// the prefix is made in the program folder and let go again.
bool OwnExecutableRemovable(const char* probePrefix);
