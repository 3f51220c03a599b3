#pragma once
#include <cstddef>
#include <string>

#include "e2e/driver.h"

// What the benchmarked programs find in their program folders.

// The longest install log the uninstaller can accept: its length trailer has five
// digits.
inline constexpr std::size_t kLargestInstallLog = 99999;

// A sealed install log with a header, a display name and `files` file lines.
std::string SmallInstallLog(int files);
// A sealed install log of exactly kLargestInstallLog bytes, mostly file lines.
std::string LargeInstallLog();

// A backup folder of the given twelve-digit name with its six files and a note.
void MakeCompleteBackup(const e2e::TempFolder& folder, const std::string& name);
// The name of the i-th of many backups: one a second from 15 Jan 23 00:00:00,
// so that they sort in the order they are numbered.
std::string ManyBackupName(int i);
// Complete backups 0 to count-1 of ManyBackupName, each made only when missing.
void MakeManyBackups(const e2e::TempFolder& folder, int first, int count);
// Removes a backup folder and its files as plainly as Windows allows.
void RemoveBackup(const std::string& folder);
// A registry export with `count` string values added under its key `key`
// ("HKEY_...\\..."), which it holds or gets: UTF-16 with its byte-order mark, as the
// registry editor writes it, or ANSI.
std::string WithValuesAdded(const std::string& exportBytes, const std::string& key, int count);
// Whether some twelve-digit folder in the folder holds all six backup files.
bool HasCompleteBackup(const std::string& folder);
