// The backup list of Mirvane's main window: which folders it lists, the note of
// the current entry, and how the check marks enable the buttons.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "e2e/mirvane_e2e.h"

using namespace e2e;
using namespace mirvane_e2e;
using namespace keldor_id;

namespace {

// Three complete backups (one without a note) among folders that are no backups.
class MirvaneListTest : public ::testing::Test {
  protected:
    void SetUp() override {
        folder.CopyKitFile("Mirvane.exe");
        for (const auto& [name, note] : notes)
            WriteBackup(folder, name, note.empty() ? nullptr : note.c_str());
        WriteBackup(folder, "230302120000", "five of the six files", 5);
        WriteBackup(folder, "230303120000", "hidden");
        SetFileAttributesA((folder / "230303120000").c_str(), FILE_ATTRIBUTE_HIDDEN);
        folder.Write("230304120000", "a file, not a folder");
        for (const auto& name : BackupFolders(folder)) {
            if (notes.count(name)) expected.push_back(name);
        }
    }

    TempFolder folder;
    std::map<std::string, std::string> notes = {
        {"230115143022", "First backup"},
        {"230220091500", ""},
        {"230301120000", "  The newest one, blanks kept  "},
    };
    std::vector<std::string> expected;  // the complete ones in enumeration order
};

TEST_F(MirvaneListTest, ListsTheCompleteBackupsAndEnablesTheButtonsFromTheCheckMarks) {
    ASSERT_EQ(expected.size(), 3u);
    App app(folder / "Mirvane.exe", folder.path());
    HWND window = app.WaitWindow(kCaption);
    ASSERT_TRUE(window) << Screenshot("mirvane-list-nowindow");
    HWND list = List(window);

    std::vector<std::string> labels;
    for (const auto& name : expected) labels.push_back(Label(name));
    EXPECT_EQ(ListItems(list), labels);
    EXPECT_EQ(ListCurrent(list), 2);
    EXPECT_EQ(Note(window), notes[expected[2]]);
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(ListChecked(list, i)) << i;
    EXPECT_EQ(BackupFolders(folder).size(), 5u) << "no backup is made when there are some";

    // Only the backup group and End can be used.
    EXPECT_TRUE(IsEnabled(window, cmdCreateNewBackup));
    EXPECT_EQ(PictureLook(window, imgArrowTwistRight), 0);
    EXPECT_EQ(PictureLook(window, imgArrowDoBackup), 0);
    EXPECT_TRUE(InstallGroupDisabled(window));
    EXPECT_TRUE(DeleteGroupDisabled(window));
    EXPECT_TRUE(IsEnabled(window, cmdExit));
    EXPECT_FALSE(IsShown(window, picDone));
    Screenshot("mirvane-list", window);

    // Making an entry current shows its note and changes no button.
    for (int i : {0, 1, 2}) {
        ClickText(window, i);
        EXPECT_TRUE(WaitFor([&] { return ListCurrent(list) == i; })) << i;
        EXPECT_TRUE(WaitFor([&] { return Note(window) == notes[expected[i]]; })) << i;
        EXPECT_FALSE(ListChecked(list, i));
        EXPECT_TRUE(InstallGroupDisabled(window));
        EXPECT_TRUE(DeleteGroupDisabled(window));
    }

    // One check mark enables the install and delete groups, a second disables the
    // install group again, none disables both.
    ClickBox(window, 0);
    ASSERT_TRUE(WaitFor([&] { return ListChecked(list, 0); }))
        << Screenshot("mirvane-list-nocheck");
    EXPECT_TRUE(WaitFor([&] { return InstallGroupEnabled(window) && DeleteGroupEnabled(window); }));
    EXPECT_EQ(ListCurrent(list), 0) << "a click on the box makes the entry current too";
    Drawn(window);
    Screenshot("mirvane-list-one-checked", window);
    ClickBox(window, 2);
    ASSERT_TRUE(WaitFor([&] { return ListChecked(list, 2); }));
    EXPECT_TRUE(
        WaitFor([&] { return InstallGroupDisabled(window) && DeleteGroupEnabled(window); }));
    EXPECT_EQ(ListCurrent(list), 2);
    ClickBox(window, 0);
    ASSERT_TRUE(WaitFor([&] { return !ListChecked(list, 0); }));
    EXPECT_TRUE(WaitFor([&] { return InstallGroupEnabled(window) && DeleteGroupEnabled(window); }));
    EXPECT_EQ(ListCurrent(list), 0);

    // Space toggles the current entry's mark.
    PressKey(list, VK_SPACE);
    ASSERT_TRUE(WaitFor([&] { return ListChecked(list, 0); }));
    EXPECT_TRUE(
        WaitFor([&] { return InstallGroupDisabled(window) && DeleteGroupEnabled(window); }));
    PressKey(list, VK_SPACE);
    ASSERT_TRUE(WaitFor([&] { return !ListChecked(list, 0); }));
    ClickBox(window, 2);
    ASSERT_TRUE(WaitFor([&] { return !ListChecked(list, 2); }));
    EXPECT_TRUE(
        WaitFor([&] { return InstallGroupDisabled(window) && DeleteGroupDisabled(window); }));
    EXPECT_EQ(ListCurrent(list), 2);

    Press(window, cmdExit);
    EXPECT_TRUE(app.WaitExit());
    EXPECT_EQ(app.ExitCode(), 0u);
    EXPECT_EQ(BackupFolders(folder).size(), 5u);
}

TEST_F(MirvaneListTest, TabGoesThroughTheButtonsThatCanBeUsedAndTheList) {
    App app(folder / "Mirvane.exe", folder.path());
    HWND window = app.WaitWindow(kCaption);
    ASSERT_TRUE(window);
    ASSERT_TRUE(BringToFront(window));
    // Install and Delete are disabled and skipped.
    for (int id : {cmdCreateNewBackup, lstPreviousFolders, cmdExit, cmdCreateNewBackup}) {
        HWND expected = GetDlgItem(window, id);
        EXPECT_TRUE(WaitFor([&] { return FocusOf(window) == expected; }, 3000)) << id;
        PressKey(FocusOf(window), VK_TAB);
    }
    Press(window, cmdExit);
    EXPECT_TRUE(app.WaitExit());
}

TEST_F(MirvaneListTest, TheAccessKeyOfEndEndsTheProgram) {
    App app(folder / "Mirvane.exe", folder.path());
    HWND window = app.WaitWindow(kCaption);
    ASSERT_TRUE(window);
    ASSERT_TRUE(BringToFront(window));
    // The focus starts on the backup button; E is the access key of "&End".
    HWND focus = FocusOf(window);
    EXPECT_EQ(focus, GetDlgItem(window, cmdCreateNewBackup));
    PressKey(focus, 'E');
    EXPECT_TRUE(app.WaitExit());
}

// Windows sets bits such as archive and not-content-indexed on folders by itself;
// a backup folder that has them is still listed, so no backup is made at start.
TEST(MirvaneListAttributesTest, ABackupFolderWithOrdinaryExtraBitsIsListed) {
    TempFolder folder;
    folder.CopyKitFile("Mirvane.exe");
    const DWORD bits = FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
    WriteBackup(folder, "230115143022", "archived", 6, bits);
    // Wine on a volume without extended attributes keeps no such bits on folders.
    if (GetFileAttributesA((folder / "230115143022").c_str()) != (FILE_ATTRIBUTE_DIRECTORY | bits))
        GTEST_SKIP() << "this volume keeps no archive or indexing bits on folders";

    App app(folder / "Mirvane.exe", folder.path());
    HWND window = app.WaitWindow(kCaption);
    ASSERT_TRUE(window);
    EXPECT_EQ(ListItems(List(window)), std::vector<std::string>{Label("230115143022")});
    EXPECT_EQ(Note(window), "archived");
    EXPECT_EQ(BackupFolders(folder), std::vector<std::string>{"230115143022"})
        << "no new backup at start";
    Press(window, cmdExit);
    EXPECT_TRUE(app.WaitExit());
}

// Another program adds and removes backups while the window is open: the list
// catches up within a second, keeping the check mark and the current entry.
TEST_F(MirvaneListTest, TheListFollowsWhatAnotherProgramDoesInTheFolder) {
    App app(folder / "Mirvane.exe", folder.path());
    HWND window = app.WaitWindow(kCaption);
    ASSERT_TRUE(window);
    HWND list = List(window);
    ClickBox(window, 0);
    ASSERT_TRUE(WaitFor([&] { return ListChecked(list, 0); }));
    ClickBox(window, 0);  // the mark off and on again leaves the entry current
    ASSERT_TRUE(WaitFor([&] { return !ListChecked(list, 0); }));
    ClickBox(window, 0);
    ASSERT_TRUE(WaitFor([&] { return ListChecked(list, 0); }));

    // A backup appears and the newest one goes, both as another program does it.
    WriteBackup(folder, "221231235959", "from elsewhere");
    for (const char* file : {"IEhkcu.dat", "IEhklm.dat", "IEhkus.dat", "IE_hkcu_settings.dat",
                             "IE_hklm_settings.dat", "CleanIE.dat", "FreeText.txt"}) {
        DeleteFileA((folder / "230301120000" + "\\" + file).c_str());
    }
    ASSERT_TRUE(RemoveDirectoryA((folder / "230301120000").c_str()));
    std::vector<std::string> labels;
    for (const auto& name : BackupFolders(folder)) {
        if (notes.count(name) || name == "221231235959") labels.push_back(Label(name));
    }
    EXPECT_TRUE(WaitFor([&] { return ListItems(list) == labels; }, 1500))
        << Screenshot("mirvane-list-not-followed", window);
    int first = static_cast<int>(std::find(labels.begin(), labels.end(), Label(expected[0])) -
                                 labels.begin());
    EXPECT_TRUE(ListChecked(list, first));
    EXPECT_EQ(ListCurrent(list), first);
    EXPECT_EQ(Note(window), "First backup");
    EXPECT_TRUE(InstallGroupEnabled(window));
    Press(window, cmdExit);
    EXPECT_TRUE(app.WaitExit());
}

}  // namespace
