// A restore holds what it restores: another copy of Mirvane in the folder cannot
// delete the backup from under it, and a restore cut off half way is finished
// whatever the temporary folder holds.
#include <gtest/gtest.h>

#include <algorithm>

#include "e2e/mirvane_e2e.h"

using namespace e2e;
using namespace mirvane_e2e;
using namespace keldor_id;

namespace {

// Copy A restores a backup on a slow machine, with No to the backup first; copy B
// is asked to delete that backup, then to make a backup, meanwhile and refuses
// both with the box a second restore gets. A's restore ends as asked, and the backup is all there.
TEST(MirvaneRestoreHeldTest, AnotherCopyCannotDeleteTheBackupBeingRestored) {
    TempFolder folder;
    const std::vector<std::string> names{FirstBackupOfBefore(folder)};
    ASSERT_FALSE(names[0].empty());
    folder.Write(names[0] + "\\FreeText.txt", "the one to restore\r\n");
    ASSERT_TRUE(Reg("add \"" + kHkcuTestKey + "\" /v Colour /d after /f"));

    WrappedRegistryEditor editor;
    ASSERT_TRUE(editor.placed);
    ImportGate gate;
    App a(folder / "Mirvane.exe", folder.path());
    HWND aWindow = a.WaitWindow(kCaption, 30000);
    ASSERT_TRUE(aWindow);
    App b(folder / "Mirvane.exe", folder.path());
    HWND bWindow = b.WaitWindow(kCaption, 30000);
    ASSERT_TRUE(bWindow);

    ASSERT_TRUE(StartRestore(a, aWindow, IDNO));
    ASSERT_TRUE(gate.WaitForImport()) << Screenshot("mirvane-held-noimport");

    // B, while A's reset waits: the delete is confirmed, then refused.
    ClickBox(bWindow, 0);
    ASSERT_TRUE(WaitFor([&] { return DeleteGroupEnabled(bWindow); }));
    Press(bWindow, cmdDeletePrevious);
    HWND confirm = b.WaitWindow(kAreYouSureCaption);
    ASSERT_TRUE(confirm);
    Press(confirm, cmdYes);
    Box refused = b.WaitBox();
    ASSERT_TRUE(refused) << Screenshot("mirvane-held-norefusal");
    EXPECT_EQ(refused.title, "Mirvane");
    EXPECT_EQ(refused.text,
              "Another copy of Mirvane is restoring a backup from this folder. Please wait until "
              "it has finished, then try again.");
    Screenshot("mirvane-held-refused");
    Answer(refused, IDOK);
    ASSERT_TRUE(WaitFor([&] { return !IsWindow(refused.hwnd); }));
    for (const char* file : kBackupFiles) EXPECT_TRUE(folder.Has(names[0] + "\\" + file)) << file;
    EXPECT_TRUE(folder.Has(names[0] + "\\FreeText.txt"));

    // B's backup would record A's keys half reset: it gets the same box.
    Press(bWindow, cmdCreateNewBackup);
    Box noBackup = b.WaitBox();
    ASSERT_TRUE(noBackup) << Screenshot("mirvane-held-nobackupbox");
    EXPECT_EQ(noBackup.text, refused.text);
    Answer(noBackup, IDOK);
    ASSERT_TRUE(WaitFor([&] { return !IsWindow(noBackup.hwnd); }));

    gate.Open();
    EXPECT_TRUE(SawDone(aWindow)) << Screenshot("mirvane-held-nodone");
    EXPECT_EQ(a.Windows().size(), 1u) << "no box";
    EXPECT_EQ(HkcuString(kTestKey, "Colour"), "before");
    EXPECT_FALSE(folder.Has("Restoring.txt"));
    EXPECT_EQ(BackupFolders(folder), names) << "B made no backup of its own";
    EXPECT_EQ(ListItems(List(bWindow)), std::vector<std::string>{Label(names[0])});

    Reg("delete \"" + kHkcuTestKey + "\" /f");
    for (auto [app, window] : {std::pair{&a, aWindow}, std::pair{&b, bWindow}}) {
        Press(window, cmdExit);
        EXPECT_TRUE(app->WaitExit());
    }
}

// An import the editor skipped leaves the current user's key reset: the box says
// so and the note stays with it. The next start says it again and finishes the
// restore, whatever the temporary folder holds (ten check folders of an earlier
// version here).
TEST(MirvaneRestoreHeldTest, ARestoreLeftPartlyDoneIsFinishedAtTheNextStart) {
    TempFolder folder;
    const std::vector<std::string> names{FirstBackupOfBefore(folder)};
    ASSERT_FALSE(names[0].empty());
    ASSERT_TRUE(Reg("add \"" + kHkcuTestKey + "\" /v Colour /d after /f"));
    {
        WrappedRegistryEditor editor("skip:IEhkcu.dat");
        ASSERT_TRUE(editor.placed);
        App app(folder / "Mirvane.exe", folder.path());
        HWND window = app.WaitWindow(kCaption, 30000);
        ASSERT_TRUE(window);
        ASSERT_TRUE(StartRestore(app, window, IDNO));
        Box told = app.WaitBox(60000);
        ASSERT_TRUE(told) << Screenshot("mirvane-skipped-nobox");
        EXPECT_EQ(told.text,
                  "The settings were not restored as the backup holds them: the key "
                  "\"HKEY_CURRENT_USER\\Software\\Microsoft\\Internet Explorer\" is missing.");
        EXPECT_TRUE(folder.Has("Restoring.txt"));
        Answer(told, IDOK);
        ASSERT_TRUE(WaitFor([&] { return !IsWindow(told.hwnd); }));
        Press(window, cmdExit);
        ASSERT_TRUE(app.WaitExit());
    }
    EXPECT_FALSE(HkcuKeyExists(kTestKey));
    std::vector<std::string> piled;
    for (int i = 0; i < 10; ++i) {
        piled.push_back(TempPath() + "\\Mirvane check " + names[0] +
                        (i ? " " + std::to_string(i) : ""));
        CreateDirectoryW(Wide(piled.back()).c_str(), nullptr);
    }

    App app(folder / "Mirvane.exe", folder.path());
    Box asked = app.WaitBox(30000);
    ASSERT_TRUE(asked) << Screenshot("mirvane-finish-nobox");
    // The restore was told, so the next start says what was told, not a cut-off.
    EXPECT_EQ(asked.text, "A restore of the backup \"" + Label(names[0]) +
                              "\" did not end as asked. The settings were not restored as the "
                              "backup holds them: the key \"HKEY_CURRENT_USER\\Software\\"
                              "Microsoft\\Internet Explorer\" is missing.\r\n\r\nFinish "
                              "restoring \"" +
                              Label(names[0]) +
                              "\" now? If you answer No, you will be asked again at the next "
                              "start.");
    Answer(asked, IDYES);
    HWND window = app.WaitWindow(kCaption, 60000);
    ASSERT_TRUE(window);
    EXPECT_TRUE(WaitFor([&] { return !folder.Has("Restoring.txt"); }, 30000));
    EXPECT_EQ(HkcuString(kTestKey, "Colour"), "before");
    EXPECT_EQ(app.Windows().size(), 1u) << "no further box";
    for (const auto& path : piled) RemoveDirectoryW(Wide(path).c_str());
    Reg("delete \"" + kHkcuTestKey + "\" /f");
    Press(window, cmdExit);
    EXPECT_TRUE(app.WaitExit());
}

// A restore reads no file past the size every read keeps to: a file larger than
// that is named in a box, and nothing changes.
TEST(MirvaneRestoreHeldTest, AFileTooLargeToBeABackupsIsNamedAndNothingChanges) {
    TempFolder folder;
    folder.CopyKitFile("Mirvane.exe");
    const std::string name = "230115143022";
    WriteBackup(folder, name, "too large");
    const std::string file = folder / (name + "\\IEhkcu.dat");
    {
        UniqueFile big(CreateFileW(Wide(file).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                   FILE_ATTRIBUTE_NORMAL, nullptr));
        ASSERT_TRUE(big);
        LARGE_INTEGER end{};
        end.QuadPart = (64LL << 20) + 1;
        ASSERT_TRUE(SetFilePointerEx(big.get(), end, nullptr, FILE_BEGIN));
        ASSERT_TRUE(SetEndOfFile(big.get()));
    }
    App app(folder / "Mirvane.exe", folder.path());
    HWND window = app.WaitWindow(kCaption, 30000);
    ASSERT_TRUE(window);
    ASSERT_TRUE(StartRestore(app, window, IDNO));
    Box refused = app.WaitBox(60000);
    ASSERT_TRUE(refused) << Screenshot("mirvane-too-large-nobox");
    EXPECT_EQ(refused.title, "Mirvane");
    EXPECT_EQ(refused.text, "The backup \"" + Label(name) + "\" cannot be restored: its file \"" +
                                file +
                                "\" is larger than 64 MB, too large to be a backup's file. The "
                                "settings were not changed.");
    Screenshot("mirvane-too-large-box");
    EXPECT_FALSE(folder.Has("Restoring.txt"));
    Answer(refused, IDOK);
    ASSERT_TRUE(WaitFor([&] { return !IsWindow(refused.hwnd); }));
    Press(window, cmdExit);
    EXPECT_TRUE(app.WaitExit());
    DeleteFileW(Wide(file).c_str());
}

}  // namespace
