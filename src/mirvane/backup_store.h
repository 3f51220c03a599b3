#pragma once
#include <string>
#include <vector>

#include "backup_files.h"
#include "common/file_system.h"
#include "month_names.h"

// Backup folders: twelve-digit names YYMMDDhhmmss directly in the program folder,
// shown in the list as labels "DD Mon YY at hh:mm:ss".

inline constexpr char kNoteFile[] = "FreeText.txt";

// Whether the whole text reads as a number by the general number parse.
bool IsNumeric(const std::string& text);

// The candidate folder names of the program folder, in enumeration order.
std::vector<std::string> ScanBackupFolders(FileSystem& fs, const std::string& programFolder);

bool HasAllBackupFiles(FileSystem& fs, const std::string& programFolder, const std::string& name);

// The label of a folder name, with the locale's month abbreviation; empty when
// characters 3-4 are not a month from 01 to 12.
std::string BackupLabel(const std::string& name, const MonthNames& months);

// "jan" to "01" ... "dec" to "12" in any letter case; "00" for a text that is not
// in the month table, and for an empty text.
std::string MonthNumber(const std::string& text);

// The folder name of a label. The month is looked up among the locale's
// abbreviations first, so labels of any locale convert back.
std::string LabelToFolderName(const std::string& label, const MonthNames& months);

// The first line of a backup's note; empty when it cannot be read.
std::string ReadNote(FileSystem& fs, const std::string& programFolder,
                     const std::string& folderName);
