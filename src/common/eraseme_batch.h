#pragma once
#include <string>
#include <string_view>
#include <vector>

// The pieces that the installer's and the uninstaller's self-removal batches
// share. Paths go in as cmd will read them (already in the OEM code page); every
// path stands between double quotes.

inline constexpr std::string_view kEraseMeBatchName = "~eraseme.bat";

// "%" doubled, as cmd expands it even between double quotes.
std::string EscapePercent(std::string_view path);

// A path between double quotes, its "%" doubled.
std::string BatchQuoted(std::string_view path);

// "@echo off", ":Holdit", the delete of the executable and the jump back while it
// still exists: the loop ends once the program that ran it has ended.
std::vector<std::string> HoldAndDeleteLines(std::string_view executablePath);

// The batch's last command: it deletes itself.
std::string DeleteSelfLine(std::string_view tempFolder);

// True when a path, once converted for cmd, could end the quoted argument or the
// line it stands in.
bool BreaksBatchLine(std::string_view path);
