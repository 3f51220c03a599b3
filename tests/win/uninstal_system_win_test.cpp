#include "uninstal_system_win.h"

#include <gtest/gtest.h>
#include <shlobj.h>

#include "common/self_removal.h"
#include "common/win/file_system_win.h"
#include "common/win/unique_handle.h"
#include "common/win/wide_text.h"
#include "doubles/memory_file_system.h"
#include "doubles/scripted_boxes.h"
#include "doubles/sealed_log.h"
#include "e2e/driver.h"
#include "e2e/user_folders.h"
#include "uninstall_page.h"

namespace {

std::string TempPath() {
    char temp[MAX_PATH];
    DWORD length = GetTempPathA(sizeof temp, temp);
    return std::string(temp, length);
}

using e2e::Exists;
using e2e::WaitFor;

TEST(UninstalSystemWinTest, ConvertsTextForCmdAndUpperCasesAnyLetter) {
    UninstalSystemWin system;
    if (GetOEMCP() != 437 && GetOEMCP() != 850) GTEST_SKIP() << "OEM code page " << GetOEMCP();
    EXPECT_EQ(system.Oem().FromUtf8("C:\\Caf\xC3\xA9 100%"), "C:\\Caf\x82 100%");
    EXPECT_EQ(system.Oem().FromUtf8("C:\\\xC3\x9Cn\xC3\xAF"
                                    "c\xC3\xB6"
                                    "d\xC3\xA9 Kit"),
              "C:\\\x9An\x8B"
              "c\x94"
              "d\x82 Kit");
    EXPECT_EQ(system.Oem().FromUtf8(""), "");
    // No look-alikes: curly quotes would become '"', per mille '%'.
    EXPECT_EQ(system.Oem().FromUtf8("C:\\x\xE2\x80\x9Cy\xE2\x80\x9D"), std::nullopt);
    EXPECT_EQ(system.Oem().FromUtf8("C:\\100\xE2\x80\xB0"), std::nullopt);
    EXPECT_EQ(system.UpperCase("caf\xC3\xA9 tools"), "CAF\xC3\x89 TOOLS");
    // Greek and Polish, which the Western ANSI code page lacks.
    EXPECT_EQ(system.UpperCase("\xCE\xBA\xCE\xB9\xCF\x84"), "\xCE\x9A\xCE\x99\xCE\xA4");
    EXPECT_EQ(system.UpperCase("\xC5\x82\xC3\xB3"
                               "d\xC5\xBA"),
              "\xC5\x81\xC3\x93"
              "D\xC5\xB9");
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
    // Longer than MAX_PATH, and beyond the ANSI code page.
    std::string longPath = "C:";
    while (longPath.size() < 400) longPath += "\\\xCE\x9A\xCE\xB9\xCF\x84 folder";
    EXPECT_EQ(system.FullPath(longPath + "\\..\\x"),
              longPath.substr(0, longPath.rfind('\\')) + "\\x");
}

std::string ShellFolder(int csidl, DWORD type) {
    char path[MAX_PATH];
    if (FAILED(SHGetFolderPathA(nullptr, csidl | CSIDL_FLAG_DONT_VERIFY, nullptr, type, path))) {
        return {};
    }
    return path;
}

// A folder the shell keeps in the Start Menu, moved elsewhere by the user or for
// all users, is still the shell's where it lies by default, as the installer
// holds: a log naming it there has its folder and shortcuts skipped.
TEST(UninstalSystemWinTest, AFolderTheShellKeepsIsSkippedWhereverItLies) {
    struct Case {
        HKEY root;
        const char* value;
        int kept;
        int programs;
    };
    const Case cases[] = {
        {HKEY_CURRENT_USER, "Startup", CSIDL_STARTUP, CSIDL_PROGRAMS},
        {HKEY_LOCAL_MACHINE, "Common Administrative Tools", CSIDL_COMMON_ADMINTOOLS,
         CSIDL_COMMON_PROGRAMS},
    };
    e2e::TempFolder elsewhere;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        const std::string programs = ShellFolder(c.programs, SHGFP_TYPE_CURRENT);
        const std::string kept = ShellFolder(c.kept, SHGFP_TYPE_DEFAULT);
        ASSERT_EQ(kept.rfind(programs + "\\", 0), 0u) << kept;
        const std::string keptName = kept.substr(programs.size() + 1);
        e2e::MovedShellFolder moved(c.root, c.value, elsewhere / "Moved");
        ASSERT_NE(ShellFolder(c.kept, SHGFP_TYPE_CURRENT), kept);

        UninstalSystemWin system;
        EventLog events;
        MemoryFileSystem fs;
        ScriptedBoxes boxes(events);
        fs.AddFile(system.ProgramFolder() + "\\Instal.log",
                   Sealed(kLogHeader + "\r\nMirvane<Caption\r\nInstal.log<DeleteFile\r\n" +
                          "Mine.lnk<StartMenuLink\r\n" + keptName + "<StartMenuFolder\r\n" +
                          programs + "<StartMenuPath\r\n"));
        uninstal::FrontPage page(fs, boxes, system);
        ASSERT_TRUE(page.Open());
        EXPECT_EQ(page.lblStartMenuFolder.caption, "(skipped) " + keptName);
        EXPECT_EQ(page.lstLinks.items, std::vector<std::string>{"(skipped) Mine.lnk"});
    }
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
    const std::string program = base + "\\Caf\xC3\xA9 (x86) 100% sure";
    const std::string temp = base + "\\Temp %PATH%";
    FileSystemWin fs;
    ASSERT_EQ(fs.TryMakeFolder(base), 0u);
    ASSERT_EQ(fs.TryMakeFolder(program), 0u);
    ASSERT_EQ(fs.TryMakeFolder(temp), 0u);
    UninstalSystemWin system;
    const std::string exe = program + "\\Uninstal.exe";
    ASSERT_EQ(fs.TryWrite(exe, "MZ"), 0u);
    const std::string batch = temp + "\\~eraseme.bat";
    ASSERT_EQ(
        fs.TryWrite(batch, EraseMeBatch(EraseMe::Uninstaller, *system.Oem().FromUtf8(program),
                                        *system.Oem().FromUtf8(temp), kGiveUpAfterTwoMinutes)),
        0u);

    // Held as a running program holds its executable.
    UniqueFile held(CreateFileW(Wide(exe).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(held);
    ASSERT_TRUE(system.StartHidden(batch));
    // Its ping pauses between two tries: it has tried once and found it held.
    ASSERT_TRUE(WaitFor([] { return !e2e::GrandchildProcesses(L"ping.exe").empty(); }, 20000));
    EXPECT_TRUE(e2e::Exists(exe));
    held.reset();

    EXPECT_TRUE(WaitFor([&] { return !e2e::Exists(program); }, 20000));
    EXPECT_TRUE(WaitFor([&] { return !e2e::Exists(batch); }, 20000));
    fs.TryRemoveFolder(temp);
    fs.TryRemoveFolder(base);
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
    EXPECT_FALSE(system.StartHidden(e2e::TempPath() + "\\no such folder\\~eraseme.bat"));
}

}  // namespace
