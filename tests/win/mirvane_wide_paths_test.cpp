// Mirvane's store on the real Windows (here Wine) in a program folder whose name
// the ANSI code page cannot hold: the registry editor works in it, and the notes
// keep their ANSI bytes where they can.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "common/win/code_page_win.h"
#include "common/win/file_system_win.h"
#include "common/win/unique_handle.h"
#include "common/win/wide_text.h"
#include "e2e/driver.h"
#include "mirvane/backup_restore.h"
#include "mirvane/backup_store.h"
#include "mirvane/win/file_hold_win.h"
#include "mirvane/win/keldor_ports_win.h"
#include "mirvane/win/process_runner_win.h"
#include "mirvane/win/registry_win.h"

using namespace mirvane;

namespace {

constexpr char kGreekNote[] =
    "\xCE\x9A\xCE\xB1\xCE\xBB\xCE\xB7\xCE\xBC\xCE\xAD\xCF\x81\xCE\xB1 "
    "\xCE\xBA\xCF\x8C\xCF\x83\xCE\xBC\xCE\xB5";  // Καλημέρα κόσμε
constexpr char kCafe[] = "Caf\xC3\xA9";          // Café

// A program folder named in Greek letters under the temporary folder, removed
// with what is left in it.
struct GreekFolder {
    GreekFolder()
        : path(e2e::TempPath() + "\\" +
               "\xCE\x9C\xCE\xB9\xCF\x81\xCE\xB2\xCE\xAC\xCE\xBD\xCE\xB7 " +  // Μιρβάνη
               std::to_string(GetCurrentProcessId())),
          made(e2e::MakeFolderAt(path)) {}
    ~GreekFolder() { e2e::RemoveTree(path); }
    std::string path;
    bool made;
};

using e2e::ReadAll;

// A value of the test's own in a key the backups hold.
constexpr wchar_t kKey[] = L"Software\\Microsoft\\Internet Explorer\\Mirvane Wide Test";

bool HasTestValue() {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, kKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
    UniqueKey owned(key);
    wchar_t value[64] = {};
    DWORD size = sizeof value;
    return RegQueryValueExW(key, L"Greek", nullptr, nullptr, reinterpret_cast<BYTE*>(value),
                            &size) == ERROR_SUCCESS &&
           std::wstring(value) == Wide(kGreekNote);
}

// The whole round: two backups made in the Greek folder (the registry editor
// writes its exports there), their notes read back, one restored, both removed.
TEST(MirvaneWidePathsTest, BackupsAreMadeReadAndRestoredInAGreekProgramFolder) {
    GreekFolder folder;
    ASSERT_TRUE(folder.made);
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                              nullptr),
              ERROR_SUCCESS);
    const std::wstring greek = Wide(kGreekNote);
    RegSetValueExW(key, L"Greek", 0, REG_SZ, reinterpret_cast<const BYTE*>(greek.c_str()),
                   static_cast<DWORD>((greek.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(key);

    FileSystemWin fs;
    ProcessRunnerWin runner;
    RegistryWin registry;
    FileHoldWin hold;
    ClockWin clock;
    BackupStore store(fs, runner, registry, clock, AnsiCodePage(), folder.path, LocaleMonthNames());
    BackupRestore restore(store, fs, registry, hold);

    BackupStore::Made greekBackup = store.Make(clock.Now(), kGreekNote);
    ASSERT_EQ(greekBackup.failure, "");
    BackupStore::Made cafeBackup = store.Make(clock.Now(), kCafe);
    ASSERT_EQ(cafeBackup.failure, "");

    // The exports lie in each backup folder and the store lists both.
    for (const auto& exported : kExports) {
        EXPECT_FALSE(ReadAll(store.PathOf(greekBackup.name) + "\\" + exported.name).empty())
            << exported.name;
    }
    BackupFolders found = store.Find();
    ASSERT_EQ(found.names, (std::vector<std::string>{greekBackup.name, cafeBackup.name}));
    EXPECT_EQ(found.complete, (std::vector<char>{1, 1}));

    // Greek does not fit the Western page: UTF-8 after the mark. "Café" does:
    // the ANSI bytes it has always had.
    EXPECT_EQ(ReadAll(store.PathOf(greekBackup.name) + "\\FreeText.txt"),
              "\xEF\xBB\xBF" + std::string(kGreekNote) + "\r\n");
    if (GetACP() == 1252) {
        EXPECT_EQ(ReadAll(store.PathOf(cafeBackup.name) + "\\FreeText.txt"), "Caf\xE9\r\n");
    }
    EXPECT_EQ(store.Note(greekBackup.name), kGreekNote);
    EXPECT_EQ(store.Note(cafeBackup.name), kCafe);

    // The imports read their files relative to the Greek folder.
    ASSERT_EQ(RegDeleteKeyW(HKEY_CURRENT_USER, kKey), ERROR_SUCCESS);
    ASSERT_FALSE(HasTestValue());
    EXPECT_EQ(restore.Restore(greekBackup.name, "").failure, "");
    EXPECT_TRUE(HasTestValue());
    RegDeleteKeyW(HKEY_CURRENT_USER, kKey);
    // Held until the restore lets go of it, then free to go.
    EXPECT_NE(store.Remove(greekBackup.name, "first"), "");
    restore.ReleaseHeld();

    EXPECT_EQ(store.Remove(greekBackup.name, "first"), "");
    EXPECT_EQ(store.Remove(cafeBackup.name, "second"), "");
    EXPECT_TRUE(store.Find().names.empty());
}

}  // namespace
