// Faults of the window's commands: the reason a box quotes, commands and timers
// that arrive while a command asks something, a list that follows its folder, and
// links met while deleting.
#include <gtest/gtest.h>

#include "doubles/mirvane_doubles.h"

namespace {

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

class CommandFaultTest : public ::testing::Test, protected MirvaneRig {
  protected:
    void SetUp() override {
        AddBackup("230101000000", "first");
        AddBackup("230102000000", "second");
        core.Load();
    }
};

// The reason is the one of the call that failed, quoted once with one full stop.
TEST_F(CommandFaultTest, DeleteQuotesTheReasonOfTheCallThatFailed) {
    struct Case {
        const char* fault;
        std::function<void(MirvaneRig&)> arrange;
        const char* reason;
    } cases[] = {
        {"a file in use",
         [](MirvaneRig& r) { r.fs.lockedFiles.insert(r.Path("230102000000\\IEhkcu.dat")); },
         "The process cannot access the file because it is being used by another process"},
        {"a subfolder", [](MirvaneRig& r) { r.fs.AddFolder(r.Path("230102000000\\sub")); },
         "The directory is not empty"},
        {"a folder refused",
         [](MirvaneRig& r) { r.fs.failures[r.Path("230102000000")] = error_code::kAccessDenied; },
         "Access is denied"},
    };
    for (const auto& c : cases) {
        MirvaneRig rig;
        rig.AddBackup("230101000000");
        rig.AddBackup("230102000000");
        rig.core.Load();
        c.arrange(rig);
        rig.Check(1);
        rig.ui.areYouSureAnswers = {kAnswerYes};
        rig.core.DeletePreviousClick();
        ASSERT_EQ(rig.ui.boxes.size(), 1u) << c.fault;
        const std::string& text = rig.ui.boxes[0].text;
        EXPECT_TRUE(Contains(text, c.reason)) << c.fault << ": " << text;
        EXPECT_FALSE(Contains(text, "no more files")) << c.fault << ": " << text;
        EXPECT_FALSE(Contains(text, "..") || Contains(text, ".).")) << c.fault << ": " << text;
    }
}

TEST_F(CommandFaultTest, ABackupThatCannotBeTakenAwayQuotesTheFileInUse) {
    // The note is written, then the registry editor cannot start: the folder must
    // go again, and its note is held open by another program.
    fs.lockedFiles.insert(Path("230115143022\\FreeText.txt"));
    editor.startFails = true;
    core.CreateNewBackupClick();
    ASSERT_EQ(ui.boxes.size(), 1u);
    const std::string& text = ui.boxes[0].text;
    EXPECT_TRUE(Contains(text, "being used by another process")) << text;
    EXPECT_FALSE(Contains(text, "no more files")) << text;
}

TEST_F(CommandFaultTest, AFolderThatCannotBeMadeQuotesItsReason) {
    fs.failures[Path("230115143022")] = 112;
    core.CreateNewBackupClick();
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_TRUE(Contains(ui.boxes[0].text, "There is not enough space on the disk"))
        << ui.boxes[0].text;
    EXPECT_FALSE(Contains(ui.boxes[0].text, "..")) << ui.boxes[0].text;
}

TEST_F(CommandFaultTest, ATimerThatTicksWhileABoxIsUpChangesNothing) {
    core.CreateNewBackupClick();  // starts the done panel
    core.BackedUpTimer();         // its first tick: the panel is up
    ASSERT_TRUE(c().picDoneVisible);
    KeldorControls before;
    ui.whileAsked = [&] {
        before = c();
        core.BackedUpTimer();
        core.DoneTimer();
        EXPECT_EQ(c().picDoneVisible, before.picDoneVisible);
        EXPECT_EQ(c().lstPreviousFolders.visible, before.lstPreviousFolders.visible);
        EXPECT_EQ(c().imgComputer, before.imgComputer);
        EXPECT_EQ(c().focus, before.focus);
    };
    ui.inputAnswers = {"typed"};
    core.CreateNewBackupClick();
    EXPECT_EQ(ui.inputs.size(), 2u);
}

TEST_F(CommandFaultTest, ACommandThatArrivesWhileAConfirmationIsUpIsIgnored) {
    Check(0);
    int inner = 0;
    ui.whileAsked = [&] {
        if (inner++) return;
        core.CreateNewBackupClick();
        core.InstallEarlierBackupClick();
        core.DeletePreviousClick();
    };
    ui.areYouSureAnswers = {kAnswerNo};
    core.DeletePreviousClick();
    EXPECT_EQ(ui.questions.size(), 1u);
    EXPECT_TRUE(ui.inputs.empty());
    EXPECT_TRUE(ui.boxes.empty());
    EXPECT_TRUE(editor.calls.empty());
    EXPECT_EQ(fs.Names(kFolder).size(), 2u);
}

// Other programs change the folder while Mirvane is open.
TEST_F(CommandFaultTest, AfterABackupTheListShowsWhatTheFolderHolds) {
    AddBackup("221231000000", "made by another Mirvane");
    fs.Remove(Path("230101000000"));
    ui.inputAnswers = {"mine"};
    core.CreateNewBackupClick();
    EXPECT_EQ(c().lstPreviousFolders.items,
              (std::vector<std::string>{"02 Jan 23 at 00:00:00", "31 Dec 22 at 00:00:00",
                                        "15 Jan 23 at 14:30:22"}));
    EXPECT_EQ(c().lstPreviousFolders.current, 2);
    EXPECT_EQ(c().txtFreeText.text, "mine");
}

TEST_F(CommandFaultTest, AfterADeleteTheListShowsWhatTheFolderHolds) {
    AddBackup("221231000000", "made by another Mirvane");
    Check(0);
    ui.areYouSureAnswers = {kAnswerYes};
    core.DeletePreviousClick();
    EXPECT_EQ(c().lstPreviousFolders.items,
              (std::vector<std::string>{"02 Jan 23 at 00:00:00", "31 Dec 22 at 00:00:00"}));
}

// With a watch of the folder, the names it reports are the ones looked at; a
// report of everything lists the folder again.
TEST_F(CommandFaultTest, AWatchedFolderIsFollowedThroughTheNamesReported) {
    core.FolderWatched(true);
    AddBackup("221231000000", "made by another Mirvane");
    fs.Remove(Path("230101000000\\IEhkus.dat"));
    core.FolderChanged(false, {"221231000000", "230101000000"});
    // A new name takes its place in the order of the names, as NTFS lists them.
    EXPECT_EQ(c().lstPreviousFolders.items,
              (std::vector<std::string>{"31 Dec 22 at 00:00:00", "02 Jan 23 at 00:00:00"}));

    AddBackup("230104000000");
    core.FolderChanged(false, {"no such name"});
    EXPECT_EQ(c().lstPreviousFolders.items.size(), 2u) << "a name not reported is not looked at";
    core.FolderChanged(true);
    ASSERT_EQ(c().lstPreviousFolders.items.size(), 3u);
    EXPECT_EQ(c().lstPreviousFolders.items.back(), "04 Jan 23 at 00:00:00");
}

TEST_F(CommandFaultTest, DeletingABackupNeverReachesThroughALink) {
    fs.AddFile("C:\\Users\\me\\Documents\\thesis.doc", "years of work");
    fs.AddFolderLink(Path("230102000000\\Documents"), "C:\\Users\\me\\Documents");
    Check(1);
    ui.areYouSureAnswers = {kAnswerYes};
    core.DeletePreviousClick();
    EXPECT_EQ(fs.Content("C:\\Users\\me\\Documents\\thesis.doc"), "years of work");
    EXPECT_FALSE(fs.Has(Path("230102000000")));
}

TEST_F(CommandFaultTest, ABackupFolderReplacedByALinkGoesAsTheLinkAlone) {
    fs.AddFile("C:\\Users\\me\\Documents\\thesis.doc", "years of work");
    // After the list was made, the backup's folder became a link elsewhere.
    fs.Remove(Path("230102000000"));
    fs.AddFolderLink(Path("230102000000"), "C:\\Users\\me\\Documents");
    Check(1);
    ui.areYouSureAnswers = {kAnswerYes};
    core.DeletePreviousClick();
    EXPECT_EQ(fs.Content("C:\\Users\\me\\Documents\\thesis.doc"), "years of work");
}

}  // namespace
