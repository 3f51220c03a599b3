// Restoring a backup through the real registry editor: the settings come back as
// they were when the backup was made.
#include <gtest/gtest.h>

#include <algorithm>

#include "e2e/mirvane_e2e.h"

using namespace e2e;
using namespace mirvane_e2e;
using namespace keldor_id;

namespace {

TEST(MirvaneRestoreTest, PutsBackTheValueAndRemovesTheKeyAddedSince) {
    // What this test needs of the registry, whatever earlier tests left there.
    Reg("delete \"" + kHkcuTestKey + "\" /f");
    ASSERT_TRUE(Reg("add \"" + kHkcuTestKey + "\" /v Colour /d before /f"));

    TempFolder folder;
    folder.CopyKitFile("Mirvane.exe");
    App app(folder / "Mirvane.exe", folder.path());
    HWND window = app.WaitWindow(kCaption);  // after the first backup, made at start-up
    ASSERT_TRUE(window);
    HWND list = List(window);
    ASSERT_EQ(ListItems(list).size(), 1u);
    const std::string restored = BackupFolders(folder).at(0);

    ASSERT_TRUE(Reg("add \"" + kHkcuTestKey + "\" /v Colour /d after /f"));
    ASSERT_TRUE(Reg("add \"" + kHkcuTestKey + "\\Added since\" /v Extra /d x /f"));

    ClickBox(window, 0);
    ASSERT_TRUE(WaitFor([&] { return InstallGroupEnabled(window); }));
    Press(window, cmdInstallEarlierBackup);
    Box first = app.WaitBox();
    ASSERT_TRUE(first) << Screenshot("mirvane-restore-nobox");
    EXPECT_EQ(first.title, "Close Internet Explorer");
    EXPECT_EQ(first.text,
              "You must close Internet Explorer first to ensure the memory is clean. Continue?");
    Answer(first, IDOK);
    ASSERT_TRUE(WaitFor([&] { return !IsWindow(first.hwnd); }));
    Box second = app.WaitBox();
    ASSERT_TRUE(second);
    EXPECT_EQ(second.title, "Make a backup first?");
    EXPECT_EQ(second.text, "Make a backup of the current IE settings before over-writing them?");
    // The busy look while the question is up.
    EXPECT_FALSE(IsEnabled(window, cmdCreateNewBackup));
    EXPECT_TRUE(DeleteGroupDisabled(window));
    EXPECT_FALSE(IsEnabled(window, cmdExit));
    EXPECT_TRUE(IsEnabled(window, cmdInstallEarlierBackup));
    Screenshot("mirvane-restore-question", window);
    Answer(second, IDYES);

    // The computer shows the DONE burst once, then the screen again.
    bool shot = false;
    auto looks = Observe(
        [&] {
            int look = PictureLook(window, imgComputer);
            if (look == 1 && !shot) shot = !Screenshot("mirvane-restore-done", window).empty();
            return look;
        },
        [](const std::vector<int>& seen) {
            return std::find(seen.begin(), seen.end(), 1) != seen.end() && seen.back() == 0;
        },
        30000);
    auto burst = std::find(looks.begin(), looks.end(), 1);
    ASSERT_NE(burst, looks.end()) << Screenshot("mirvane-restore-nodone");
    EXPECT_EQ(std::vector<int>(burst, looks.end()), (std::vector<int>{1, 0}));

    EXPECT_EQ(HkcuString(kTestKey, "Colour"), "before");
    EXPECT_FALSE(HkcuKeyExists(std::string(kTestKey) + "\\Added since"));

    // Yes made a backup of the settings first; the restored one is still current.
    auto names = BackupFolders(folder);
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(folder.Read(names.back() + "\\FreeText.txt"), " IE settings auto backed up\r\n");
    EXPECT_EQ(ListItems(list), (std::vector<std::string>{Label(restored), Label(names.back())}));
    EXPECT_EQ(ListCurrent(list), 0);
    EXPECT_FALSE(ListChecked(list, 0));
    EXPECT_FALSE(ListChecked(list, 1));
    EXPECT_TRUE(InstallGroupDisabled(window));
    EXPECT_TRUE(DeleteGroupDisabled(window));
    EXPECT_TRUE(IsEnabled(window, cmdCreateNewBackup));
    EXPECT_TRUE(IsEnabled(window, cmdExit));

    Reg("delete \"" + kHkcuTestKey + "\" /f");
    Press(window, cmdExit);
    EXPECT_TRUE(app.WaitExit());
}

TEST(MirvaneRestoreTest, CancelAtTheSecondQuestionLeavesEverythingAsItWas) {
    WithOneBackup mirvane("one");
    TempFolder& folder = mirvane.folder;
    App& app = mirvane.app;
    HWND window = mirvane.window;
    ASSERT_TRUE(window);
    ClickBox(window, 0);
    ASSERT_TRUE(WaitFor([&] { return InstallGroupEnabled(window) && DeleteGroupEnabled(window); }));

    Box second = AskToRestore(app, window);
    ASSERT_TRUE(second);
    ASSERT_EQ(second.title, "Make a backup first?");
    Answer(second, IDCANCEL);

    EXPECT_TRUE(WaitFor([&] { return IsEnabled(window, cmdExit); }));
    EXPECT_TRUE(IsEnabled(window, cmdCreateNewBackup));
    EXPECT_EQ(PictureLook(window, imgArrowDoBackup), 0);
    EXPECT_EQ(PictureLook(window, imgArrowTwistRight), 0);
    EXPECT_TRUE(InstallGroupEnabled(window));
    EXPECT_TRUE(DeleteGroupEnabled(window));
    EXPECT_TRUE(ListChecked(List(window), 0));
    EXPECT_EQ(BackupFolders(folder).size(), 1u);
    EXPECT_EQ(PictureLook(window, imgComputer), 0);
    Press(window, cmdExit);
    EXPECT_TRUE(app.WaitExit());
}

// A backup whose export holds another key than its own is refused before the
// registry editor touches anything: the reset file would delete the keys first.
TEST(MirvaneRestoreTest, ABackupWhoseExportHoldsAnotherKeyIsRefusedAndNoKeyIsTouched) {
    Reg("delete \"" + kHkcuTestKey + "\" /f");
    ASSERT_TRUE(Reg("add \"" + kHkcuTestKey + "\" /v Colour /d kept /f"));
    WithOneBackup mirvane("tampered");
    TempFolder& folder = mirvane.folder;
    App& app = mirvane.app;
    HWND window = mirvane.window;
    ASSERT_TRUE(window);
    folder.Write(
        "230115143022\\IEhkcu.dat",
        "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\"
        "Run]\r\n\"x\"=\"y\"\r\n\r\n");

    Box second = StartRestore(app, window, IDNO);
    ASSERT_TRUE(second);
    ASSERT_EQ(second.title, "Make a backup first?");
    Box refused = app.WaitBox(30000);
    ASSERT_TRUE(refused) << Screenshot("mirvane-restore-norefusal");
    EXPECT_EQ(refused.title, "Mirvane");
    EXPECT_EQ(refused.text,
              "The backup \"" + Label("230115143022") + "\" cannot be restored: its file \"" +
                  (folder / "230115143022\\IEhkcu.dat") +
                  "\" holds at line 3 the key "
                  "\"HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Run\", which "
                  "is not part of \"HKEY_CURRENT_USER\\Software\\Microsoft\\Internet Explorer\". "
                  "The settings were not changed.");
    Screenshot("mirvane-restore-refused", window);
    Answer(refused, IDOK);

    EXPECT_EQ(HkcuString(kTestKey, "Colour"), "kept");
    EXPECT_TRUE(WaitFor([&] { return IsEnabled(window, cmdExit); }));
    EXPECT_EQ(PictureLook(window, imgComputer), 0) << "no done look";
    EXPECT_TRUE(ListChecked(List(window), 0));
    EXPECT_TRUE(InstallGroupEnabled(window));
    Reg("delete \"" + kHkcuTestKey + "\" /f");
    Press(window, cmdExit);
    EXPECT_TRUE(app.WaitExit());
}

// A folder named like a backup but for a leading blank, beside the folder the
// blank would make the registry editor read instead, whose reset deletes a key
// outside the five. Only the real backup is listed; its restore hands the editor
// the full paths of the files it held, quoted, and nothing outside is touched.
TEST(MirvaneRestoreTest, AFolderNamedWithABlankIsNoBackupAndTheEditorGetsQuotedFullPaths) {
    const std::string outside = "HKCU\\Software\\Mirvane E2E Outside";
    Reg("delete \"" + kHkcuTestKey + "\" /f");
    ASSERT_TRUE(Reg("add \"" + kHkcuTestKey + "\" /v Colour /d before /f"));
    ASSERT_TRUE(Reg("add \"" + outside + "\" /v Kept /d x /f"));
    TempFolder folder;
    folder.CopyKitFile("Mirvane.exe");
    ASSERT_TRUE(StartAndClose(folder));  // the first backup, made at start-up
    const std::vector<std::string> names = BackupFolders(folder);
    ASSERT_EQ(names.size(), 1u);
    const std::string reset =
        "REGEDIT4\r\n\r\n[-HKEY_CURRENT_USER\\Software\\Mirvane E2E Outside]\r\n\r\n";
    for (const std::string name : {" 10112345678", "10112345678"}) {
        folder.MakeFolder(name);
        for (const char* file : kBackupFiles) {
            folder.Write(name + "\\" + file, folder.Read(names[0] + "\\" + file));
        }
    }
    folder.Write("10112345678\\CleanIE.dat", reset);
    ASSERT_TRUE(Reg("add \"" + kHkcuTestKey + "\" /v Colour /d after /f"));

    WrappedRegistryEditor editor;
    ASSERT_TRUE(editor.placed);
    const std::string log = folder / "editor.log";
    SetEnvironmentVariableW(L"MIRVANE_WRAPPER_LOG", Wide(log).c_str());
    App app(folder / "Mirvane.exe", folder.path());
    SetEnvironmentVariableW(L"MIRVANE_WRAPPER_LOG", nullptr);
    HWND window = app.WaitWindow(kCaption, 30000);
    ASSERT_TRUE(window);
    EXPECT_EQ(ListItems(List(window)), std::vector<std::string>{Label(names[0])});
    ASSERT_TRUE(StartRestore(app, window, IDNO));
    EXPECT_TRUE(SawDone(window)) << Screenshot("mirvane-restore-blank-nodone");
    EXPECT_EQ(app.Windows().size(), 1u) << "no box";
    EXPECT_EQ(HkcuString(kTestKey, "Colour"), "before");
    EXPECT_EQ(HkcuString("Software\\Mirvane E2E Outside", "Kept"), "x");

    // The six imports, each file by its full path in quotes, as the held handle has it.
    std::string expected;
    for (const char* file : {"CleanIE.dat", "IE_hkcu_settings.dat", "IE_hklm_settings.dat",
                             "IEhkcu.dat", "IEhklm.dat", "IEhkus.dat"}) {
        expected += "/s \"" + (folder / names[0]) + "\\" + file + "\"\r\n";
    }
    EXPECT_EQ(ReadAll(log), expected);

    Reg("delete \"" + kHkcuTestKey + "\" /f");
    Reg("delete \"" + outside + "\" /f");
    Press(window, cmdExit);
    EXPECT_TRUE(app.WaitExit());
}

}  // namespace
