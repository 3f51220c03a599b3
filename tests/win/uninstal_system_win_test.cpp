#include "uninstal_system_win.h"

#include <gtest/gtest.h>

#include "common/self_removal.h"
#include "common/win/file_system_win.h"
#include "common/win/unique_handle.h"
#include "e2e/driver.h"

namespace {

std::string TempPath() {
    char temp[MAX_PATH];
    DWORD length = GetTempPathA(sizeof temp, temp);
    return std::string(temp, length);
}

// The paths here are in the ANSI code page, as the system port takes them.
bool Exists(const std::string& path) {
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

using e2e::WaitFor;

TEST(UninstalSystemWinTest, ConvertsTextForCmdAndUpperCasesByTheAnsiCodePage) {
    UninstalSystemWin system;
    if (GetACP() != 1252 || (GetOEMCP() != 437 && GetOEMCP() != 850)) {
        GTEST_SKIP() << "code pages " << GetACP() << "/" << GetOEMCP();
    }
    EXPECT_EQ(system.ToOem("C:\\Caf\xE9 100%"), "C:\\Caf\x82 100%");
    EXPECT_EQ(system.ToOem("C:\\\xDCn\xEF"
                           "c\xF6"
                           "d\xE9 Kit"),
              "C:\\\x9An\x8B"
              "c\x94"
              "d\x82 Kit");
    EXPECT_EQ(system.ToOem(""), "");
    // No look-alikes: curly quotes would become '"', per mille '%'.
    EXPECT_EQ(system.ToOem("C:\\x\x93y\x94"), std::nullopt);
    EXPECT_EQ(system.ToOem("C:\\100\x89"), std::nullopt);
    EXPECT_EQ(system.UpperCase("caf\xE9 tools"), "CAF\xC9 TOOLS");
}

TEST(UninstalSystemWinTest, TellsTheShellFoldersAndResolvesPathsAsWindowsDoes) {
    UninstalSystemWin system;
    using uninstal::ShellPlace;
    for (ShellPlace place : {ShellPlace::Programs, ShellPlace::CommonPrograms, ShellPlace::Desktop,
                             ShellPlace::CommonDesktop}) {
        std::string folder = system.ShellFolder(place);
        EXPECT_TRUE(Exists(folder)) << static_cast<int>(place) << " " << folder;
    }
    EXPECT_NE(system.ShellFolder(ShellPlace::Programs), system.ShellFolder(ShellPlace::Desktop));
    EXPECT_EQ(system.FullPath("C:\\a\\b\\..\\.\\c\\"), "C:\\a\\c\\");
    EXPECT_EQ(system.FullPath(""), "");
}

TEST(UninstalSystemWinTest, TheSystemTemporaryFolderHasNoTrailingBackslash) {
    UninstalSystemWin system;
    std::string temp = system.SystemTempFolder();
    ASSERT_FALSE(temp.empty());
    EXPECT_NE(temp.back(), '\\');
    EXPECT_TRUE(Exists(temp));
}

// The batch as cmd runs it: started hidden from a folder whose name cmd would
// expand, it waits while the executable is held, then removes it, the emptied
// program folder and itself.
TEST(UninstalSystemWinTest, TheStartedBatchWaitsForTheExecutableAndRemovesTheFolder) {
    const std::string base = TempPath() + "kit-batch-" + std::to_string(GetCurrentProcessId());
    const std::string program = base + "\\Caf\xE9 (x86) 100% sure";
    const std::string temp = base + "\\Temp %PATH%";
    ASSERT_TRUE(CreateDirectoryA(base.c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryA(program.c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryA(temp.c_str(), nullptr));
    FileSystemWin fs;
    UninstalSystemWin system;
    const std::string exe = program + "\\Uninstal.exe";
    ASSERT_TRUE(fs.WriteFile(exe, "MZ"));
    const std::string batch = temp + "\\~eraseme.bat";
    ASSERT_TRUE(fs.WriteFile(
        batch, EraseMeBatch(EraseMe::Uninstaller, *system.ToOem(program), *system.ToOem(temp))));

    // Held as a running program holds its executable.
    UniqueFile held(CreateFileA(exe.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                0, nullptr));
    ASSERT_TRUE(held);
    ASSERT_TRUE(system.StartHidden(batch));
    Sleep(1500);
    EXPECT_TRUE(Exists(exe));
    held.reset();

    EXPECT_TRUE(WaitFor([&] { return !Exists(program); }, 20000));
    EXPECT_TRUE(WaitFor([&] { return !Exists(batch); }, 20000));
    RemoveDirectoryA(temp.c_str());
    RemoveDirectoryA(base.c_str());
}

// The running test program stands in for the uninstaller: its folder is ours.
TEST(UninstalSystemWinTest, ARunningExecutableInAFolderOfOursCanBeRemovedAndNoProbeStays) {
    UninstalSystemWin system;
    EXPECT_TRUE(system.SelfRemovable());
    const std::string probe =
        system.ProgramFolder() + "\\~uninstal" + std::to_string(GetCurrentProcessId()) + ".tmp";
    EXPECT_FALSE(Exists(probe));
}

TEST(UninstalSystemWinTest, StartingAMissingBatchFailsQuietly) {
    UninstalSystemWin system;
    EXPECT_FALSE(system.StartHidden("Z:\\no such folder\\~eraseme.bat"));
}

}  // namespace
