#pragma once
#include <array>
#include <cstddef>

// The six files of a backup, in one table: the five exports, each with the key it
// holds, and the registry reset file. Every job takes its files from here, each in
// its own order, and tells a file's part by its entry, never by its name.

struct BackupFile {
    const char* name;
    const char* key;  // empty for the reset file
    constexpr bool IsReset() const { return key[0] == '\0'; }
};

namespace backup_files {

// Each file's name and key in one declaration, each text a variable of its own, so
// that every source file that takes the table shares one copy of it in the program.
inline constexpr char kHkusName[] = "IEhkus.dat",
                      kHkusKey[] = "HKEY_USERS\\.DEFAULT\\Software\\Microsoft\\Internet Explorer";
inline constexpr char kHklmName[] = "IEhklm.dat",
                      kHklmKey[] = "HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Internet Explorer";
inline constexpr char kHkcuName[] = "IEhkcu.dat",
                      kHkcuKey[] = "HKEY_CURRENT_USER\\Software\\Microsoft\\Internet Explorer";
inline constexpr char kHklmSettingsName[] = "IE_hklm_settings.dat",
                      kHklmSettingsKey[] =
                          "HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\"
                          "CurrentVersion\\Internet Settings";
inline constexpr char kHkcuSettingsName[] = "IE_hkcu_settings.dat",
                      kHkcuSettingsKey[] =
                          "HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\"
                          "CurrentVersion\\Internet Settings";
inline constexpr char kResetName[] = "CleanIE.dat", kNoKey[] = "";

}  // namespace backup_files

// In the order a backup's completeness is tested.
inline constexpr BackupFile kBackupFileTable[] = {
    {backup_files::kHkusName, backup_files::kHkusKey},
    {backup_files::kHklmName, backup_files::kHklmKey},
    {backup_files::kHkcuName, backup_files::kHkcuKey},
    {backup_files::kHklmSettingsName, backup_files::kHklmSettingsKey},
    {backup_files::kHkcuSettingsName, backup_files::kHkcuSettingsKey},
    {backup_files::kResetName, backup_files::kNoKey},
};

namespace backup_files {

template <std::size_t N>
constexpr std::array<const char*, N> Names(const int (&order)[N]) {
    std::array<const char*, N> names{};
    for (std::size_t i = 0; i < N; ++i) names[i] = kBackupFileTable[order[i]].name;
    return names;
}

template <std::size_t N>
constexpr std::array<BackupFile, N> Files(const int (&order)[N]) {
    std::array<BackupFile, N> files{};
    for (std::size_t i = 0; i < N; ++i) files[i] = kBackupFileTable[order[i]];
    return files;
}

inline constexpr int kTested[] = {0, 1, 2, 3, 4, 5};
inline constexpr int kExported[] = {2, 1, 0, 4, 3};
inline constexpr int kImported[] = {5, 4, 3, 2, 1, 0};

}  // namespace backup_files

// The files a complete backup holds, in the order they are tested.
inline constexpr auto kBackupFiles = backup_files::Names(backup_files::kTested);
// The exports, in the order they are made.
inline constexpr auto kExports = backup_files::Files(backup_files::kExported);
// The imports, in the order they are made: the reset file first, then the exports
// in the order the reset file deletes their keys.
inline constexpr auto kImportFiles = backup_files::Files(backup_files::kImported);
static_assert(kImportFiles[0].IsReset());
inline constexpr const char* kResetFile = kImportFiles[0].name;
