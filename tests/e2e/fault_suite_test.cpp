// Faults a user can meet, one row each: the program says clearly what happened,
// and nothing that should stay is lost. The program folder's files are compared
// before and after; for Mirvane also the five keys it backs up.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>

#include "common/win/wide_text.h"
#include "doubles/sealed_log.h"
#include "e2e/mirvane_e2e.h"
#include "e2e/what_stays.h"
#include "pondrel/win/pondrel_ids.h"
#include "uninstal/win/frm_front_page_ids.h"

using namespace e2e;
using namespace mirvane_e2e;

namespace {

struct Expected {
    std::string title;
    std::string text;
};

// One installation in a folder of its own, and what a row expects of it.
struct Scene {
    TempFolder parent;
    std::string program;          // the program folder, inside parent
    std::string temp;             // where Uninstal's batch goes
    std::set<std::string> mayGo;  // files of the program folder that the run removes
    bool batchRuns = true;
    std::string skip;  // why the row cannot be set up here
    std::optional<Immutable> frozen;
    std::optional<MovedAside> regedit;
};

struct Row {
    const char* name;
    const char* folderName;
    std::function<void(Scene&)> setUp;
    // Drives the program to its end and gives the files as they were at the end
    // of its work (for Uninstal: while its last box is up).
    std::function<Files(Scene&)> run;
};

void PrintTo(const Row& row, std::ostream* os) {
    *os << row.name;
}

const std::string kHeader = kLogHeader;
const std::string kSuccess = "Mirvane program files successfully uninstalled.";

// What the installer leaves: the program's files, which the log lists, and a
// backup folder of Mirvane's, which it does not.
void Install(Scene& s, const std::string& extraLog = "") {
    Copy(KitFile("Uninstal.exe"), s.program + "\\Uninstal.exe");
    Put(s.program + "\\Mirvane.exe", "MZ");
    Put(s.program + "\\Mirvane Help.hlp", "help");
    MakeFolderAt(s.program + "\\230115143022");
    Put(s.program + "\\230115143022\\FreeText.txt", "kept\r\n");
    Put(s.program + "\\Instal.log",
        Sealed(kHeader + "\r\nMirvane<Caption\r\nMirvane.exe<DeleteFile\r\n" +
               "Mirvane Help.hlp<DeleteFile\r\nInstal.log<DeleteFile\r\n" + extraLog));
    s.mayGo = {"Mirvane.exe", "Mirvane Help.hlp", "Instal.log"};
}

// Uninstal started, confirmed and its boxes answered; the boxes it showed must be
// the expected ones.
Files RunUninstal(Scene& s, const std::vector<Expected>& expected,
                  const std::function<void(HWND)>& checkPage = nullptr) {
    Files atEnd;
    const std::string batch = s.temp + "\\~eraseme.bat";
    // A batch written now would replace this one.
    const std::string sentinel = "rem left by the fault suite\r\n";
    if (!s.batchRuns) Put(batch, sentinel);
    UniqueFile held;
    App app(s.program + "\\Uninstal.exe", s.program);
    HWND window = app.WaitWindow("Uninstal");
    EXPECT_TRUE(window) << Screenshot("fault-uninstal-nopage");
    if (!window) return Snapshot(s.program);
    if (checkPage) checkPage(window);
    Press(window, front_page::cmdUninstal);
    Box box = app.WaitBox();
    EXPECT_EQ(box.title, "Confirm uninstal");
    Answer(box, IDYES);
    WaitFor([&] { return !IsWindow(box.hwnd); });
    for (std::size_t i = 0; i < expected.size(); ++i) {
        box = app.WaitBox();
        EXPECT_TRUE(box) << Screenshot("fault-uninstal-nobox");
        if (!box) break;
        EXPECT_EQ(box.title, expected[i].title);
        EXPECT_EQ(box.text, expected[i].text);
        if (i + 1 == expected.size()) atEnd = Snapshot(s.program);
        if (i + 1 == expected.size() && s.batchRuns) {
            // Held as another program may hold it: the batch waits where it was
            // written, so that its place can be seen. The check that the
            // executable can go is behind us.
            held.reset(CreateFileW(Wide(s.program + "\\Uninstal.exe").c_str(), GENERIC_READ,
                                   FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
            EXPECT_TRUE(held);
        }
        Answer(box, IDOK);
        WaitFor([&] { return !IsWindow(box.hwnd); });
    }
    EXPECT_TRUE(app.WaitExit());
    if (s.batchRuns) {
        EXPECT_TRUE(WaitFor([&] { return Exists(batch); })) << "the batch is in " << s.temp;
        held.reset();
        // The batch takes the uninstaller once it is free, then itself.
        EXPECT_TRUE(WaitFor([&] { return !Exists(s.program + "\\Uninstal.exe"); }, 30000));
        EXPECT_TRUE(WaitFor([&] { return !Exists(batch); }, 30000));
    } else {
        EXPECT_EQ(Get(batch), sentinel) << "no batch was written";
        EXPECT_TRUE(Exists(s.program + "\\Uninstal.exe"));
        DeleteFileW(Wide(batch).c_str());
    }
    return atEnd;
}

// Mirvane's refusal of a backup whose export was cut to nothing: asked to restore
// it, without a fresh backup first.
Files RestoreTruncated(Scene& s) {
    App app(s.program + "\\Mirvane.exe", s.program);
    HWND window = app.WaitWindow(kCaption);
    EXPECT_TRUE(window) << Screenshot("fault-mirvane-nowindow");
    if (!window) return Snapshot(s.program);
    Box box = StartRestore(app, window, IDNO);
    EXPECT_EQ(box.title, "Make a backup first?");
    box = app.WaitBox(30000);
    EXPECT_TRUE(box) << Screenshot("fault-mirvane-norefusal");
    EXPECT_EQ(box.title, "Mirvane");
    EXPECT_EQ(box.text, "The backup \"" + Label("230115143022") +
                            "\" cannot be restored: its file \"" + s.program +
                            "\\230115143022\\IEhkcu.dat\" is empty. The settings were not "
                            "changed.");
    Answer(box, IDOK);
    EXPECT_TRUE(WaitFor([&] { return IsEnabled(window, keldor_id::cmdExit); }));
    Press(window, keldor_id::cmdExit);
    EXPECT_TRUE(app.WaitExit());
    return Snapshot(s.program);
}

Files FirstBackupFails(Scene& s, const std::string& start, const std::string& inside = "");

// Mirvane started without backups makes its first one; the folder takes none.
Files FirstBackupRefused(Scene& s) {
    return FirstBackupFails(s, "The backup folder \"" + s.program + "\\", "\" could not be made");
}

// A copied kit as Pondrel finds it: the installer, its library, a script and the
// packed log.
const std::string kPackedLog = kHeader + "\r\nMirvane<Caption\r\nMirvane.exe<DeleteFile\r\n";
void CopyKit(Scene& s) {
    for (const char* file : {"Pondrel.exe", "Stkit432.dll"}) {
        Copy(KitFile(file), s.program + "\\" + file);
    }
    Put(s.program + "\\Mirvane.exe", "MZ");
    Put(s.program + "\\Links.lst",
        "Mirvane.exe<StartMenu>Mirvane\r\nFault Tools<StartMenuFolder\r\n");
    Put(s.program + "\\Instal.log", kPackedLog);
    s.mayGo = {"Links.lst", "Instal.log"};
}

// Pondrel left without shortcuts: the log sealed, then the boxes expected after it.
// The log is checked here and left out of the files compared.
Files LeaveWithoutShortcuts(Scene& s, const std::vector<Expected>& expected) {
    App app(s.program + "\\Pondrel.exe", s.program);
    HWND welcome = app.WaitWindow("Drag and Drop Installation");
    EXPECT_TRUE(welcome) << Screenshot("fault-pondrel-nopage");
    if (!welcome) return Snapshot(s.program);
    Press(welcome, pondrel_ids::cmdCreateLink);
    HWND page = app.WaitWindow("Creating Start Menu Links");
    EXPECT_TRUE(page);
    Press(page, pondrel_ids::cmdNO);
    Box box = app.WaitBox();
    EXPECT_EQ(box.title, "Are you sure?");
    Answer(box, IDYES);
    WaitFor([&] { return !IsWindow(box.hwnd); });
    for (const auto& want : expected) {
        box = app.WaitBox();
        EXPECT_EQ(box.title, want.title);
        EXPECT_EQ(box.text, want.text);
        Answer(box, IDOK);
        WaitFor([&] { return !IsWindow(box.hwnd); });
    }
    EXPECT_TRUE(app.WaitExit());
    EXPECT_EQ(Get(s.program + "\\Instal.log"), Sealed(kPackedLog));
    if (s.batchRuns) {
        EXPECT_TRUE(WaitFor([&] { return !Exists(s.program + "\\Pondrel.exe"); }, 30000));
        EXPECT_TRUE(WaitFor([&] { return !Exists(s.temp + "\\~eraseme.bat"); }, 30000));
    }
    Files atEnd = Snapshot(s.program);
    atEnd.erase("Instal.log");
    return atEnd;
}

// Temp as the programs started next see it, until the row ends.
class TempSetTo {
  public:
    explicit TempSetTo(const std::string& temp) {
        wchar_t old[MAX_PATH];
        const DWORD length = GetEnvironmentVariableW(L"Temp", old, MAX_PATH);
        if (length && length < MAX_PATH) old_ = old;
        hadOne_ = length && length < MAX_PATH;
        SetEnvironmentVariableW(L"Temp", Wide(temp).c_str());
    }
    ~TempSetTo() { SetEnvironmentVariableW(L"Temp", hadOne_ ? old_.c_str() : nullptr); }
    TempSetTo(const TempSetTo&) = delete;
    TempSetTo& operator=(const TempSetTo&) = delete;

  private:
    std::wstring old_;
    bool hadOne_ = false;
};

std::string WindowsFolder() {
    char path[MAX_PATH];
    UINT length = GetWindowsDirectoryA(path, sizeof path);
    return std::string(path, length);
}

// Mirvane started in an empty folder makes its first backup; this one must fail
// with the box that starts as given, holds `inside` and ends as every failed
// backup's does, and leave no folder.
Files FirstBackupFails(Scene& s, const std::string& start, const std::string& inside) {
    App app(s.program + "\\Mirvane.exe", s.program);
    Box box = app.WaitBox(30000);
    EXPECT_TRUE(box) << Screenshot("fault-mirvane-nobox");
    EXPECT_EQ(box.title, "Mirvane");
    EXPECT_EQ(box.text.rfind(start, 0), 0u) << box.text;
    EXPECT_NE(box.text.find(inside), std::string::npos) << box.text;
    const std::string end = "\r\nNo backup was made.";
    EXPECT_TRUE(box.text.size() > end.size() &&
                box.text.substr(box.text.size() - end.size()) == end)
        << box.text;
    Answer(box, IDOK);
    HWND window = app.WaitWindow(kCaption);
    EXPECT_TRUE(window);
    if (window) Press(window, keldor_id::cmdExit);
    EXPECT_TRUE(app.WaitExit());
    return Snapshot(s.program);
}

const Row kRows[] = {
    {"MirvaneWithoutTheSystemsRegistryEditorMakesNoBackup", "Kit",
     [](Scene& s) {
         CopyFileA(KitFile("Mirvane.exe").c_str(), (s.program + "\\Mirvane.exe").c_str(), FALSE);
         s.regedit.emplace(WindowsFolder() + "\\regedit.exe");
         if (!s.regedit->moved) s.skip = "the Windows folder's regedit.exe cannot be moved here";
     },
     [](Scene& s) {
         Files atEnd =
             FirstBackupFails(s, "The registry editor could not be started to back up the key \"");
         s.regedit.reset();
         return atEnd;
     }},
    {"MirvaneWithAKeyItMayNotReadMakesNoBackup", "Kit",
     [](Scene& s) {
         CopyFileA(KitFile("Mirvane.exe").c_str(), (s.program + "\\Mirvane.exe").c_str(), FALSE);
     },
     [](Scene& s) {
         UnreadableKey key("Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings");
         EXPECT_TRUE(key.denied);
         return FirstBackupFails(
             s,
             "The registry key "
             "\"HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Internet "
             "Settings\" could not be read: ");
     }},
    {"MirvaneListsBackupsWithTheEncryptedBit", "Kit",
     [](Scene& s) {
         CopyFileA(KitFile("Mirvane.exe").c_str(), (s.program + "\\Mirvane.exe").c_str(), FALSE);
         const std::string backup = s.program + "\\230115143022";
         CreateDirectoryA(backup.c_str(), nullptr);
         for (const char* file : kBackupFiles) {
             Put(backup + "\\" + file,
                 std::string(file) == "CleanIE.dat" ? kResetText : "REGEDIT4\r\n");
         }
         SetFileAttributesA(backup.c_str(), FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_ENCRYPTED |
                                                FILE_ATTRIBUTE_NOT_CONTENT_INDEXED);
         if (!(GetFileAttributesA(backup.c_str()) & FILE_ATTRIBUTE_ENCRYPTED)) {
             s.skip = "this volume keeps no encrypted bit on folders";
         }
     },
     [](Scene& s) {
         App app(s.program + "\\Mirvane.exe", s.program);
         HWND window = app.WaitWindow(kCaption);
         EXPECT_TRUE(window);
         if (window) {
             EXPECT_EQ(ListItems(List(window)), std::vector<std::string>{Label("230115143022")});
             Press(window, keldor_id::cmdExit);
         }
         EXPECT_TRUE(app.WaitExit());
         return Snapshot(s.program);
     }},
    {"PondrelInAFolderBeyondAsciiSealsTheLogAndRemovesItself", "Ünïcödé Kit",
     [](Scene& s) {
         CopyKit(s);
         s.mayGo.insert({"Pondrel.exe", "Stkit432.dll"});
     },
     [](Scene& s) { return LeaveWithoutShortcuts(s, {}); }},
    // Curly quotes have no form in the OEM code page: the batch names the folder
    // by its short form, which Wine keeps for every long name.
    {"PondrelInAFolderTheOemCodePageLacksRemovesItselfThroughItsShortName", "Kit “x”",
     [](Scene& s) {
         CopyKit(s);
         s.mayGo.insert({"Pondrel.exe", "Stkit432.dll"});
     },
     [](Scene& s) { return LeaveWithoutShortcuts(s, {}); }},
    {"TempUnsetUninstalUsesTheSystemTemporaryFolder", "Kit", [](Scene& s) { Install(s); },
     [](Scene& s) {
         // For the program started next only: no Temp, and a system temporary
         // folder of the row's own, through TMP, which Windows looks at first.
         s.parent.MakeFolder("System Temp");
         char temp[MAX_PATH], tmp[MAX_PATH];
         DWORD tempLength = GetEnvironmentVariableA("Temp", temp, sizeof temp);
         DWORD tmpLength = GetEnvironmentVariableA("TMP", tmp, sizeof tmp);
         struct Restore {
             const char* temp;
             const char* tmp;
             ~Restore() {
                 SetEnvironmentVariableA("Temp", temp);
                 SetEnvironmentVariableA("TMP", tmp);
             }
         } restore{tempLength ? temp : nullptr, tmpLength ? tmp : nullptr};
         SetEnvironmentVariableA("Temp", nullptr);
         SetEnvironmentVariableA("TMP", (s.parent / "System Temp").c_str());
         s.temp = TempPath();
         EXPECT_EQ(s.temp, s.parent / "System Temp");
         return RunUninstal(s, {{"Successfully removed", kSuccess}});
     }},
    {"AForeignDesktopPathIsShownSkippedAndNotTouched", "Kit",
     [](Scene& s) {
         s.parent.MakeFolder("Elsewhere");
         Put(s.parent / "Elsewhere\\Mirvane.lnk", "not ours");
         Install(s, "Mirvane.lnk<DeskTopLink\r\n" + (s.parent / "Elsewhere") + "<DeskTopPath\r\n");
     },
     [](Scene& s) {
         // The last box says what was left, and where.
         const std::string left =
             "\r\n\r\nThese shortcuts were left in place and can be deleted by hand: " +
             (s.parent / "Elsewhere\\Mirvane.lnk") + ".";
         Files atEnd = RunUninstal(s, {{"Successfully removed", kSuccess + left}}, [](HWND window) {
             EXPECT_EQ(ItemText(window, front_page::lblDeskTopLink), "(skipped) Mirvane.lnk");
         });
         EXPECT_EQ(Get(s.parent / "Elsewhere\\Mirvane.lnk"), "not ours");
         return atEnd;
     }},
    {"AFolderNameBeyondAsciiIsRemovedAsListed", "Ünïcödé Kit", [](Scene& s) { Install(s); },
     [](Scene& s) {
         return RunUninstal(s, {{"Successfully removed", kSuccess}});
     }},
    {"AFolderNameTheOemCodePageLacksIsRemovedThroughItsShortName", "Kit “x”",
     [](Scene& s) { Install(s); },
     [](Scene& s) {
         return RunUninstal(s, {{"Successfully removed", kSuccess}});
     }},
    // Neither the OEM code page nor a short name holds a Temp named in Greek that
    // is not there (a volume without short names looks the same to the batch).
    {"ATempTheBatchCannotNameIsLeftToTheUser", "Kit",
     [](Scene& s) {
         Install(s);
         s.batchRuns = false;
     },
     [](Scene& s) {
         wchar_t temp[MAX_PATH];
         DWORD tempLength = GetEnvironmentVariableW(L"Temp", temp, MAX_PATH);
         struct Restore {
             const wchar_t* temp;
             ~Restore() { SetEnvironmentVariableW(L"Temp", temp); }
         } restore{tempLength ? temp : nullptr};
         const std::string parent = s.parent.path();
         const std::wstring greek =
             std::wstring(parent.begin(), parent.end()) + L"\\\x039A\x03B9\x03C4 Temp";
         SetEnvironmentVariableW(L"Temp", greek.c_str());
         return RunUninstal(s, {{"Successfully removed", kSuccess},
                                {"Remove by hand",
                                 "The uninstaller could not remove itself. Please delete the "
                                 "program folder by hand:\r\n" +
                                     s.program}});
     }},
    // A Temp that takes no file (full, gone, or one the user may not write): no
    // batch, and the last box says that the uninstaller stays, and where.
    {"ATempThatTakesNoBatchLeavesTheUninstallerToTheUser", "Kit",
     [](Scene& s) {
         Install(s);
         s.batchRuns = false;
     },
     [](Scene& s) {
         TempSetTo temp(s.parent / "No Temp");
         return RunUninstal(s, {{"Successfully removed", kSuccess},
                                {"Remove by hand",
                                 "The uninstaller could not remove itself. Please delete the "
                                 "program folder by hand:\r\n" +
                                     s.program}});
     }},
    {"ATempThatTakesNoBatchLeavesTheInstallerToTheUser", "Kit",
     [](Scene& s) {
         CopyKit(s);
         s.batchRuns = false;
     },
     [](Scene& s) {
         TempSetTo temp(s.parent / "No Temp");
         return LeaveWithoutShortcuts(
             s, {{"Remove by hand",
                  "The installer could not remove itself. Please delete Pondrel.exe and "
                  "Stkit432.dll from the program folder by hand:\r\n" +
                      s.program}});
     }},
    // With delayed expansion on (Wine's cmd never turns it on by itself), the
    // batch would read "Apps!" as "Apps" and delete the neighbour's uninstaller.
    {"AFolderNamedWithABangRemovesOnlyItsOwnUninstaller", "Apps!",
     [](Scene& s) {
         Install(s);
         s.parent.MakeFolder("Apps");
         Put(s.parent / "Apps\\Uninstal.exe", "MZ");
     },
     [](Scene& s) {
         Files atEnd = RunUninstal(s, {{"Successfully removed", kSuccess}});
         EXPECT_EQ(Get(s.parent / "Apps\\Uninstal.exe"), "MZ");
         return atEnd;
     }},
    {"AnUninstallerThatCannotBeDeletedIsLeftToTheUser", "Kit",
     [](Scene& s) {
         Install(s);
         s.batchRuns = false;
         const std::string exe = s.program + "\\Uninstal.exe";
         s.frozen.emplace(exe, false);
         if (!s.frozen->set) s.skip = "no immutable flag here (Wine's chattr)";
     },
     [](Scene& s) {
         return RunUninstal(s, {{"Successfully removed",
                                 kSuccess +
                                     "\r\n\r\nThe program folder must be removed by hand, with "
                                     "administrator rights:\r\n" +
                                     s.program}});
     }},
    {"MirvaneRefusesAnExportCutToNothingAndNoKeyChanges", "Kit",
     [](Scene& s) {
         CopyFileA(KitFile("Mirvane.exe").c_str(), (s.program + "\\Mirvane.exe").c_str(), FALSE);
         CreateDirectoryA((s.program + "\\230115143022").c_str(), nullptr);
         for (const char* file : kBackupFiles) {
             Put(s.program + "\\230115143022\\" + file,
                 std::string(file) == "CleanIE.dat" ? kResetText : "REGEDIT4\r\n");
         }
         Put(s.program + "\\230115143022\\FreeText.txt", "cut\r\n");
         Put(s.program + "\\230115143022\\IEhkcu.dat", "");
     },
     RestoreTruncated},
    {"MirvaneInAFolderThatTakesNoNewEntryMakesNoBackupAndNoKeyChanges", "Kit",
     [](Scene& s) {
         CopyFileA(KitFile("Mirvane.exe").c_str(), (s.program + "\\Mirvane.exe").c_str(), FALSE);
         // The read-only attribute stops nothing under Wine as root; this does.
         s.frozen.emplace(s.program, true);
         if (!s.frozen->set) s.skip = "no immutable flag here (Wine's chattr)";
     },
     FirstBackupRefused},
};

class FaultSuiteTest : public ::testing::TestWithParam<Row> {};

TEST_P(FaultSuiteTest, SaysWhatHappenedAndLosesNothing) {
    const Row& row = GetParam();
    Scene scene;
    scene.program = scene.parent / row.folderName;
    ASSERT_TRUE(MakeFolderAt(scene.program)) << scene.program;
    scene.temp = TempPath();
    row.setUp(scene);
    if (!scene.skip.empty()) GTEST_SKIP() << scene.skip;
    const Files before = Snapshot(scene.program);
    const std::string keys = MirvaneKeys();

    Files after = row.run(scene);

    Files expected = before;
    for (const auto& name : scene.mayGo) expected.erase(name);
    EXPECT_EQ(after, expected);
    EXPECT_EQ(MirvaneKeys(), keys);
}

INSTANTIATE_TEST_SUITE_P(Rows, FaultSuiteTest, ::testing::ValuesIn(kRows),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
