// Deleting checked backups, each after its own confirmation over the trash can.
#include <gtest/gtest.h>

#include <algorithm>

#include "e2e/mirvane_e2e.h"

using namespace e2e;
using namespace mirvane_e2e;
using namespace keldor_id;

namespace {

// The confirmation that is up now, other than the one answered before.
HWND WaitConfirmation(const App& app, HWND answered) {
    if (answered) WaitFor([&] { return !IsWindow(answered); });
    return app.WaitWindow(kAreYouSureCaption);
}

TEST(MirvaneDeleteTest, AsksForEachCheckedBackupFromTheBottomUpAndDeletesTheConfirmedOnes) {
    TempFolder folder;
    folder.CopyKitFile("Mirvane.exe");
    const std::vector<std::string> made = {"230115143022", "230220091500", "230301120000"};
    for (const auto& name : made) WriteBackup(folder, name, ("note of " + name).c_str());
    folder.Write(made[2] + "\\left by someone.txt", "an extra file goes too");
    const std::vector<std::string> names = BackupFolders(folder);
    ASSERT_EQ(names.size(), 3u);

    App app(folder / "Mirvane.exe", folder.path());
    HWND window = app.WaitWindow(kCaption);
    ASSERT_TRUE(window);
    HWND list = List(window);
    for (int i = 0; i < 3; ++i) {
        ClickBox(window, i);
        ASSERT_TRUE(WaitFor([&] { return ListChecked(list, i); })) << i;
    }
    ASSERT_TRUE(DeleteGroupEnabled(window));
    Press(window, cmdDeletePrevious);

    struct Step {
        int index;
        int answer;
    };
    HWND answered = nullptr;
    for (Step step : {Step{2, cmdYes}, Step{1, cmdNo}, Step{0, cmdYes}}) {
        HWND confirm = WaitConfirmation(app, answered);
        ASSERT_TRUE(confirm) << Screenshot("mirvane-delete-noconfirm");
        // The entry asked about is current with its note; the trash can is hidden
        // under the confirmation, which sits over it.
        EXPECT_EQ(ListCurrent(list), step.index);
        EXPECT_EQ(Note(window), "note of " + names[step.index]);
        EXPECT_FALSE(IsShown(window, imgTrashCan));
        EXPECT_FALSE(IsShown(window, cmdExit));
        EXPECT_FALSE(IsEnabled(window, cmdCreateNewBackup));
        EXPECT_TRUE(InstallGroupDisabled(window));
        EXPECT_EQ(ItemText(confirm, cmdYes), "&Yes");
        EXPECT_EQ(ItemText(confirm, cmdNo), "&No");
        RECT main, box;
        GetWindowRect(window, &main);
        GetWindowRect(confirm, &box);
        int dpi = static_cast<int>(GetDpiForWindow(window));
        auto toTwips = [&](int pixels) { return MulDiv(pixels, 1440, dpi); };
        EXPECT_NEAR(box.left, MulDiv(toTwips(main.left) + 4598, dpi, 1440), 1);
        EXPECT_NEAR(box.top, MulDiv(toTwips(main.top) + 3720, dpi, 1440), 1);
        EXPECT_EQ(box.right - box.left, MulDiv(2625, dpi, 1440));
        EXPECT_EQ(box.bottom - box.top, MulDiv(1065, dpi, 1440));
        if (step.index == 2) Screenshot("mirvane-delete-confirm", window);
        Press(confirm, step.answer);
        answered = confirm;
    }

    // The list is rebuilt from disk: only the backup answered No is left.
    ASSERT_TRUE(WaitFor([&] { return IsShown(window, cmdExit); }, 30000));
    EXPECT_EQ(BackupFolders(folder), std::vector<std::string>{names[1]});
    EXPECT_FALSE(folder.Has(names[0]));
    EXPECT_FALSE(folder.Has(names[2]));
    EXPECT_EQ(ListItems(list), std::vector<std::string>{Label(names[1])});
    EXPECT_EQ(ListCurrent(list), -1);
    EXPECT_EQ(Note(window), "");
    EXPECT_FALSE(ListChecked(list, 0));
    EXPECT_TRUE(InstallGroupDisabled(window));
    EXPECT_TRUE(DeleteGroupDisabled(window));
    EXPECT_TRUE(IsEnabled(window, cmdCreateNewBackup));
    EXPECT_TRUE(IsShown(window, imgTrashCan));
    Press(window, cmdExit);
    EXPECT_TRUE(app.WaitExit());
}

TEST(MirvaneDeleteTest, DeletingTheOnlyBackupMakesANewOneAtOnce) {
    WithOneBackup mirvane("the only one");
    TempFolder& folder = mirvane.folder;
    App& app = mirvane.app;
    HWND window = mirvane.window;
    ASSERT_TRUE(window);
    ClickBox(window, 0);
    ASSERT_TRUE(WaitFor([&] { return DeleteGroupEnabled(window); }));
    Press(window, cmdDeletePrevious);
    HWND confirm = WaitConfirmation(app, nullptr);
    ASSERT_TRUE(confirm);
    // The keyboard answers too: N is the access key of "&No", Y of "&Yes".
    PressKey(GetDlgItem(confirm, cmdYes), 'Y');

    // The window answers while the new backup is made: wait for the list to show it,
    // not the entry that was deleted.
    HWND list = List(window);
    ASSERT_TRUE(WaitFor(
        [&] {
            auto made = BackupFolders(folder);
            return made.size() == 1 && made[0] != "230115143022" &&
                   ListItems(list) == std::vector<std::string>{Label(made[0])} &&
                   IsShown(window, cmdExit) && Note(window) == "    Auto generated backup";
        },
        30000));
    auto names = BackupFolders(folder);
    ASSERT_EQ(names.size(), 1u);
    EXPECT_NE(names[0], "230115143022");
    EXPECT_EQ(folder.Read(names[0] + "\\FreeText.txt"), "    Auto generated backup\r\n");
    EXPECT_EQ(ListItems(list), std::vector<std::string>{Label(names[0])});
    EXPECT_EQ(ListCurrent(list), 0);
    EXPECT_EQ(Note(window), "    Auto generated backup");
    Press(window, cmdExit);
    EXPECT_TRUE(app.WaitExit());
}

}  // namespace
