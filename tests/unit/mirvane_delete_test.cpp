/*
 * Tests of deleting backups, run on a rig of six backups, each with a note. Each test checks some
 * entries and queues one answer per question in ui.areYouSureAnswers. It then calls
 * DeletePreviousClick and inspects the questions asked, the message boxes, the fake file system
 * and the list controls. Answers are used in the order the questions come, which is from the
 * highest checked index down, so each answer array is written bottom-up.
 */
#include <gtest/gtest.h>

#include "doubles/mirvane_doubles.h"

namespace {

// Protected inheritance from MirvaneRig lets each test use fs, ui, core, Check, Path and c()
// directly.
class DeleteTest : public ::testing::Test, protected MirvaneRig {
  protected:
    // Characters 4 and 5 of each name are its day, so names[2] = "230103000000" gets the note
    // "note 03".
    const std::vector<std::string> names = {"230101000000", "230102000000", "230103000000",
                                            "230104000000", "230105000000", "230106000000"};
    void SetUp() override {
        for (const auto& name : names) AddBackup(name, "note " + name.substr(4, 2));
        // After Load, entry i stands for names[i], because the names are already in date order.
        core.Load();
    }
    bool Present(const std::string& name) { return fs.Has(Path(name)); }
};

TEST_F(DeleteTest, AsksBottomUpWithEachEntryHighlightedAndTheTrashCanHidden) {
    Check(0);
    Check(2);
    Check(5);
    ui.areYouSureAnswers = {kAnswerNo, kAnswerNo, kAnswerNo};
    core.DeletePreviousClick();
    ASSERT_EQ(ui.questions.size(), 3u);
    // The checked indexes 0, 2 and 5 are asked about in reverse, as 5, 2, 0.
    const int expectedOrder[] = {5, 2, 0};
    for (int q = 0; q < 3; ++q) {
        const auto& question = ui.questions[q];
        EXPECT_EQ(question.current, expectedOrder[q]);
        EXPECT_EQ(question.note, "note " + names[expectedOrder[q]].substr(4, 2));
        EXPECT_FALSE(question.trashCanVisible);
        // An earlier No left one entry checked; the install group stays off while asked.
        EXPECT_FALSE(question.installEnabled);
    }
}

// Two Noes leave every folder on disk. The controls return to the state with nothing selected:
// current is -1, the note is empty and Install and Delete are off.
TEST_F(DeleteTest, NoToEveryQuestionTouchesNothingAndClearsEveryMark) {
    Check(1);
    Check(3);
    ui.areYouSureAnswers = {kAnswerNo, kAnswerNo};
    core.DeletePreviousClick();
    for (const auto& name : names) EXPECT_TRUE(Present(name)) << name;
    EXPECT_EQ(c().lstPreviousFolders.items.size(), 6u);
    EXPECT_EQ(c().lstPreviousFolders.CheckedCount(), 0);
    EXPECT_EQ(c().lstPreviousFolders.current, -1);
    EXPECT_EQ(c().txtFreeText.text, "");
    EXPECT_FALSE(c().cmdInstallEarlierBackup.enabled);
    EXPECT_FALSE(c().cmdDeletePrevious.enabled);
    EXPECT_TRUE(c().cmdCreateNewBackup.enabled);
    EXPECT_EQ(c().imgArrowTwistRight.look, Look::Enabled);
    EXPECT_TRUE(c().cmdExit.visible);
    EXPECT_TRUE(c().imgTrashCan.visible);
}

TEST_F(DeleteTest, YesRemovesTheFolderWithAllItsFilesAndNoKeepsIt) {
    // A foreign file and a hidden file show that a Yes removes the whole folder, not only the
    // backup's own files.
    fs.AddFile(Path("230106000000\\extra.txt"), "not ours");
    fs.AddFile(Path("230106000000\\hidden.bin"), "", attr::kHidden);
    Check(1);
    Check(3);
    Check(5);
    // The questions come for 5, 3 and 1, so 230106 and 230102 go and 230104 stays.
    ui.areYouSureAnswers = {kAnswerYes, kAnswerNo, kAnswerYes};
    core.DeletePreviousClick();
    EXPECT_FALSE(Present("230106000000"));
    EXPECT_TRUE(Present("230104000000"));
    EXPECT_FALSE(Present("230102000000"));
    EXPECT_EQ(c().lstPreviousFolders.items,
              (std::vector<std::string>{"01 Jan 23 at 00:00:00", "03 Jan 23 at 00:00:00",
                                        "04 Jan 23 at 00:00:00", "05 Jan 23 at 00:00:00"}));
    // A delete shows no box and never calls the registry editor.
    EXPECT_TRUE(ui.boxes.empty());
    EXPECT_TRUE(editor.calls.empty());
}

TEST_F(DeleteTest, AFileThatCannotBeDeletedIsReportedAndTheLoopGoesOn) {
    // The locked file in 05 and the extra subfolder in 03 each make one removal fail. Folder 01
    // has neither.
    fs.lockedFiles.insert(Path("230105000000\\IEhkcu.dat"));
    fs.AddFolder(Path("230103000000\\sub"));
    Check(0);
    Check(2);
    Check(4);
    ui.areYouSureAnswers = {kAnswerYes, kAnswerYes, kAnswerYes};
    core.DeletePreviousClick();
    // Boxes follow the question order (4, then 2), so the 05 failure is reported before the 03
    // one.
    ASSERT_EQ(ui.boxes.size(), 2u);
    EXPECT_NE(ui.boxes[0].text.find("05 Jan 23 at 00:00:00"), std::string::npos);
    EXPECT_NE(ui.boxes[1].text.find("03 Jan 23 at 00:00:00"), std::string::npos);
    EXPECT_FALSE(Present("230101000000"));
    EXPECT_TRUE(Present("230105000000\\IEhkcu.dat"));
    EXPECT_TRUE(Present("230103000000\\sub"));
    // Both lost files, so neither is complete and listed any more; both stay on disk.
    EXPECT_EQ(c().lstPreviousFolders.items,
              (std::vector<std::string>{"02 Jan 23 at 00:00:00", "04 Jan 23 at 00:00:00",
                                        "06 Jan 23 at 00:00:00"}));
}

// With no backup left, a new one is made at once at the clock's time, and its note is written
// without asking the user for input.
TEST(DeleteLastTest, DeletingTheOnlyBackupMakesANewOneAtOnce) {
    MirvaneRig rig;
    rig.AddBackup("220101000000");
    rig.core.Load();
    rig.Check(0);
    rig.ui.areYouSureAnswers = {kAnswerYes};
    rig.core.DeletePreviousClick();
    EXPECT_FALSE(rig.fs.Has(rig.Path("220101000000")));
    EXPECT_EQ(rig.fs.Content(rig.Path("230115143022\\FreeText.txt")),
              "    Auto generated backup\r\n");
    EXPECT_EQ(rig.c().lstPreviousFolders.items, std::vector<std::string>{"15 Jan 23 at 14:30:22"});
    EXPECT_EQ(rig.c().lstPreviousFolders.current, 0);
    EXPECT_EQ(rig.c().txtFreeText.text, "    Auto generated backup");
    EXPECT_TRUE(rig.ui.inputs.empty());
}

// Another copy restores the backup: it holds its files and the restore lock. The
// backup is not touched, and the user hears why; the others go as asked.
TEST_F(DeleteTest, ABackupAnotherCopyIsRestoringIsRefusedWithTheBoxOfASecondRestore) {
    // Every backup file of names[2] is held and the restore lock belongs to another copy, so that
    // deletion must fail while the one for names[4] goes ahead.
    for (const char* file : kBackupFiles) fs.heldFiles.insert(Path(names[2] + "\\" + file));
    restoreLock.heldByAnother = true;
    Check(2);
    Check(4);
    ui.areYouSureAnswers = {kAnswerYes, kAnswerYes};
    core.DeletePreviousClick();
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text,
              "Another copy of Mirvane is restoring a backup from this folder. Please wait until "
              "it has finished, then try again.");
    EXPECT_EQ(ui.boxes[0].icon, Icon::Error);
    // All seven names remain: the six files named in kBackupFiles and the note.
    EXPECT_EQ(fs.Names(Path(names[2])).size(), 7u) << "its note too";
    EXPECT_FALSE(Present(names[4]));
    EXPECT_EQ(c().lstPreviousFolders.items.size(), 5u);
}

}  // namespace
