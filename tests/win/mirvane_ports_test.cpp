// Mirvane's Win32 ports against the real Windows (here Wine): the registry
// editor run and waited for, registry keys, the locale's month names.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "common/win/unique_handle.h"
#include "e2e/mirvane_e2e.h"
#include "mirvane/win/keldor_ports_win.h"
#include "mirvane/win/process_runner_win.h"

using namespace mirvane;

namespace {

// A fresh folder made the current directory for the test's life.
class InTempDirectory {
  public:
    InTempDirectory() {
        char temp[MAX_PATH];
        GetTempPathA(sizeof temp, temp);
        path = std::string(temp) + "mirvane-ports-" + std::to_string(GetCurrentProcessId());
        CreateDirectoryA(path.c_str(), nullptr);
        GetCurrentDirectoryA(sizeof old, old);
        SetCurrentDirectoryA(path.c_str());
    }
    ~InTempDirectory() {
        SetCurrentDirectoryA(old);
        for (const char* file : {"wine.reg", "regedit.exe", "fake-regedit-ran.txt"}) {
            DeleteFileA((path + "\\" + file).c_str());
        }
        RemoveDirectoryA(path.c_str());
    }
    std::string path;
    char old[MAX_PATH];
};

using e2e::ReadAll;

std::string Utf16(const std::string& text) {
    std::string wide;
    for (char c : text) wide += {c, '\0'};
    return wide;
}

constexpr char kWineKey[] = "/e wine.reg \"HKEY_CURRENT_USER\\Software\\Wine\"";

TEST(ProcessRunnerWinTest, AProgramThatDoesNotExistIsNotStartedAndSaysWhy) {
    ProcessRunnerWin runner;
    EXPECT_EQ(runner.RunHidden("mirvane-no-such-program", "/e x.dat", ""), ERROR_FILE_NOT_FOUND);
    EXPECT_NE(runner.RunHidden("", "", ""), 0u);
    EXPECT_NE(runner.RunHidden("regedit", kWineKey, "C:\\mirvane no such folder"), 0u);
}

// The export lands in the working folder given; the program's own current
// directory is never changed.
TEST(ProcessRunnerWinTest, AnExportIsCompleteInItsWorkingFolderWhenItReturns) {
    InTempDirectory here;
    std::string folder = here.path + "\\work";
    CreateDirectoryA(folder.c_str(), nullptr);
    ProcessRunnerWin runner;
    ASSERT_EQ(runner.RunHidden("regedit", kWineKey, folder), 0u);
    char current[MAX_PATH];
    GetCurrentDirectoryA(sizeof current, current);
    EXPECT_EQ(std::string(current), here.path);
    std::string exported = ReadAll(folder + "\\wine.reg");
    DeleteFileA((folder + "\\wine.reg").c_str());
    RemoveDirectoryA(folder.c_str());
    ASSERT_FALSE(exported.empty());
    EXPECT_NE(exported.find(Utf16("[HKEY_CURRENT_USER\\Software\\Wine]")), std::string::npos);
    EXPECT_EQ(exported.substr(exported.size() - 4), Utf16("\r\n"));
    EXPECT_EQ(GetFileAttributesA((here.path + "\\wine.reg").c_str()), INVALID_FILE_ATTRIBUTES);
}

// Started side by side, the exports are all complete once WaitStarted returns;
// a program that cannot be started is refused at once with Windows' reason.
TEST(ProcessRunnerWinTest, ProgramsStartedSideBySideHaveAllEndedWhenTheWaitReturns) {
    InTempDirectory here;
    ProcessRunnerWin runner;
    const char* names[] = {"side1.reg", "side2.reg", "side3.reg"};
    for (const char* name : names) {
        ASSERT_EQ(
            runner.StartHidden("regedit",
                               std::string("/e ") + name + " \"HKEY_CURRENT_USER\\Software\\Wine\"",
                               here.path),
            0u);
    }
    EXPECT_EQ(runner.StartHidden("mirvane-no-such-program", "", here.path), ERROR_FILE_NOT_FOUND);
    runner.WaitStarted();
    for (const char* name : names) {
        std::string exported = ReadAll(here.path + "\\" + name);
        DeleteFileA((here.path + "\\" + name).c_str());
        EXPECT_NE(exported.find(Utf16("[HKEY_CURRENT_USER\\Software\\Wine]")), std::string::npos)
            << name;
        EXPECT_EQ(exported.substr(exported.size() < 4 ? 0 : exported.size() - 4), Utf16("\r\n"))
            << name;
    }
}

// While the editor runs, the thread's windows are answered: a message waiting for
// a window is handled before the wait ends, and a quit is passed on.
TEST(ProcessRunnerWinTest, TheWaitHandlesTheWindowsMessages) {
    InTempDirectory here;
    static int handled = 0;
    WNDCLASSA type{};
    type.lpfnWndProc = [](HWND w, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
        if (m == WM_APP) ++handled;
        return DefWindowProcA(w, m, wp, lp);
    };
    type.hInstance = GetModuleHandleA(nullptr);
    type.lpszClassName = "MirvaneWaitTest";
    RegisterClassA(&type);
    HWND window = CreateWindowA("MirvaneWaitTest", "", WS_OVERLAPPED, 0, 0, 10, 10, nullptr,
                                nullptr, type.hInstance, nullptr);
    ASSERT_TRUE(window);
    PostMessageA(window, WM_APP, 0, 0);
    PostQuitMessage(3);
    ProcessRunnerWin runner;
    ASSERT_EQ(runner.RunHidden("regedit", kWineKey, here.path), 0u);
    EXPECT_EQ(handled, 1);
    MSG msg;
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 3u);
    DestroyWindow(window);
}

// Our stand-in for the registry editor, as Windows names the build's file.
std::string FakeRegedit() {
    std::string path = KIT_FAKE_REGEDIT;
    for (char& c : path) {
        if (c == '/') c = '\\';
    }
    return path[0] == '\\' ? "Z:" + path : path;
}

TEST(ProcessRunnerWinTest, TheRegistryEditorIsTheWindowsFoldersNotOneInTheWorkingFolder) {
    InTempDirectory here;
    ASSERT_TRUE(CopyFileA(FakeRegedit().c_str(), (here.path + "\\regedit.exe").c_str(), FALSE));
    ProcessRunnerWin runner;
    ASSERT_EQ(runner.RunHidden("regedit", kWineKey, here.path), 0u);
    EXPECT_EQ(GetFileAttributesA((here.path + "\\fake-regedit-ran.txt").c_str()),
              INVALID_FILE_ATTRIBUTES);
    EXPECT_NE(ReadAll(here.path + "\\wine.reg").find(Utf16("[HKEY_CURRENT_USER\\Software\\Wine]")),
              std::string::npos);
}

TEST(ProcessRunnerWinTest, TestKeyTellsPresentFromAbsentFromFailed) {
    using State = KeyTest::State;
    const struct {
        const char* path;
        State state;
    } cases[] = {
        {"HKEY_CURRENT_USER\\Software\\Wine", State::Present},
        {"HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft", State::Present},
        {"HKEY_USERS\\.DEFAULT", State::Present},
        {"hkey_current_user\\software\\wine", State::Present},
        {"HKEY_CURRENT_USER\\Software\\Mirvane No Such Key", State::Absent},
        {"HKEY_LOCAL_MACHINE\\SOFTWARE\\Mirvane No Such Key\\Below", State::Absent},
        {"HKEY_CLASSES_ROOT\\txtfile", State::Failed},  // a root the backups never name
        {"HKCU\\Software\\Wine", State::Failed},
        {"", State::Failed},
    };
    ProcessRunnerWin runner;
    for (const auto& c : cases) {
        KeyTest test = runner.TestKey(c.path);
        EXPECT_EQ(test.state, c.state) << c.path;
        EXPECT_EQ(test.reason.empty(), c.state != State::Failed) << c.path;
    }
}

// A key of the test's own, there for the test's life.
class OwnKey {
  public:
    static constexpr char kPath[] = "Software\\Mirvane Test Unreadable";
    OwnKey() {
        HKEY key = nullptr;
        if (RegCreateKeyExA(HKEY_CURRENT_USER, kPath, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                            nullptr) == ERROR_SUCCESS) {
            RegCloseKey(key);
        }
    }
    ~OwnKey() { RegDeleteKeyA(HKEY_CURRENT_USER, kPath); }
};

TEST(ProcessRunnerWinTest, AKeyThatCannotBeReadIsAFailureWithWindowsReason) {
    OwnKey own;
    mirvane_e2e::UnreadableKey denied(OwnKey::kPath);
    ASSERT_TRUE(denied.denied);
    HKEY probe = nullptr;
    LONG error = RegOpenKeyExA(HKEY_CURRENT_USER, OwnKey::kPath, 0, KEY_READ, &probe);
    if (error == ERROR_SUCCESS) RegCloseKey(probe);
    ASSERT_EQ(error, ERROR_ACCESS_DENIED) << "this Windows does not enforce key access lists";
    KeyTest test = ProcessRunnerWin().TestKey(std::string("HKEY_CURRENT_USER\\") + OwnKey::kPath);
    EXPECT_EQ(test.state, KeyTest::State::Failed);
    EXPECT_FALSE(test.reason.empty());
}

// In any locale: twelve names, each its own, so that every label names one month;
// in an English one, the English abbreviations.
TEST(LocaleMonthNamesTest, AreTwelveDifferentNamesAndEnglishInAnEnglishLocale) {
    auto names = LocaleMonthNames().abbreviations;
    for (std::size_t i = 0; i < names.size(); ++i) {
        EXPECT_FALSE(names[i].empty()) << i;
        for (std::size_t j = 0; j < i; ++j) EXPECT_NE(names[i], names[j]) << i << " " << j;
    }
    if (PRIMARYLANGID(LANGIDFROMLCID(GetUserDefaultLCID())) == LANG_ENGLISH) {
        EXPECT_EQ(names, MonthNames::English().abbreviations);
    }
}

}  // namespace
