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
