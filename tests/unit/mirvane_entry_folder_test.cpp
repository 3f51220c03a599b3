// Every list entry stands for its own backup folder, also where labels cannot
// tell backups apart: month names the ANSI code page cannot show come out as
// "???" for all twelve months.
#include <gtest/gtest.h>

#include "doubles/mirvane_doubles.h"

namespace {

MonthNames Unshowable() {
    MonthNames months;
    months.abbreviations.fill("???");
    return months;
}

// The same day and time in January, February and March: three equal labels.
class EntryFolderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        rig.AddBackup("230115143022", "january");
        rig.AddBackup("230215143022", "february");
        rig.AddBackup("230315143022", "march");
        rig.core.Load();
        ASSERT_EQ(rig.c().lstPreviousFolders.items,
                  std::vector<std::string>(3, "15 ??? 23 at 14:30:22"));
    }
    MirvaneRig rig{Unshowable()};
};

TEST_F(EntryFolderTest, EachEntryShowsTheNoteOfItsOwnFolder) {
    const char* notes[] = {"january", "february", "march"};
    for (int i : {0, 1, 2, 1}) {
        rig.core.ListClick(i);
        EXPECT_EQ(rig.c().txtFreeText.text, notes[i]) << i;
    }
}

TEST_F(EntryFolderTest, ARestoreImportsTheFolderOfTheCheckedEntry) {
    rig.Check(1);
    rig.ui.boxAnswers = {kAnswerOk, kAnswerNo};
    rig.core.InstallEarlierBackupClick();
    // Six imports; the keys are read in-process to check them.
    ASSERT_EQ(rig.editor.calls.size(), 6u);
    int imports = 0;
    for (const auto& call : rig.editor.calls) {
        if (!call.commandLine.starts_with("regedit /s ")) continue;
        ++imports;
        EXPECT_TRUE(call.commandLine.starts_with("regedit /s \"" + rig.Path("230215143022\\")))
            << call.commandLine;
    }
    EXPECT_EQ(imports, 6);
}

TEST_F(EntryFolderTest, ADeleteRemovesTheFoldersOfTheConfirmedEntriesOnly) {
    rig.Check(0);
    rig.Check(2);
    rig.ui.areYouSureAnswers = {kAnswerYes, kAnswerNo};  // asked about 2, then 0
    rig.core.DeletePreviousClick();
    EXPECT_TRUE(rig.fs.Has(rig.Path("230115143022")));
    EXPECT_TRUE(rig.fs.Has(rig.Path("230215143022")));
    EXPECT_FALSE(rig.fs.Has(rig.Path("230315143022")));
    EXPECT_TRUE(rig.ui.boxes.empty());
    EXPECT_EQ(rig.c().lstPreviousFolders.folders,
              (std::vector<std::string>{"230115143022", "230215143022"}));
}

TEST_F(EntryFolderTest, ANewBackupIsListedWithItsOwnFolder) {
    rig.clock.now = {2023, 4, 15, 14, 30, 22};
    rig.core.CreateNewBackupClick();
    EXPECT_EQ(
        rig.c().lstPreviousFolders.folders,
        (std::vector<std::string>{"230115143022", "230215143022", "230315143022", "230415143022"}));
    EXPECT_EQ(rig.c().lstPreviousFolders.current, 3);
}

}  // namespace
