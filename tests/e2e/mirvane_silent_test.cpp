// Mirvane run from a command line, as a deployment tool runs it: no window, the
// exit code and lines as the usage text says, and the settings as the window
// leaves them.
#include <gtest/gtest.h>

#include "e2e/mirvane_e2e.h"
#include "e2e/silent_run.h"

using namespace e2e;
using namespace mirvane_e2e;

namespace {

// The test key in the full form that /COMPARE prints at the start of each line that differs.
const std::string kTestKeyPath = std::string("HKEY_CURRENT_USER\\") + kTestKey;

// Each test builds its own fixture: a fresh folder with Mirvane.exe copied in, and the test key
// set to Colour=before. The folder is the working directory and the backup store for every run.
struct Silent {
    TempFolder folder;
    Silent() {
        folder.CopyKitFile("Mirvane.exe");
        // The key is deleted first so that anything earlier tests added under it, such as subkeys,
        // is gone; the result is ignored because the key may not exist.
        Reg("delete \"" + kHkcuTestKey + "\" /f");
        Reg("add \"" + kHkcuTestKey + "\" /v Colour /d before /f");
    }
    // Runs Mirvane with a limit of 120000 ms. It only expects that the run ended and opened no
    // window, so the caller still gets the run back and can check the exit code and output itself.
    SilentRun Run(const std::string& arguments) {
        SilentRun run = RunSilent(folder / "Mirvane.exe", arguments, folder.path(), 120000);
        EXPECT_TRUE(run.ended) << arguments;
        EXPECT_EQ(run.windows, std::vector<std::string>{}) << arguments;
        return run;
    }
    // The names of the folder's files and folders.
    std::vector<std::string> Names() const {
        // Used to prove that a rejected line wrote nothing, not even its log, by comparing two
        // listings of the same folder. If the folder cannot be searched, the list comes back
        // empty.
        std::vector<std::string> names;
        WIN32_FIND_DATAW data;
        UniqueFind find(FindFirstFileW(Wide(folder / "*").c_str(), &data));
        if (!find) return names;
        do {
            std::string name = Utf8(data.cFileName);
            if (name != "." && name != "..") names.push_back(name);
        } while (FindNextFileW(find.get(), &data));
        return names;
    }
};

// Mirvane started with the user's own rights, as a standard user starts it: the
// token Windows links to an administrator's. Not waited for.
UniqueHandle StartWithoutRights(const std::string& exe, const std::string& arguments,
                                const std::string& folder) {
    // Gets the limited token that is linked to this process's token and turns it into a primary
    // token, because CreateProcessAsUserW needs a primary one. If any step fails, the result is an
    // empty handle, which callers assert on.
    HANDLE own = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY | TOKEN_DUPLICATE, &own)) return {};
    UniqueHandle token(own);
    TOKEN_LINKED_TOKEN linked{};
    DWORD size = 0;
    if (!GetTokenInformation(token.get(), TokenLinkedToken, &linked, sizeof linked, &size))
        return {};
    UniqueHandle limited(linked.LinkedToken);
    HANDLE primary = nullptr;
    if (!DuplicateTokenEx(limited.get(), TOKEN_ALL_ACCESS, nullptr, SecurityImpersonation,
                          TokenPrimary, &primary))
        return {};
    UniqueHandle user(primary);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    // The path is quoted so that a folder with blanks stays one argument. A blank is added only
    // when there are arguments.
    std::wstring line = Wide("\"" + exe + "\"" + (arguments.empty() ? "" : " " + arguments));
    if (!CreateProcessAsUserW(user.get(), Wide(exe).c_str(), line.data(), nullptr, nullptr, FALSE,
                              CREATE_NO_WINDOW, nullptr, Wide(folder).c_str(), &startup, &info))
        return {};
    // Only the process handle is kept; the thread handle is never needed.
    CloseHandle(info.hThread);
    return UniqueHandle(info.hProcess);
}

// The same, waited for: its exit code.
DWORD RunWithoutRights(const std::string& exe, const std::string& arguments,
                       const std::string& folder) {
    UniqueHandle process = StartWithoutRights(exe, arguments, folder);
    // 0xFFFF means it never started or did not end within 120 s. The code also stays 0xFFFF if the
    // exit code cannot be read, so the checks for 740 or 1 fail instead of passing by chance.
    if (!process || WaitForSingleObject(process.get(), 120000) != WAIT_OBJECT_0) return 0xFFFF;
    DWORD code = 0xFFFF;
    GetExitCodeProcess(process.get(), &code);
    return code;
}

// Mirvane started with a command line, not waited for.
UniqueHandle Start(const std::string& exe, const std::string& arguments, const std::string& folder) {
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    // Unlike StartWithoutRights, this always adds a blank after the path; its only caller passes
    // arguments.
    std::wstring line = Wide("\"" + exe + "\" " + arguments);
    if (!CreateProcessW(Wide(exe).c_str(), line.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW,
                        nullptr, Wide(folder).c_str(), &startup, &info))
        return UniqueHandle();
    CloseHandle(info.hThread);
    return UniqueHandle(info.hProcess);
}

bool IsElevated(HANDLE process) {
    HANDLE own = nullptr;
    // A token that cannot be opened or queried counts as not elevated.
    if (!OpenProcessToken(process, TOKEN_QUERY, &own)) return false;
    UniqueHandle token(own);
    TOKEN_ELEVATION elevation{};
    DWORD size = 0;
    return GetTokenInformation(token.get(), TokenElevation, &elevation, sizeof elevation, &size) &&
           elevation.TokenIsElevated;
}

// The one backup the folder holds, made by /BACKUP with a note.
std::string BackUp(Silent& s, const std::string& note) {
    // The note is quoted so that a note with blanks stays one argument. If the folder has no
    // backups, an empty name is returned, which callers assert against.
    SilentRun run = s.Run("/BACKUP \"" + note + "\"");
    EXPECT_EQ(run.exitCode, 0u) << run.output;
    std::vector<std::string> names = BackupFolders(s.folder);
    return names.empty() ? std::string() : names.back();
}

TEST(MirvaneSilentTest, ADriftIsFoundByCompareAndPutBackByRestoreLatest) {
    Silent s;
    // The lowercase switch and a log path with a blank, quoted, check that both are accepted. Both
    // the output and the log file must then hold the same line.
    SilentRun backup = s.Run("/backup \"the baseline\" /LOG=\"run log.txt\"");
    ASSERT_EQ(backup.exitCode, 0u) << backup.output;
    const std::vector<std::string> names = BackupFolders(s.folder);
    ASSERT_EQ(names.size(), 1u);
    const std::string baseline = names[0];
    const std::string made = "Made the backup " + baseline + " (" + Label(baseline) + ").\r\n";
    EXPECT_EQ(backup.output, made);
    EXPECT_EQ(s.folder.Read("run log.txt"), made);
    // Every file a backup holds must be there. The note must land in FreeText.txt followed by
    // CRLF.
    for (const char* file : kBackupFiles) EXPECT_TRUE(s.folder.Has(baseline + "\\" + file)) << file;
    EXPECT_EQ(s.folder.Read(baseline + "\\FreeText.txt"), "the baseline\r\n");

    // /LIST prints one line per backup: folder name, label and note, separated by tabs.
    SilentRun list = s.Run("/LIST");
    EXPECT_EQ(list.exitCode, 0u);
    EXPECT_EQ(list.output, baseline + "\t" + Label(baseline) + "\tthe baseline\r\n");

    // Both compare outputs begin with this caption. Exit code 0 means no difference, and 1 means
    // at least one.
    const std::string caption = "Compare: " + Label(baseline) + " with current settings: ";
    SilentRun same = s.Run("/COMPARE LATEST");
    EXPECT_EQ(same.exitCode, 0u) << same.output;
    EXPECT_EQ(same.output, caption +
                               "The backup holds the current settings: restoring it would change "
                               "nothing.\r\n");

    ASSERT_TRUE(Reg("add \"" + kHkcuTestKey + "\" /v Colour /d after /f"));
    SilentRun drift = s.Run("/COMPARE LATEST /LOG=\"run log.txt\"");
    EXPECT_EQ(drift.exitCode, 1u);
    // The line that differs holds the key path, the value name, the backup's value and the current
    // value, separated by tabs. The log is appended to, so it holds the earlier backup line
    // followed by this one.
    const std::string found = caption + "1 value differs\r\n" + kTestKeyPath +
                              "\tColour\t\"before\"\t\"after\"\r\n";
    EXPECT_EQ(drift.output, found);
    EXPECT_EQ(s.folder.Read("run log.txt"), made + found);

    // Without /NOBACKUP, the restore makes a fresh backup of the settings it replaces, so the
    // folder then holds two backups.
    SilentRun restore = s.Run("/RESTORE LATEST");
    ASSERT_EQ(restore.exitCode, 0u) << restore.output;
    EXPECT_EQ(HkcuString(kTestKey, "Colour"), "before");
    const std::vector<std::string> after = BackupFolders(s.folder);
    ASSERT_EQ(after.size(), 2u) << "a fresh backup first";
    // The fresh backup is picked as whichever name is not the baseline, so the check does not
    // depend on the order of the list.
    const std::string fresh = after[0] == baseline ? after[1] : after[0];
    EXPECT_EQ(restore.output,
              "Restoring the backup " + baseline + " (" + Label(baseline) + ").\r\nMade the backup " +
                  fresh + " (" + Label(fresh) + ") of the settings it replaces.\r\nRestored the backup " +
                  baseline + " (" + Label(baseline) + "): the registry holds what it holds.\r\n");
    // The fresh backup holds the drift and is not the latest: the check settles.
    EXPECT_EQ(s.Run("/COMPARE LATEST").exitCode, 0u);
    // Restoring.txt must be gone once a restore has ended.
    EXPECT_FALSE(s.folder.Has("Restoring.txt"));
}

TEST(MirvaneSilentTest, ARestoreOfABackupAnotherCopyRestoresGives1618AndNothingIsLost) {
    Silent s;
    const std::string name = BackUp(s, "to restore");
    ASSERT_FALSE(name.empty());
    ASSERT_TRUE(Reg("add \"" + kHkcuTestKey + "\" /v Colour /d after /f"));

    WrappedRegistryEditor editor;
    ASSERT_TRUE(editor.placed);
    ImportGate gate;
    // /NOBACKUP keeps the first copy from making a backup, so the folder can be checked to hold
    // only the restored one at the end.
    UniqueHandle first =
        Start(s.folder / "Mirvane.exe", "/RESTORE " + name + " /NOBACKUP", s.folder.path());
    ASSERT_TRUE(first);
    // The wait lasts until the first copy has reached the editor's import and is held there, so
    // both commands below run while its restore holds the folder.
    ASSERT_TRUE(gate.WaitForImport());

    const std::string busy =
        "Another copy of Mirvane is restoring a backup from this folder. Please wait until it "
        "has finished, then try again.\r\n";
    SilentRun restore = s.Run("/RESTORE " + name);
    // 1618 means another copy holds the folder. /RESTORE prints its opening line before it is
    // refused, while /BACKUP prints only the refusal.
    EXPECT_EQ(restore.exitCode, 1618u);
    EXPECT_EQ(restore.output, "Restoring the backup " + name + " (" + Label(name) + ").\r\n" + busy);
    SilentRun backup = s.Run("/BACKUP");
    EXPECT_EQ(backup.exitCode, 1618u);
    EXPECT_EQ(backup.output, busy);
    gate.Open();
    ASSERT_EQ(WaitForSingleObject(first.get(), 120000), WAIT_OBJECT_0);
    // The code starts at 1 so that an exit code that cannot be read fails the check for 0.
    DWORD code = 1;
    GetExitCodeProcess(first.get(), &code);
    EXPECT_EQ(code, 0u);
    EXPECT_EQ(HkcuString(kTestKey, "Colour"), "before");
    EXPECT_EQ(BackupFolders(s.folder), std::vector<std::string>{name});
    for (const char* file : kBackupFiles) EXPECT_TRUE(s.folder.Has(name + "\\" + file)) << file;
    EXPECT_EQ(s.folder.Read(name + "\\FreeText.txt"), "to restore\r\n");
}

TEST(MirvaneSilentTest, AHostileLineIsNamedAndChangesNothing) {
    Silent s;
    const std::string name = BackUp(s, "kept");
    ASSERT_FALSE(name.empty());
    ASSERT_TRUE(Reg("add \"" + kHkcuTestKey + "\" /v Colour /d after /f"));
    const std::vector<std::string> before = s.Names();
    // Each line must end with exit code 87 and the named message. Most lines carry /LOG=x.log, so
    // an unchanged listing proves that no log was written for a rejected line.
    const struct {
        std::string line;
        std::string said;
    } cases[] = {
        {"/RESTORE LATEST /FORCE /LOG=x.log", "Unknown switch: /FORCE. Use /? to list the switches."},
        {"/RESTORE /LOG=x.log", "The switch /RESTORE needs a backup: its folder name, its label "
                                "as /LIST shows it, or LATEST."},
        {"/LIST /LOG", "The switch /LOG needs the log file's path: /LOG=\"path\"."},
        {"/BACKUP \"note /LOG=x.log", "A quotation mark in the command line is not closed."},
        {"/BACKUP " + std::string(32000, 'n') + " /LOG=x.log",
         "An argument of the command line is longer than 2048 characters."},
        {"/RESTORE 991231235959 /LOG=x.log",
         "The backup \"991231235959\" does not exist. Use /LIST to list the backups."},
        {"/COMPARE ..\\" + name + " /LOG=x.log",
         "The backup \"..\\" + name + "\" does not exist. Use /LIST to list the backups."},
    };
    for (const auto& c : cases) {
        SilentRun run = s.Run(c.line);
        EXPECT_EQ(run.exitCode, 87u) << c.said;
        EXPECT_EQ(run.output, c.said + "\r\n");
        EXPECT_EQ(s.Names(), before) << c.said << ": nothing written, not even the log";
        EXPECT_EQ(HkcuString(kTestKey, "Colour"), "after") << c.said;
    }
}

TEST(MirvaneSilentTest, AStandardUserComparesButIsToldThatARestoreNeedsTheRights) {
    Silent s;
    const std::string name = BackUp(s, "kept");
    ASSERT_FALSE(name.empty());
    ASSERT_TRUE(Reg("add \"" + kHkcuTestKey + "\" /v Colour /d after /f"));
    // The linked, limited token that RunWithoutRights uses exists only when this process is
    // elevated, as the message says Wine makes every program.
    EXPECT_TRUE(IsElevated(GetCurrentProcess())) << "Wine runs every program as an administrator";
    // Without rights, /RESTORE exits with 740 and says so in its log; the registry and the backups
    // stay as they were.
    EXPECT_EQ(RunWithoutRights(s.folder / "Mirvane.exe", "/RESTORE LATEST /LOG=r.log", s.folder.path()),
              740u);
    EXPECT_EQ(s.folder.Read("r.log"),
              "/RESTORE needs administrator rights, which this run does not have: run it as an "
              "administrator. Nothing was changed.\r\n");
    EXPECT_EQ(HkcuString(kTestKey, "Colour"), "after");
    EXPECT_EQ(BackupFolders(s.folder), std::vector<std::string>{name});
    // /COMPARE needs no rights: it runs and reports the drift with exit code 1.
    EXPECT_EQ(RunWithoutRights(s.folder / "Mirvane.exe", "/COMPARE LATEST /LOG=c.log", s.folder.path()),
              1u);
    EXPECT_NE(s.folder.Read("c.log").find("\tColour\t\"before\"\t\"after\"\r\n"), std::string::npos);
}

// Wine starts the copy that the shell's "runas" starts with the same rights: the
// copy started again opens its window and asks no more.
TEST(MirvaneSilentTest, AWindowedStartWithoutRightsStartsItselfAgainOnce) {
    Silent s;
    WriteBackup(s.folder, "230115143022", "one");
    // Started with no arguments, the copy without rights starts a copy of itself and exits with 0.
    UniqueHandle first = StartWithoutRights(s.folder / "Mirvane.exe", "", s.folder.path());
    ASSERT_TRUE(first);
    ASSERT_EQ(WaitForSingleObject(first.get(), 60000), WAIT_OBJECT_0) << "it ends once it has "
                                                                        "started the copy";
    DWORD code = 1;
    GetExitCodeProcess(first.get(), &code);
    EXPECT_EQ(code, 0u);
    HWND window = nullptr;
    // The window is assigned inside the wait, so the handle found is kept for afterwards.
    ASSERT_TRUE(WaitFor([&] { return (window = FindWindowW(nullptr, Wide(kCaption).c_str())); },
                        60000));
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    // SYNCHRONIZE allows the wait below, and query access allows IsElevated to open the copy's
    // token.
    UniqueHandle copy(OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid));
    ASSERT_TRUE(copy);
    EXPECT_FALSE(IsElevated(copy.get()));
    PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(WaitForSingleObject(copy.get(), 30000), WAIT_OBJECT_0);
    // With the copy closed, no window with the caption may remain, which shows that the copy did
    // not start yet another one.
    EXPECT_EQ(FindWindowW(nullptr, Wide(kCaption).c_str()), nullptr) << "no third copy";
}

TEST(MirvaneSilentTest, TheUsageTextGoesToTheOutput) {
    Silent s;
    // /? prints the usage text even beside another switch, exits with 0, and leaves the folder
    // without any backup.
    SilentRun run = s.Run("/LIST /?");
    EXPECT_EQ(run.exitCode, 0u);
    EXPECT_NE(run.output.find("/RESTORE backup [/NOBACKUP]"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("1618 another copy holds what the command needs"), std::string::npos);
    EXPECT_TRUE(BackupFolders(s.folder).empty());
}

}  // namespace
