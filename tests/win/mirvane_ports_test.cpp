// Mirvane's Win32 ports against the real Windows (here Wine): the registry
// editor run and waited for, registry keys, the locale's month names.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "common/win/folder_lock.h"
#include "common/win/unique_handle.h"
#include "common/win/wide_text.h"
#include "e2e/mirvane_e2e.h"
#include "mirvane/registry_check.h"
#include "mirvane/win/file_hold_win.h"
#include "mirvane/win/keldor_ports_win.h"
#include "mirvane/win/process_runner_win.h"
#include "mirvane/win/registry_win.h"
#include "support/utf16.h"

using namespace mirvane;

namespace {

// A fresh folder made the current directory for the test's life.
class InTempDirectory {
  public:
    // The folder name carries the process id, so two test processes running at once get separate
    // folders. The old current directory is saved before the switch so that the destructor can put
    // it back.
    InTempDirectory() {
        char temp[MAX_PATH];
        GetTempPathA(sizeof temp, temp);
        path = std::string(temp) + "mirvane-ports-" + std::to_string(GetCurrentProcessId());
        CreateDirectoryA(path.c_str(), nullptr);
        GetCurrentDirectoryA(sizeof old, old);
        SetCurrentDirectoryA(path.c_str());
    }
    // The old current directory is restored first, because Windows will not remove a folder that
    // is a process's current directory. Only the three files these tests leave at the top are
    // deleted. RemoveDirectoryA then fails quietly if anything else is still there.
    ~InTempDirectory() {
        SetCurrentDirectoryA(old);
        for (const char* file : {"export.reg", "regedit.exe", "fake-regedit-ran.txt"}) {
            DeleteFileA((path + "\\" + file).c_str());
        }
        RemoveDirectoryA(path.c_str());
    }
    std::string path;
    char old[MAX_PATH];
};

using e2e::ReadAll;

// A small key of the test program's own to export, the same under Wine and Windows.
constexpr char kExportKey[] = "HKEY_CURRENT_USER\\Software\\Mirvane Ports Export";
// The registry editor's command line: /e exports the quoted key to export.reg, a relative name
// that resolves in whatever working folder the runner is given.
constexpr char kExport[] = "/e export.reg \"HKEY_CURRENT_USER\\Software\\Mirvane Ports Export\"";
// A namespace-scope object, so the key exists before any test runs and its whole tree is deleted
// when the test program exits.
const struct ExportKey {
    ExportKey() {
        HKEY key = nullptr;
        if (RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Mirvane Ports Export", 0, nullptr, 0,
                            KEY_SET_VALUE, nullptr, &key, nullptr) == ERROR_SUCCESS) {
            // The size 4 counts the three letters plus the terminating zero that REG_SZ data
            // carries.
            RegSetValueExA(key, "Exported", 0, REG_SZ, reinterpret_cast<const BYTE*>("yes"), 4);
            RegCloseKey(key);
        }
    }
    ~ExportKey() { RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\Mirvane Ports Export"); }
} exportKey;

TEST(ProcessRunnerWinTest, AProgramThatDoesNotExistIsNotStartedAndSaysWhy) {
    ProcessRunnerWin runner;
    // Only the missing program is checked for its exact reason. An empty program name, and a
    // working folder that does not exist, need only give some nonzero Windows error.
    EXPECT_EQ(runner.RunHidden("mirvane-no-such-program", "/e x.dat", ""), ERROR_FILE_NOT_FOUND);
    EXPECT_NE(runner.RunHidden("", "", ""), 0u);
    EXPECT_NE(runner.RunHidden("regedit", kExport, "C:\\mirvane no such folder"), 0u);
}

// The export lands in the working folder given; the program's own current
// directory is never changed.
TEST(ProcessRunnerWinTest, AnExportIsCompleteInItsWorkingFolderWhenItReturns) {
    InTempDirectory here;
    std::string folder = here.path + "\\work";
    CreateDirectoryA(folder.c_str(), nullptr);
    ProcessRunnerWin runner;
    // Zero means the editor was started, ran to its end and was waited for.
    ASSERT_EQ(runner.RunHidden("regedit", kExport, folder), 0u);
    char current[MAX_PATH];
    GetCurrentDirectoryA(sizeof current, current);
    // The current directory is still the test's folder, so the runner applied the working folder
    // to the child only.
    EXPECT_EQ(std::string(current), here.path);
    std::string exported = ReadAll(folder + "\\export.reg");
    // The export is removed before the assertions, so a failing ASSERT that returns early cannot
    // leave files that stop the destructor removing the temp folder.
    DeleteFileA((folder + "\\export.reg").c_str());
    RemoveDirectoryA(folder.c_str());
    ASSERT_FALSE(exported.empty());
    // The export is compared as raw UTF-16 bytes, so the key header is converted with Utf16 before
    // the search.
    EXPECT_NE(exported.find(Utf16(std::string("[") + kExportKey + "]")), std::string::npos);
    // The file ends in a UTF-16 CR LF, four bytes, so the editor had written it completely before
    // RunHidden returned.
    EXPECT_EQ(exported.substr(exported.size() - 4), Utf16("\r\n"));
    // Nothing landed in the current directory, which is a different folder from the working folder
    // here.
    EXPECT_EQ(GetFileAttributesA((here.path + "\\export.reg").c_str()), INVALID_FILE_ATTRIBUTES);
}

// Started side by side, the exports are all complete once WaitStarted returns;
// a program that cannot be started is refused at once with Windows' reason.
TEST(ProcessRunnerWinTest, ProgramsStartedSideBySideHaveAllEndedWhenTheWaitReturns) {
    InTempDirectory here;
    ProcessRunnerWin runner;
    const char* names[] = {"side1.reg", "side2.reg", "side3.reg"};
    for (const char* name : names) {
        // StartHidden returns without waiting, so the three exports, each to its own file, can run
        // side by side.
        ASSERT_EQ(runner.StartHidden(
                      "regedit", std::string("/e ") + name + " \"" + kExportKey + "\"", here.path),
                  0u);
    }
    // The program that cannot be started is refused at once, between successful starts, and must
    // not disturb the later wait for the other three.
    EXPECT_EQ(runner.StartHidden("mirvane-no-such-program", "", here.path), ERROR_FILE_NOT_FOUND);
    runner.WaitStarted();
    for (const char* name : names) {
        std::string exported = ReadAll(here.path + "\\" + name);
        DeleteFileA((here.path + "\\" + name).c_str());
        EXPECT_NE(exported.find(Utf16(std::string("[") + kExportKey + "]")), std::string::npos)
            << name;
        // The guard keeps substr from throwing on a file shorter than four bytes. For an empty
        // file, substr(0) gives "" and the check fails with the file's name instead of aborting
        // the test.
        EXPECT_EQ(exported.substr(exported.size() < 4 ? 0 : exported.size() - 4), Utf16("\r\n"))
            << name;
    }
}

// While the editor runs, the thread's windows are answered: a message waiting for
// a window is handled before the wait ends, and a quit is passed on.
TEST(ProcessRunnerWinTest, TheWaitHandlesTheWindowsMessages) {
    InTempDirectory here;
    // The handler is a lambda with no captures, so that it converts to the WNDPROC pointer. It can
    // only reach a static counter.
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
    // Both messages are queued before the run, so only the runner's message handling during its
    // wait can dispatch WM_APP. The quit must still be there afterwards with its code 3, which the
    // peek below expects.
    PostMessageA(window, WM_APP, 0, 0);
    PostQuitMessage(3);
    ProcessRunnerWin runner;
    ASSERT_EQ(runner.RunHidden("regedit", kExport, here.path), 0u);
    EXPECT_EQ(handled, 1);
    MSG msg;
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    // WM_QUIT carries the code given to PostQuitMessage in wParam.
    EXPECT_EQ(msg.wParam, 3u);
    DestroyWindow(window);
}

TEST(ProcessRunnerWinTest, TheRegistryEditorIsTheWindowsFoldersNotOneInTheWorkingFolder) {
    InTempDirectory here;
    // A different regedit.exe sits in the working folder, which here is also the current
    // directory. The missing marker file and the real export together show that the Windows
    // folder's editor ran.
    ASSERT_TRUE(CopyFileA(e2e::TestDataFile("fake_regedit.exe").c_str(),
                          (here.path + "\\regedit.exe").c_str(), FALSE));
    ProcessRunnerWin runner;
    ASSERT_EQ(runner.RunHidden("regedit", kExport, here.path), 0u);
    EXPECT_EQ(GetFileAttributesA((here.path + "\\fake-regedit-ran.txt").c_str()),
              INVALID_FILE_ATTRIBUTES);
    EXPECT_NE(ReadAll(here.path + "\\export.reg").find(Utf16(std::string("[") + kExportKey + "]")),
              std::string::npos);
}

// A folder's short form, for the registry editor: 8.3 names (Wine makes them
// too), shorter, and the same folder. A folder that is not there is an error.
TEST(ProcessRunnerWinTest, TheShortFormOfAFolderIsShorterAndLeadsToTheSameFolder) {
    InTempDirectory here;
    const std::string folder = here.path + "\\A folder whose name is long";
    ASSERT_TRUE(CreateDirectoryW(Wide(folder).c_str(), nullptr));
    ProcessRunnerWin runner;
    std::string shortPath;
    // ShortPath gives zero on success and writes the short form into its out-parameter.
    EXPECT_EQ(runner.ShortPath(folder, shortPath), 0u);
    // On Windows a volume with 8.3 names turned off gives the long form back unchanged, so the
    // test is skipped. Under Wine the short form is always expected.
    if (!e2e::UnderWine() && shortPath == folder) {
        RemoveDirectoryW(Wide(folder).c_str());
        GTEST_SKIP() << "this volume keeps no short (8.3) names";
    }
    // The last component fits an 8.3 name: at most 8 + 1 + 3 = 12 characters.
    EXPECT_LE(shortPath.size() - shortPath.rfind('\\') - 1, 12u) << shortPath;
    EXPECT_LT(shortPath.size(), folder.size());
    // The file is written through the short form and read through the long one, which proves that
    // both name one folder.
    EXPECT_TRUE(e2e::Put(shortPath + "\\mark.txt", "x"));
    EXPECT_EQ(ReadAll(folder + "\\mark.txt"), "x");
    DeleteFileW(Wide(folder + "\\mark.txt").c_str());
    RemoveDirectoryW(Wide(folder).c_str());
    // Once the folder is removed, ShortPath must fail with a nonzero error.
    EXPECT_NE(runner.ShortPath(folder, shortPath), 0u);
}

// Roots are matched without regard to case, while abbreviations such as HKCU, unsupported roots
// and the empty path are failures. A key below a missing key is Absent, not Failed.
TEST(RegistryWinTest, TestKeyTellsPresentFromAbsentFromFailed) {
    using State = KeyTest::State;
    const struct {
        const char* path;
        State state;
    } cases[] = {
        {"HKEY_CURRENT_USER\\Software", State::Present},
        {"HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft", State::Present},
        {"HKEY_USERS\\.DEFAULT", State::Present},
        {"hkey_current_user\\software", State::Present},
        {"HKEY_CURRENT_USER\\Software\\Mirvane No Such Key", State::Absent},
        {"HKEY_LOCAL_MACHINE\\SOFTWARE\\Mirvane No Such Key\\Below", State::Absent},
        {"HKEY_CLASSES_ROOT\\txtfile", State::Present},
        {"HKEY_CURRENT_CONFIG\\Software", State::Failed},  // a root Mirvane never reads
        {"HKCU\\Software", State::Failed},
        {"", State::Failed},
    };
    RegistryWin registry;
    for (const auto& c : cases) {
        KeyTest test = TestKey(registry, c.path);
        EXPECT_EQ(test.state, c.state) << c.path;
        // The error is zero exactly when the state is Present or Absent.
        EXPECT_EQ(test.error == 0, c.state != State::Failed) << c.path;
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
    // RegDeleteKeyA removes only a key without subkeys, which holds here because the test never
    // adds any.
    ~OwnKey() { RegDeleteKeyA(HKEY_CURRENT_USER, kPath); }
};

TEST(RegistryWinTest, AKeyThatCannotBeReadIsAFailureWithWindowsError) {
    OwnKey own;
    // `own` is declared first, so it is destroyed after `denied` and the key is created before its
    // access is taken away.
    mirvane_e2e::UnreadableKey denied(OwnKey::kPath);
    ASSERT_TRUE(denied.denied);
    HKEY probe = nullptr;
    // Windows itself is probed first. If it does not deny the read, the failing assertion says so
    // rather than blaming TestKey.
    LONG error = RegOpenKeyExA(HKEY_CURRENT_USER, OwnKey::kPath, 0, KEY_READ, &probe);
    if (error == ERROR_SUCCESS) RegCloseKey(probe);
    ASSERT_EQ(error, ERROR_ACCESS_DENIED) << "this Windows does not enforce key access lists";
    RegistryWin registry;
    KeyTest test = TestKey(registry, std::string("HKEY_CURRENT_USER\\") + OwnKey::kPath);
    EXPECT_EQ(test.state, KeyTest::State::Failed);
    // The Windows error is carried through unchanged as the failure's code.
    EXPECT_EQ(test.error, static_cast<ErrorCode>(ERROR_ACCESS_DENIED));
}

// Settings as a real machine holds them, in the form this Windows' editor
// exports them: zones, a proxy, binary blobs wrapped over lines, every kind of
// value, names and data beyond ASCII.
constexpr char kReadBackKey[] = "HKEY_CURRENT_USER\\Software\\Mirvane Read Back";

// The bytes follow the deterministic pattern (i*37+11)&0xFF. A line is broken with a backslash and
// CR LF once it passes 76 characters and more bytes follow, and continuations start with two
// spaces. For "\"Blob\"=" the first line holds 22 bytes (11 + 3·22 = 77 characters) and each
// continuation holds 25 (2 + 3·25 = 77).
std::string Wrapped(const std::string& head, int bytes) {
    std::string line = head + "hex:";
    std::string text;
    for (int i = 0; i < bytes; ++i) {
        char hex[4];
        snprintf(hex, sizeof hex, "%02x", (i * 37 + 11) & 0xFF);
        line += hex;
        if (i + 1 < bytes) line += ",";
        if (line.size() > 76 && i + 1 < bytes) {
            text += line + "\\\r\n";
            line = "  ";
        }
    }
    return text + line + "\r\n";
}

// The main key gets thirteen values covering the default @, an empty string, escaped quotes and
// backslashes, dword, hex(2), hex(7), hex(b), an empty hex value and a wrapped blob. Below it are
// nested subkeys and non-ASCII names.
std::string RealWorldExport() {
    const std::string key = kReadBackKey;
    return "Windows Registry Editor Version 5.00\r\n\r\n[" + key +
           "]\r\n@=\"default\"\r\n\"Empty\"=\"\"\r\n\"Start Page\"=\"http://www.example.com/\"\r\n"
           "\"ProxyEnable\"=dword:00000001\r\n\"ProxyServer\"=\"proxy.example.com:8080\"\r\n"
           "\"ProxyOverride\"=\"<local>;*.example.com\"\r\n"
           "\"Quoted \\\"name\\\" \\\\ back\"=\"a \\\"b\\\" c\\\\d\"\r\n"
           "\"Cache\"=hex(2):25,00,55,00,53,00,45,00,52,00,50,00,52,00,4f,00,46,00,49,00,4c,00,45,"
           "00,25,00,00,00\r\n"
           "\"Languages\"=hex(7):65,00,6e,00,00,00,66,00,72,00,00,00,00,00\r\n"
           "\"Stamp\"=hex(b):00,80,3e,d5,de,b1,9d,01\r\n\"Nothing\"=hex:\r\n" +
           Wrapped("\"Blob\"=", 300) + "\"Café ünïcödé\"=\"Ελληνικά και Ελληνικά\"\r\n\r\n[" + key +
           "\\Connections]\r\n" + Wrapped("\"DefaultConnectionSettings\"=", 4096) +
           Wrapped("\"SavedLegacySettings\"=", 60) + "\r\n[" + key +
           "\\Zones\\0]\r\n\"DisplayName\"=\"Computer\"\r\n\"1200\"=dword:00000000\r\n"
           "\"Flags\"=dword:00000021\r\n\r\n[" +
           key + "\\Zones\\3]\r\n\"DisplayName\"=\"Internet\"\r\n\"1A10\"=dword:00000001\r\n\r\n[" +
           key + "\\Κλειδί ünïcödé]\r\n\"Ναι\"=\"ja\"\r\n\r\n";
}

TEST(RegistryWinTest, ReadsBackWhatTheRegistryEditorImportedAndTheCheckFindsItAll) {
    InTempDirectory here;
    const std::string text = RealWorldExport();
    std::string bytes = "\xFF\xFE";
    // The text is written as UTF-16 little-endian after the FF FE byte-order mark, low byte first
    // for each 16-bit unit.
    for (wchar_t c : Wide(text)) bytes += {static_cast<char>(c & 0xFF), static_cast<char>(c >> 8)};
    {
        HANDLE file = CreateFileA((here.path + "\\export.reg").c_str(), GENERIC_WRITE, 0, nullptr,
                                  CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(file, INVALID_HANDLE_VALUE);
        DWORD written = 0;
        WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
        CloseHandle(file);
    }
    // The key is cleared before the import, so whatever is read back can only come from this
    // import.
    RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\Mirvane Read Back");
    // /s imports without asking for confirmation.
    ASSERT_EQ(ProcessRunnerWin().RunHidden("regedit", "/s export.reg", here.path), 0u);

    // The same bytes the editor imported are parsed, and the parsed content is then compared with
    // the live registry.
    ExportReading backup = ReadRegistryExport(bytes);
    ASSERT_FALSE(backup.fault) << backup.fault.line << " " << backup.fault.problem;
    RegistryWin registry;
    RegistryCheck check = CheckRegistryHolds(backup.content, registry);
    // Googletest evaluates the streamed message only when the expectation fails, that is only when
    // a difference exists, so the dereference never sees an empty one.
    EXPECT_FALSE(check.difference) << DescribeDifference(*check.difference);
    EXPECT_EQ(check.unreadableKey, "");

    RegistryKeyContent content;
    ASSERT_EQ(registry.ReadKey(kReadBackKey, content), 0u);
    // Subkey order is not fixed, so the list is sorted. It holds only the direct subkeys; Zones\0
    // and Zones\3 lie one level deeper.
    std::sort(content.subkeys.begin(), content.subkeys.end());
    EXPECT_EQ(content.subkeys,
              (std::vector<std::string>{"Connections", "Zones", "Κλειδί ünïcödé"}));
    // Thirteen matches the value lines of the main key in RealWorldExport, the default @ included.
    EXPECT_EQ(content.values.size(), 13u);

    // A value Windows changed afterwards is found, and named with both its data.
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Mirvane Read Back\\Zones\\3", 0,
                            KEY_SET_VALUE, &key),
              ERROR_SUCCESS);
    DWORD three = 3;
    // The dword changes from 1 to 3, so the described difference must name both its data.
    RegSetValueExA(key, "1A10", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&three), 4);
    RegCloseKey(key);
    check = CheckRegistryHolds(backup.content, registry);
    ASSERT_TRUE(check.difference);
    EXPECT_EQ(DescribeDifference(*check.difference),
              "the value \"1A10\" of the key \"" + std::string(kReadBackKey) +
                  "\\Zones\\3\" is dword:00000003 instead of dword:00000001");
    RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\Mirvane Read Back");
}

// In any locale: twelve names, each its own, so that every label names one month;
// in an English one, the English abbreviations.
TEST(LocaleMonthNamesTest, AreTwelveDifferentNamesAndEnglishInAnEnglishLocale) {
    auto names = LocaleMonthNames().abbreviations;
    for (std::size_t i = 0; i < names.size(); ++i) {
        EXPECT_FALSE(names[i].empty()) << i;
        for (std::size_t j = 0; j < i; ++j) EXPECT_NE(names[i], names[j]) << i << " " << j;
    }
    // The exact names are checked only when the user's primary language is English; every other
    // locale only has to give distinct, non-empty names.
    if (PRIMARYLANGID(LANGIDFROMLCID(GetUserDefaultLCID())) == LANG_ENGLISH) {
        EXPECT_EQ(names, MonthNames::English().abbreviations);
    }
}

// The restore lock is one mutex of the machine's global namespace for the folder:
// a backup takes it again inside the restore that holds it, and another copy
// (here a second lock of the same folder) finds it taken until the last release.
TEST(RestoreLockWinTest, IsGlobalTakenAgainByItsHolderAndRefusedToAnother) {
    e2e::TempFolder folder;
    const std::wstring name = FolderLockName(folder.path(), L"Mirvane-restore-");
    // rfind with position 0 matches only at the start, so this checks that the name begins with
    // the global-namespace prefix.
    EXPECT_EQ(name.rfind(L"Global\\Mirvane-restore-", 0), 0u);
    // Opening by name succeeds only while some handle still keeps the named mutex alive.
    auto exists = [&] {
        UniqueHandle mutex(OpenMutexW(SYNCHRONIZE, FALSE, name.c_str()));
        return static_cast<bool>(mutex);
    };
    RestoreLockWin mine(folder.path());
    RestoreLockWin other(folder.path());
    ASSERT_TRUE(mine.Take());
    EXPECT_TRUE(exists());
    // The holder takes it a second time, so two releases are needed before another lock can have
    // it.
    EXPECT_TRUE(mine.Take()) << "the holder takes it again";
    EXPECT_FALSE(other.Take());
    mine.Release();
    EXPECT_FALSE(other.Take()) << "held until the last release";
    mine.Release();
    // After the second release the name no longer opens, so no handle to it is left. The next Take
    // by `other` creates it anew, and now `mine` is the one refused.
    EXPECT_FALSE(exists());
    EXPECT_TRUE(other.Take());
    EXPECT_FALSE(mine.Take());
    other.Release();
}

// A restore holds no file larger than any file is read to.
TEST(FileHoldWinTest, AFileLargerThan64MbIsNotReadAndSaysWhy) {
    e2e::TempFolder folder;
    // The sizes are exactly 64 MiB and one byte more, so the limit includes 64 MiB itself.
    for (LONGLONG size : {64LL << 20, (64LL << 20) + 1}) {
        const std::string path = folder / ("IEhkcu" + std::to_string(size) + ".dat");
        {
            UniqueFile file(CreateFileW(Wide(path).c_str(), GENERIC_WRITE, 0, nullptr,
                                        CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
            ASSERT_TRUE(file);
            // The file is grown by moving the pointer and setting its end, without writing 64 MiB
            // of data.
            LARGE_INTEGER end{};
            end.QuadPart = size;
            ASSERT_TRUE(SetFilePointerEx(file.get(), end, nullptr, FILE_BEGIN));
            ASSERT_TRUE(SetEndOfFile(file.get()));
        }
        FileHoldWin hold;
        std::string bytes;
        std::string heldPath;
        ErrorCode code = hold.HoldAndRead(path, bytes, heldPath);
        const bool tooLarge = size > (64LL << 20);
        // Only the file one byte over the limit gives ERROR_FILE_TOO_LARGE, and in that case no
        // bytes are read.
        EXPECT_EQ(code, tooLarge ? ERROR_FILE_TOO_LARGE : ERROR_SUCCESS) << size;
        EXPECT_EQ(bytes.size(), tooLarge ? 0u : static_cast<std::size_t>(size)) << size;
        hold.ReleaseAll();
        DeleteFileW(Wide(path).c_str());
    }
}

}  // namespace
