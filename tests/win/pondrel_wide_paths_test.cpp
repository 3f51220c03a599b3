// Paths outside the ANSI code page: the shell-link library's wide twin, the
// installer's binding of it, the install log for a Greek Start Menu and the
// shell folders read through the wide calls.
#include <gtest/gtest.h>
#include <objbase.h>
#include <shlobj.h>
#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "common/win/code_page_win.h"
#include "common/win/file_system_win.h"
#include "common/win/unique_handle.h"
#include "common/win/wide_text.h"
#include "e2e/driver.h"
#include "install_log_reader.h"
#include "install_log_writer.h"
#include "pondrel_system_win.h"
#include "shell_link_routine_win.h"
#include "support/shell_link.h"

namespace {

using CreateShellLinkW = int(WINAPI*)(const wchar_t*, wchar_t*, const wchar_t*, const wchar_t*,
                                      int);

const std::string kGreek = "\xCE\x95\xCE\xBB\xCE\xAD\xCE\xBD\xCE\xB7";  // Ελένη
const std::string kCafe = "Caf\xC3\xA9";
const std::string kMark = "\xEF\xBB\xBF";

std::string WideShellFolder(int csidl) {
    wchar_t path[MAX_PATH];
    if (FAILED(SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, path))) return {};
    return Utf8(path);
}

bool Exists(const std::string& path) {
    return GetFileAttributesW(Wide(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

void RemoveTree(const std::string& path) {
    WIN32_FIND_DATAW data;
    UniqueFind find(FindFirstFileW(Wide(path + "\\*").c_str(), &data));
    if (find) {
        do {
            const std::string name = Utf8(data.cFileName);
            if (name == "." || name == "..") continue;
            const std::wstring child = Wide(path + "\\" + name);
            if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                RemoveTree(Utf8(child));
            } else {
                DeleteFileW(child.c_str());
            }
        } while (FindNextFileW(find.get(), &data));
    }
    find.reset();
    RemoveDirectoryW(Wide(path).c_str());
}

struct Link {
    std::string path;
    std::string workingFolder;
};

// The shortcut as the shell reads it, through the wide interface. The target is
// taken from the shortcut's item list, as the shell opens it: Wine keeps the
// path beside it only in the ANSI code page.
std::optional<Link> ReadLink(const std::string& file) {
    ComApartment com;
    auto link = LoadShellLink<IShellLinkW>(Wide(file));
    wchar_t path[MAX_PATH] = L"";
    wchar_t folder[MAX_PATH] = L"";
    PIDLIST_ABSOLUTE items = nullptr;
    const bool read = link && SUCCEEDED(link.get()->GetIDList(&items)) &&
                      SHGetPathFromIDListW(items, path) &&
                      SUCCEEDED(link.get()->GetWorkingDirectory(folder, MAX_PATH));
    CoTaskMemFree(items);
    if (!read) return std::nullopt;
    return Link{Utf8(path), Utf8(folder)};
}

std::string Temp() {
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    std::string path = Utf8(temp);
    if (!path.empty() && path.back() == '\\') path.pop_back();
    return path;
}

// A program folder (named in Greek or in ASCII) with a program in it, and a
// Start Menu folder named in Greek: what the installer works on.
class WidePathsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const std::string pid = std::to_string(GetCurrentProcessId());
        programs_ = WideShellFolder(CSIDL_PROGRAMS);
        ASSERT_FALSE(programs_.empty());
        subFolder_ = kGreek + " " + pid;
        ansiSubFolder_ = kCafe + " " + pid;
        ASSERT_TRUE(CreateDirectoryW(Wide(StartMenuFolder()).c_str(), nullptr));
        ASSERT_TRUE(CreateDirectoryW(Wide(AnsiStartMenuFolder()).c_str(), nullptr));
        for (const std::string& name : {kGreek + " kit " + pid, "ascii kit " + pid}) {
            const std::string folder = Temp() + "\\" + name;
            ASSERT_TRUE(CreateDirectoryW(Wide(folder).c_str(), nullptr));
            UniqueFile(CreateFileW(Wide(folder + "\\Mirvane.exe").c_str(), GENERIC_WRITE, 0,
                                   nullptr, CREATE_NEW, 0, nullptr));
            programFolders_.push_back(folder);
        }
    }
    void TearDown() override {
        RemoveTree(StartMenuFolder());
        RemoveTree(AnsiStartMenuFolder());
        for (const std::string& folder : programFolders_) RemoveTree(folder);
    }

    std::string StartMenuFolder() const { return programs_ + "\\" + subFolder_; }
    // One that the ANSI code page holds.
    std::string AnsiStartMenuFolder() const { return programs_ + "\\" + ansiSubFolder_; }
    std::string GreekTarget() const { return programFolders_.at(0) + "\\Mirvane.exe"; }
    std::string AsciiTarget() const { return programFolders_.at(1) + "\\Mirvane.exe"; }

    std::string programs_, subFolder_, ansiSubFolder_;
    std::vector<std::string> programFolders_;
};

TEST_F(WidePathsTest, TheTwinMakesTheShortcutInAGreekFolderAndTakesTheNextFreeName) {
    UniqueModule library(LoadLibraryW(Wide(e2e::KitFile("Stkit432.dll")).c_str()));
    ASSERT_TRUE(library);
    auto create = reinterpret_cast<CreateShellLinkW>(
        reinterpret_cast<void*>(GetProcAddress(library.get(), "fCreateShellLinkW")));
    ASSERT_NE(create, nullptr);
    const std::wstring folder = Wide("\\" + subFolder_);
    const std::wstring target = Wide(GreekTarget());

    for (const std::string& expected : {kGreek, kGreek + " (2)"}) {
        SCOPED_TRACE(expected);
        std::wstring name = Wide(kGreek);
        name.resize(MAX_PATH, L'\0');
        EXPECT_EQ(create(folder.c_str(), name.data(), target.c_str(), L"", MAX_PATH), 1);
        EXPECT_EQ(Utf8(name.c_str()), expected);
        std::optional<Link> link = ReadLink(StartMenuFolder() + "\\" + expected + ".lnk");
        ASSERT_TRUE(link);
        EXPECT_EQ(link->path, GreekTarget());
        EXPECT_EQ(link->workingFolder, programFolders_.at(0));
    }
    // The twin keeps the routine's refusals.
    for (const wchar_t* refused : {L"NUL", L"a\\b", L"COM\u00B9"}) {
        std::wstring name = refused;
        name.resize(MAX_PATH, L'\0');
        EXPECT_EQ(create(folder.c_str(), name.data(), target.c_str(), L"", MAX_PATH), 0);
    }
    std::wstring name = Wide(kGreek);
    name.resize(MAX_PATH, L'\0');
    EXPECT_EQ(create((folder + L"\\..").c_str(), name.data(), target.c_str(), L"", MAX_PATH), 0);
}

// The installer binds the wide twin first; a library without it gets the text in
// the ANSI code page, and what does not fit there is not made.
TEST_F(WidePathsTest, TheInstallerBindsTheTwinFirstAndFallsBackToTheAnsiRoutine) {
    const std::string full = e2e::KitFile("Stkit432.dll");
    const std::string ansiOnly = e2e::TestDataFile("stkit432_ansi_only.dll");
    struct Case {
        const char* why;
        std::string library;
        std::string name;
        bool greek;  // the Start Menu folder and the program folder
        std::optional<std::int32_t> result;
        std::string nameBack;
    } cases[] = {
        {"twin, Greek", full, kGreek, true, 1, kGreek},
        {"twin, the name taken", full, kGreek, true, 1, kGreek + " (2)"},
        {"ANSI only, a name that fits", ansiOnly, kCafe, false, 1, kCafe},
        // The ANSI routine never writes to its arguments: a taken name makes nothing.
        {"ANSI only, the name taken", ansiOnly, kCafe, false, 0, kCafe},
        {"ANSI only, a Greek name", ansiOnly, "x" + kGreek, false, 0, "x" + kGreek},
        {"ANSI only, a Greek folder", ansiOnly, "y", true, 0, "y"},
        {"no library", Temp() + "\\missing\\Stkit432.dll", "Never", false, std::nullopt, "Never"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        ShellLinkRoutineWin routine(c.library, AnsiCodePage());
        std::string name = c.name;
        auto result = routine.CreateShellLink("\\" + (c.greek ? subFolder_ : ansiSubFolder_), name,
                                              c.greek ? GreekTarget() : AsciiTarget(), "");
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(name, c.nameBack);
        const std::string folder = c.greek ? StartMenuFolder() : AnsiStartMenuFolder();
        const std::string file = folder + "\\" + c.nameBack + ".lnk";
        EXPECT_EQ(Exists(file), c.result == 1 || c.name == kCafe);
        EXPECT_FALSE(Exists(folder + "\\" + c.nameBack + " (3).lnk"));
        if (!c.greek) {
            EXPECT_FALSE(Exists(folder + "\\" + c.nameBack + " (2).lnk"));
        }
        if (c.result == 1) {
            std::optional<Link> link = ReadLink(file);
            ASSERT_TRUE(link);
            EXPECT_EQ(link->path, c.greek ? GreekTarget() : AsciiTarget());
        }
    }
}

// The log of an installation into a Greek Start Menu is written anew in UTF-8
// with its mark and read back by the uninstaller; one whose values all fit keeps
// its ANSI bytes.
TEST_F(WidePathsTest, TheInstallLogTakesAGreekStartMenuAndTheUninstallerReadsIt) {
    FileSystemWin fs;
    const std::string log = programFolders_.at(1) + "\\Instal.log";
    const std::string packed =
        "*** DO NOT EDIT OR DELETE THIS INSTALLATION LOG FILE ***\r\n"
        "Caf\xE9<Caption\r\nMirvane.exe<DeleteFile\r\n";
    struct Case {
        const char* why;
        std::string programsPath;
        bool rewritten;
    } cases[] = {
        {"ANSI values", "C:\\users\\" + kCafe + "\\Programs", false},
        {"a Greek Start Menu", "C:\\users\\" + kGreek + "\\Programs", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        ASSERT_EQ(fs.TryWrite(log, packed), 0u);
        const std::string records =
            kCafe + "<StartMenuFolder\r\n" + c.programsPath + "<StartMenuPath";
        ASSERT_EQ(pondrel::AppendShortcutRecords(fs, log, records, AnsiCodePage()).outcome,
                  pondrel::LogWrite::Sealed);
        std::string bytes;
        ASSERT_EQ(fs.TryRead(log, bytes), 0u);
        if (c.rewritten) {
            EXPECT_EQ(bytes.substr(0, 3), kMark);
        } else {
            std::string expected = packed +
                                   "Caf\xE9<StartMenuFolder\r\nC:\\users\\Caf\xE9\\Programs"
                                   "<StartMenuPath\r\n";
            expected += pondrel::LengthTrailer(expected.size());
            EXPECT_EQ(bytes, expected);
        }
        auto read = uninstal::ReadInstallLog(bytes, AnsiCodePage());
        EXPECT_TRUE(read.Accepted());
        EXPECT_EQ(read.displayName, kCafe);
        EXPECT_EQ(read.startMenuFolder, kCafe);
        EXPECT_EQ(read.startMenuPath, c.programsPath);
    }
}

// The shell folder values come through the wide registry call: a Greek path is
// read whole; an expandable value is left to the shell, as before.
TEST(ShellFoldersWideTest, RegistryValuesOutsideTheCodePage) {
    const wchar_t* key = L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";
    HKEY raw = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, key, 0, KEY_READ | KEY_SET_VALUE, &raw),
              ERROR_SUCCESS);
    UniqueKey folders(raw);
    DWORD type = 0;
    DWORD size = 0;
    ASSERT_EQ(RegQueryValueExW(raw, L"programs", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
    std::vector<BYTE> saved(size);
    ASSERT_EQ(RegQueryValueExW(raw, L"programs", nullptr, &type, saved.data(), &size),
              ERROR_SUCCESS);
    auto set = [&](DWORD kind, const std::string& value) {
        std::wstring wide = Wide(value);
        RegSetValueExW(raw, L"programs", 0, kind, reinterpret_cast<const BYTE*>(wide.c_str()),
                       static_cast<DWORD>((wide.size() + 1) * sizeof(wchar_t)));
    };
    const std::string greek = "C:\\users\\" + kGreek + "\\Start Menu\\Programs";
    const std::string longest = "C:\\" + std::string(300, 'x') + kGreek;
    struct Case {
        DWORD kind;
        std::string value;
        std::optional<std::string> read;
    } cases[] = {
        {REG_SZ, greek, greek},
        {REG_SZ, longest, longest},  // longer than the old 255-byte buffer
        {REG_EXPAND_SZ, greek, std::nullopt},
        {REG_SZ, "", std::nullopt},
    };
    PondrelSystemWin system;
    for (const Case& c : cases) {
        set(c.kind, c.value);
        EXPECT_EQ(system.ReadShellFolders().programs, c.read) << c.value;
    }
    RegSetValueExW(raw, L"programs", 0, type, saved.data(), size);
    EXPECT_TRUE(system.ReadShellFolders().keyOpened);
    EXPECT_TRUE(system.ShellFolder(pondrel::KnownFolder::Programs).has_value());
}

}  // namespace
