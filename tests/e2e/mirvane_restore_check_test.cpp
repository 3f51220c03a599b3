// A restore checks itself against the registry: an import that the editor takes
// only in part, or a value changed after it, is told, and the settings of just
// before come back; what Windows adds to the keys is no fault.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>

#include "e2e/mirvane_e2e.h"

using namespace e2e;
using namespace mirvane_e2e;
using namespace keldor_id;

namespace {

// Longer than a key's name may be: the editor cannot make it, goes on and says
// nothing.
const std::string kTooLong(300, 'x');

// The box's text with the line breaks that keep it on the screen taken out, and
// whether it fits: the box breaks lines at blanks, so no run without one may be
// long.
std::string Unbroken(const std::string& text, bool& fits) {
    std::string out;
    std::size_t line = 0;
    fits = true;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text.compare(i, 4, "\r\n\r\n") == 0) {
            out += "\r\n\r\n";
            i += 3;
            line = 0;
        } else if (text.compare(i, 2, "\r\n") == 0) {
            ++i;
            line = 0;
        } else {
            out += text[i];
            line = text[i] == ' ' ? 0 : line + 1;
            fits = fits && line <= 64;
        }
    }
    return out;
}

TEST(MirvaneRestoreCheckTest,
     AnImportTheEditorTakesOnlyInPartIsToldAndTheSettingsOfJustBeforeComeBack) {
    TempFolder folder;
    std::vector<std::string> names{FirstBackupOfBefore(folder)};
    ASSERT_FALSE(names[0].empty());

    // The same settings, with one more key in the current user's export: one whose
    // name the registry refuses. The file itself is sound.
    const std::string damaged = "230115143022";
    folder.MakeFolder(damaged);
    for (const char* file : kBackupFiles) {
        folder.Write(damaged + "\\" + file, folder.Read(names[0] + "\\" + file));
    }
    folder.Write(damaged + "\\IEhkcu.dat",
                 folder.Read(damaged + "\\IEhkcu.dat") +
                     Utf16("[HKEY_CURRENT_USER\\" + std::string(kTestKey) + "\\" + kTooLong +
                           "]\r\n\"Lost\"=\"x\"\r\n\r\n"));
    ASSERT_TRUE(Reg("add \"" + kHkcuTestKey + "\" /v Colour /d after /f"));

    App app(folder / "Mirvane.exe", folder.path());
    HWND window = app.WaitWindow(kCaption, 30000);
    ASSERT_TRUE(window);
    ASSERT_EQ(ListItems(List(window)), (std::vector<std::string>{Label(damaged), Label(names[0])}));
    Box second = StartRestore(app, window, IDYES);
    ASSERT_TRUE(second);
    ASSERT_EQ(second.title, "Make a backup first?");

    Box told = app.WaitBox(60000);
    ASSERT_TRUE(told) << Screenshot("mirvane-restore-check-nobox");
    names = BackupFolders(folder);
    ASSERT_EQ(names.size(), 3u);
    const std::string before = names.back();  // made just now, the newest name
    EXPECT_EQ(told.title, "Mirvane");
    bool fits = false;
    EXPECT_EQ(Unbroken(told.text, fits),
              "The settings were not restored as the backup holds them: the key "
              "\"HKEY_CURRENT_USER\\" +
                  std::string(kTestKey) + "\\" + kTooLong +
                  "\" is missing.\r\n\r\nPut back the settings of just before the restore, from "
                  "the backup \"" +
                  Label(before) + "\"?");
    EXPECT_TRUE(fits) << told.text;
    EXPECT_TRUE(folder.Has("Restoring.txt")) << "the note stays until a restore is proved";
    RedrawWindow(told.hwnd, nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    Screenshot("mirvane-restore-check-told");
    Answer(told, IDYES);

    // The settings of just before, and the done burst once they are checked.
    EXPECT_TRUE(SawDone(window)) << Screenshot("mirvane-restore-check-nodone");
    EXPECT_TRUE(app.Windows().size() == 1u) << "no further box";
    EXPECT_EQ(HkcuString(kTestKey, "Colour"), "after");
    EXPECT_FALSE(HkcuKeyExists(std::string(kTestKey) + "\\" + kTooLong));
    EXPECT_FALSE(folder.Has("Restoring.txt"));
    EXPECT_TRUE(IsEnabled(window, cmdExit));

    Reg("delete \"" + kHkcuTestKey + "\" /f");
    Press(window, cmdExit);
    EXPECT_TRUE(app.WaitExit());
}

// Cut off after the reset file: the keys are gone, and the next start finds the
// note and puts back the settings of just before when asked.
TEST(MirvaneRestoreCheckTest, AStartAfterACutOffRestoreOffersTheSettingsOfJustBeforeBack) {
    TempFolder folder;
    const std::vector<std::string> names{FirstBackupOfBefore(folder)};
    ASSERT_FALSE(names[0].empty());
    const std::string restoring = "230115143022";
    folder.MakeFolder(restoring);
    for (const char* file : kBackupFiles) {
        folder.Write(restoring + "\\" + file, folder.Read(names[0] + "\\" + file));
    }
    // What a restore leaves when it is killed after the reset: the note, and the
    // test key deleted with the current user's Internet Explorer key.
    folder.Write("Restoring.txt", restoring + "\r\n" + names[0] + "\r\n");
    ASSERT_TRUE(Reg("delete \"" + kHkcuTestKey + "\" /f"));

    App app(folder / "Mirvane.exe", folder.path());
    Box asked = app.WaitBox(30000);
    ASSERT_TRUE(asked) << Screenshot("mirvane-cut-off-nobox");
    EXPECT_EQ(asked.title, "Mirvane");
    EXPECT_EQ(asked.text,
              "A restore of the backup \"" + Label(restoring) +
                  "\" was cut off before its result was checked. The Internet Explorer settings "
                  "may be only partly restored.\r\n\r\nYes: finish restoring \"" +
                  Label(restoring) +
                  "\".\r\nNo: put back the settings of just before, from the backup \"" +
                  Label(names[0]) +
                  "\".\r\nCancel: leave the settings as they are; you will be asked again at the "
                  "next start.");
    Drawn(asked.hwnd);
    Screenshot("mirvane-cut-off-asked");
    Answer(asked, IDNO);
    HWND window = app.WaitWindow(kCaption, 60000);
    ASSERT_TRUE(window);
    EXPECT_TRUE(WaitFor([&] { return !folder.Has("Restoring.txt"); }, 30000));
    EXPECT_EQ(HkcuString(kTestKey, "Colour"), "before");
    EXPECT_EQ(app.Windows().size(), 1u) << "no further box";

    Reg("delete \"" + kHkcuTestKey + "\" /f");
    Press(window, cmdExit);
    EXPECT_TRUE(app.WaitExit());
}

}  // namespace

// Two copies in one folder: while one is restoring, the other starts no restore
// of its own and says why; once the first is done, it can.
TEST(MirvaneRestoreCheckTest, WhileOneCopyRestoresTheOtherRefusesToAndSaysWhy) {
    TempFolder folder;
    folder.CopyKitFile("Mirvane.exe");
    ASSERT_TRUE(StartAndClose(folder));  // the first backup, made at start-up
    App first(folder / "Mirvane.exe", folder.path());
    HWND firstWindow = first.WaitWindow(kCaption, 30000);
    ASSERT_TRUE(firstWindow);
    App second(folder / "Mirvane.exe", folder.path());
    HWND secondWindow = second.WaitWindow(kCaption, 30000);
    ASSERT_TRUE(secondWindow);

    Box firstAsks = AskToRestore(first, firstWindow);
    ASSERT_TRUE(firstAsks);
    EXPECT_EQ(firstAsks.title, "Make a backup first?");
    Box refused = AskToRestore(second, secondWindow);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused.title, "Mirvane");
    EXPECT_EQ(refused.text,
              "Another copy of Mirvane is restoring a backup from this folder. Please wait until "
              "it has finished, then try again.");
    Screenshot("mirvane-restore-another-copy");
    Answer(refused, IDOK);
    ASSERT_TRUE(WaitFor([&] { return !IsWindow(refused.hwnd); }));

    Answer(firstAsks, IDCANCEL);
    ASSERT_TRUE(WaitFor([&] { return !IsWindow(firstAsks.hwnd); }));
    Box secondAsks = AskToRestore(second, secondWindow);
    ASSERT_TRUE(secondAsks);
    EXPECT_EQ(secondAsks.title, "Make a backup first?");
    Answer(secondAsks, IDCANCEL);
    ASSERT_TRUE(WaitFor([&] { return !IsWindow(secondAsks.hwnd); }));

    for (auto [app, window] : {std::pair{&first, firstWindow}, std::pair{&second, secondWindow}}) {
        Press(window, cmdExit);
        EXPECT_TRUE(app->WaitExit());
    }
}

namespace {

// The one backup made at start-up with the test key's Colour "before", then the
// Colour changed to "after"; Mirvane started again with the backup checked and
// the two questions answered, `backupFirst` to the second.
struct CheckedRestore {
    explicit CheckedRestore(const std::string& wish, bool backupFirst,
                            const std::function<void()>& beforeBackup = nullptr,
                            const std::string& renameTo = "")
        : wrapped(wish) {
        Reg("delete \"" + kHkcuTestKey + "\" /f");
        EXPECT_TRUE(Reg("add \"" + kHkcuTestKey + "\" /v Colour /d before /f"));
        if (beforeBackup) beforeBackup();
        EXPECT_TRUE(wrapped.placed);
        folder.CopyKitFile("Mirvane.exe");
        EXPECT_TRUE(StartAndClose(folder));
        names = BackupFolders(folder);
        EXPECT_EQ(names.size(), 1u);
        if (!renameTo.empty() && names.size() == 1) {
            EXPECT_TRUE(
                MoveFileW(Wide(folder / names[0]).c_str(), Wide(folder / renameTo).c_str()));
            names = {renameTo};
        }
        EXPECT_TRUE(Reg("add \"" + kHkcuTestKey + "\" /v Colour /d after /f"));
        app.emplace(folder / "Mirvane.exe", folder.path());
        window = app->WaitWindow(kCaption, 30000);
        if (!window) return;
        Box second = StartRestore(*app, window, backupFirst ? IDYES : IDNO);
        EXPECT_EQ(second.title, "Make a backup first?");
    }
    ~CheckedRestore() {
        Reg("delete \"" + kHkcuTestKey + "\" /f");
        if (!window) return;
        Press(window, cmdExit);
        EXPECT_TRUE(app->WaitExit());
    }
    bool SawDone() const {
        auto looks = Observe([&] { return PictureLook(window, imgComputer); },
                             [](const std::vector<int>& seen) {
                                 return std::find(seen.begin(), seen.end(), 1) != seen.end() &&
                                        seen.back() == 0;
                             },
                             60000);
        return std::find(looks.begin(), looks.end(), 1) != looks.end();
    }

    WrappedRegistryEditor wrapped;
    TempFolder folder;
    std::vector<std::string> names;
    std::optional<App> app;
    HWND window = nullptr;
};

bool NoCheckFolderInTemp() {
    WIN32_FIND_DATAW data;
    UniqueFind find(FindFirstFileW(Wide(TempPath() + "\\Mirvane check*").c_str(), &data));
    return !find;
}

// Windows writes into the keys as soon as they exist: a value and a subkey appear
// beside what was imported. The restore is proved all the same.
TEST(MirvaneRestoreCheckTest, WhatWindowsAddsAfterTheImportIsNoFault) {
    CheckedRestore restore("add:IEhkcu.dat", false);
    ASSERT_TRUE(restore.window);
    EXPECT_TRUE(restore.SawDone()) << Screenshot("mirvane-restore-added-nodone");
    EXPECT_EQ(restore.app->Windows().size(), 1u) << "no box";
    EXPECT_EQ(HkcuString(kTestKey, "Colour"), "before");
    EXPECT_EQ(HkcuString(kTestKey, "Added by Windows"), "x");
    EXPECT_TRUE(HkcuKeyExists(std::string(kTestKey) + "\\Added by Windows"));
    EXPECT_FALSE(restore.folder.Has("Restoring.txt"));
    EXPECT_TRUE(NoCheckFolderInTemp());
}

// A value of the backup changed after its import is named, and the settings of
// just before come back when asked.
TEST(MirvaneRestoreCheckTest, AValueOfTheBackupChangedAfterTheImportIsNamedAndUndone) {
    // The wrapper acts on the restored backup's import only, not on the one that
    // puts the settings of just before back.
    CheckedRestore restore("change:230101000000\\IEhkcu.dat", true, nullptr, "230101000000");
    ASSERT_TRUE(restore.window);
    Box told = restore.app->WaitBox(60000);
    ASSERT_TRUE(told) << Screenshot("mirvane-restore-changed-nobox");
    const std::vector<std::string> names = BackupFolders(restore.folder);
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(told.text,
              "The settings were not restored as the backup holds them: the value \"Colour\" of "
              "the key \"HKEY_CURRENT_USER\\" +
                  std::string(kTestKey) +
                  "\" is \"changed by Windows\" instead of \"before\".\r\n\r\nPut back the "
                  "settings of just before the restore, from the backup \"" +
                  Label(names[1]) + "\"?");
    Answer(told, IDYES);
    EXPECT_TRUE(restore.SawDone()) << Screenshot("mirvane-restore-changed-nodone");
    EXPECT_EQ(restore.app->Windows().size(), 1u) << "no further box";
    EXPECT_EQ(HkcuString(kTestKey, "Colour"), "after");
    EXPECT_FALSE(restore.folder.Has("Restoring.txt"));
    EXPECT_TRUE(NoCheckFolderInTemp());
}

// A 4 KB value that differs: its data is cut in the box, marked so, and the box
// stays on the screen.
TEST(MirvaneRestoreCheckTest, ABoxNamingALongValueFitsOnTheScreen) {
    CheckedRestore restore("big:IEhkcu.dat", false, [] {
        HKEY key = nullptr;
        ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, kTestKey, 0, KEY_SET_VALUE, &key),
                  ERROR_SUCCESS);
        BYTE big[4096];
        for (int i = 0; i < 4096; ++i) big[i] = static_cast<BYTE>(i);
        RegSetValueExA(key, "Big", 0, REG_BINARY, big, sizeof big);
        RegCloseKey(key);
    });
    ASSERT_TRUE(restore.window);
    Box told = restore.app->WaitBox(60000);
    ASSERT_TRUE(told) << Screenshot("mirvane-restore-4kb-nobox");
    EXPECT_EQ(told.text.rfind("The settings were not restored as the backup holds them: the value "
                              "\"Big\" of the key \"HKEY_CURRENT_USER\\" +
                                  std::string(kTestKey) + "\" is hex:00,07,0e,",
                              0),
              0u)
        << told.text;
    EXPECT_NE(told.text.find("... (cut) instead of hex:00,01,02,"), std::string::npos);
    EXPECT_LT(told.text.size(), 400u);
    RECT box;
    GetWindowRect(told.hwnd, &box);
    EXPECT_GE(box.left, 0);
    EXPECT_LE(box.right, GetSystemMetrics(SM_CXSCREEN));
    // Painted before it is taken: the box paints while this waits.
    RedrawWindow(told.hwnd, nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    Screenshot("mirvane-restore-check-4kb");
    Answer(told, IDOK);
    WaitFor([&] { return !IsWindow(told.hwnd); });
}

const std::string kHkcuSettings =
    "HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings";

// A proxy set after the backup, taken away again whatever the test left.
struct ProxySince {
    ProxySince() {
        EXPECT_TRUE(Reg("add \"" + kHkcuSettings + "\" /v ProxyServer /d evil:8080 /f"));
    }
    ~ProxySince() { Reg("delete \"" + kHkcuSettings + "\" /v ProxyServer /f"); }
};

// A reset the editor did not make leaves the proxy set after the backup: the box
// says the keys could not be reset and names the value, nothing is imported, and
// the next start says the same and finishes the restore when asked.
TEST(MirvaneRestoreCheckTest, AResetThatDidNothingIsToldAndTheNextStartSaysSo) {
    TempFolder folder;
    const std::vector<std::string> names{FirstBackupOfBefore(folder)};
    ASSERT_FALSE(names[0].empty());
    ASSERT_TRUE(Reg("add \"" + kHkcuTestKey + "\" /v Colour /d after /f"));
    ProxySince proxy;

    const std::string told =
        "The Internet Explorer keys could not be reset: the value \"ProxyServer\" of the key "
        "\"HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\\r\nCurrentVersion\\Internet "
        "Settings\" is still there. None of the backup was imported: the settings are as they "
        "were before, less what the reset could delete.";
    {
        WrappedRegistryEditor wrapped("skip:CleanIE.dat");
        ASSERT_TRUE(wrapped.placed);
        App app(folder / "Mirvane.exe", folder.path());
        HWND window = app.WaitWindow(kCaption, 30000);
        ASSERT_TRUE(window);
        ASSERT_TRUE(StartRestore(app, window, IDNO));
        Box box = app.WaitBox(60000);
        ASSERT_TRUE(box) << Screenshot("mirvane-reset-nobox");
        EXPECT_EQ(box.title, "Mirvane");
        EXPECT_EQ(box.text, told);
        RedrawWindow(box.hwnd, nullptr, nullptr,
                     RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        Screenshot("mirvane-reset-told");
        Answer(box, IDOK);
        ASSERT_TRUE(WaitFor([&] { return !IsWindow(box.hwnd); }));
        EXPECT_TRUE(WaitFor([&] { return IsEnabled(window, cmdExit); }));
        EXPECT_EQ(PictureLook(window, imgComputer), 0) << "no done look";
        EXPECT_EQ(HkcuString(kTestKey, "Colour"), "after") << "nothing imported";
        EXPECT_TRUE(folder.Has("Restoring.txt"));
        Press(window, cmdExit);
        ASSERT_TRUE(app.WaitExit());
    }

    // The next start, with the editor as it is: the same words, and the restore
    // finished when asked.
    App app(folder / "Mirvane.exe", folder.path());
    Box asked = app.WaitBox(30000);
    ASSERT_TRUE(asked) << Screenshot("mirvane-reset-next-nobox");
    EXPECT_EQ(asked.text, "A restore of the backup \"" + Label(names[0]) +
                              "\" did not end as asked. " + told + "\r\n\r\nFinish restoring \"" +
                              Label(names[0]) +
                              "\" now? If you answer No, you will be asked again at the next "
                              "start.");
    Drawn(asked.hwnd);
    Screenshot("mirvane-reset-next-asked");
    Answer(asked, IDYES);
    HWND window = app.WaitWindow(kCaption, 60000);
    ASSERT_TRUE(window);
    EXPECT_TRUE(WaitFor([&] { return !folder.Has("Restoring.txt"); }, 30000));
    EXPECT_EQ(app.Windows().size(), 1u) << "no further box";
    EXPECT_EQ(HkcuString(kTestKey, "Colour"), "before");
    EXPECT_EQ(HkcuString("Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings",
                         "ProxyServer"),
              std::nullopt);
    Reg("delete \"" + kHkcuTestKey + "\" /f");
    Press(window, cmdExit);
    EXPECT_TRUE(app.WaitExit());
}

}  // namespace
