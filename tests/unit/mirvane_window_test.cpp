/*
 * Drives the backup window's core against the rig's doubles by calling its event methods directly
 * (Load, ItemCheck, ListClick, button clicks and timer handlers) and reading every control back
 * through c(). The fixture's group helpers judge each action's button together with its arrow
 * pictures, so a control whose look disagrees with its button fails both checks. Timers have no
 * message loop here: Ticks calls the handler while the interval stays non-zero and samples the
 * controls after each call. The help tests read the message boxes and shell opens the doubles
 * record.
 */
#include <gtest/gtest.h>

#include "doubles/mirvane_doubles.h"

namespace {

class KeldorWindowTest : public ::testing::Test, protected MirvaneRig {
  protected:
    // Folder names are yymmddhhmmss stamps, e.g. "230301120000" lists as "01 Mar 23 at 12:00:00";
    // the list keeps the order they are added in.
    void AddThreeBackups() {
        AddBackup("230301120000", "first");
        // An empty note means no note file, so making this entry current shows an empty box.
        AddBackup("230115143022", "");
        AddBackup("230102030405", "third");
    }
    // All three controls must be enabled; a mixed state makes both this and InstallGroupDisabled
    // false.
    bool InstallGroupEnabled() const {
        return c().cmdInstallEarlierBackup.enabled && c().imgArrowTwistUp.look == Look::Enabled &&
               c().imgArrowInsert.look == Look::Enabled;
    }
    bool InstallGroupDisabled() const {
        return !c().cmdInstallEarlierBackup.enabled && c().imgArrowTwistUp.look == Look::Disabled &&
               c().imgArrowInsert.look == Look::Disabled;
    }
    // The delete action has four controls, the trash can included, and all must agree.
    bool DeleteGroupEnabled() const {
        return c().cmdDeletePrevious.enabled && c().imgArrowDoDumpRight.look == Look::Enabled &&
               c().imgArrowTrash.look == Look::Enabled && c().imgTrashCan.look == Look::Enabled;
    }
    bool DeleteGroupDisabled() const {
        return !c().cmdDeletePrevious.enabled && c().imgArrowDoDumpRight.look == Look::Disabled &&
               c().imgArrowTrash.look == Look::Disabled && c().imgTrashCan.look == Look::Disabled;
    }
};

TEST_F(KeldorWindowTest, StartUpListsCompleteBackupsWithTheLastCurrentAndNothingChecked) {
    AddThreeBackups();
    // A folder holding only this one file is not a complete backup and must not be listed.
    fs.AddFolder(Path("230101000000"));  // incomplete
    fs.AddFile(Path("230101000000\\CleanIE.dat"));
    core.Load();

    EXPECT_EQ(c().caption, "Mirvane - ver 1.0.0");
    EXPECT_EQ(c().lstPreviousFolders.items,
              (std::vector<std::string>{"01 Mar 23 at 12:00:00", "15 Jan 23 at 14:30:22",
                                        "02 Jan 23 at 03:04:05"}));
    // The last entry is current, so its note "third" fills the text box.
    EXPECT_EQ(c().lstPreviousFolders.current, 2);
    EXPECT_EQ(c().txtFreeText.text, "third");
    EXPECT_EQ(c().lstPreviousFolders.CheckedCount(), 0);
    EXPECT_TRUE(c().cmdCreateNewBackup.enabled);
    EXPECT_TRUE(c().cmdExit.enabled);
    EXPECT_TRUE(InstallGroupDisabled());
    EXPECT_TRUE(DeleteGroupDisabled());
    // Start-up must not call the editor.
    EXPECT_TRUE(editor.calls.empty());
}

TEST_F(KeldorWindowTest, CheckMarksEnableTheInstallAndDeleteGroups) {
    AddThreeBackups();
    core.Load();
    // Install needs exactly one checked entry and delete at least one: with 0 and 2 checked
    // install turns off, with only 2 checked it is on again.
    Check(0);
    EXPECT_TRUE(InstallGroupEnabled());
    EXPECT_TRUE(DeleteGroupEnabled());
    Check(2);
    EXPECT_TRUE(InstallGroupDisabled());
    EXPECT_TRUE(DeleteGroupEnabled());
    core.ItemCheck(0, false);
    EXPECT_TRUE(InstallGroupEnabled());
    core.ItemCheck(2, false);
    EXPECT_TRUE(InstallGroupDisabled());
    EXPECT_TRUE(DeleteGroupDisabled());
}

TEST_F(KeldorWindowTest, MakingAnEntryCurrentShowsItsNoteAndChangesNoButton) {
    AddThreeBackups();
    core.Load();
    KeldorControls before = c();
    core.ListClick(0);
    EXPECT_EQ(c().txtFreeText.text, "first");
    core.ListClick(1);  // no note file
    EXPECT_EQ(c().txtFreeText.text, "");
    // An index of -1 selects no entry and clears the note.
    core.ListClick(-1);
    EXPECT_EQ(c().txtFreeText.text, "");
    KeldorControls after = c();
    // Copying back the two fields that should differ leaves a whole-struct comparison that catches
    // any other control that changed.
    after.lstPreviousFolders.current = before.lstPreviousFolders.current;
    after.txtFreeText = before.txtFreeText;
    EXPECT_EQ(after, before);
}

// Ticks a timer as Windows does while its interval is not 0, and gives what
// the sample shows before the first tick and after each. Ten ticks at most: a
// timer that never stops shows as a long list.
template <typename Tick, typename Sample>
auto Ticks(const Timer& timer, Tick tick, Sample sample) {
    // The first sample is taken before any tick, so n ticks give n + 1 entries.
    std::vector<decltype(sample())> seen{sample()};
    // Stops after ten ticks so a timer that never resets its interval cannot hang the test.
    for (int i = 0; i < 10 && timer.interval != 0; ++i) {
        tick();
        seen.push_back(sample());
    }
    return seen;
}

TEST_F(KeldorWindowTest, AfterABackupTheDonePanelShowsThenGoesAndThenTheListHasTheFocus) {
    AddThreeBackups();
    core.Load();
    core.CreateNewBackupClick();
    struct Shown {
        bool panel, list, note;
        Focus focus;
        // The defaulted comparison lets EXPECT_EQ compare whole sample vectors.
        bool operator==(const Shown&) const = default;
    };
    auto seen = Ticks(
        c().tmrBackedUp, [&] { core.BackedUpTimer(); },
        [&] {
            return Shown{c().picDoneVisible, c().lstPreviousFolders.visible,
                         c().txtFreeText.visible, c().focus};
        });
    // Tick one hides the list and note behind the panel; tick two brings them back, moves focus
    // from Dummy to the list and stops the timer.
    EXPECT_EQ(seen, (std::vector<Shown>{{false, true, true, Focus::Dummy},
                                        {true, false, false, Focus::Dummy},
                                        {false, true, true, Focus::List}}));
}

TEST_F(KeldorWindowTest, AfterARestoreTheComputerShowsTheBurstOnceThenItsScreen) {
    AddThreeBackups();
    core.Load();
    Check(0);
    // Answers are used in order, one for each box the restore shows.
    ui.boxAnswers = {kAnswerOk, kAnswerNo};
    core.InstallEarlierBackupClick();
    auto looks = Ticks(
        c().tmrDone, [&] { core.DoneTimer(); }, [&] { return c().imgComputer; });
    // The burst picture shows for one tick only, and the timer then stops.
    EXPECT_EQ(looks, (std::vector<int>{0, 1, 0}));
}

// Closing while a restore waits would leave the settings deleted: End and the
// close box end the program only between commands.
TEST_F(KeldorWindowTest, EndEndsTheProgramOnlyBetweenCommands) {
    AddThreeBackups();
    core.Load();
    core.ItemCheck(0, true);
    std::vector<Ending> whileAsked;
    // Runs while each box is up, so End is tried in the middle of both of the restore's questions.
    ui.whileAsked = [&] { whileAsked.push_back(core.ExitClick()); };
    ui.boxAnswers = {kAnswerOk, kAnswerNo};
    core.InstallEarlierBackupClick();
    EXPECT_EQ(whileAsked, (std::vector<Ending>{Ending::Stay, Ending::Stay}));
    // Once the command has returned, End is honoured.
    EXPECT_EQ(core.ExitClick(), Ending::End);
}

TEST_F(KeldorWindowTest, HelpEntriesOpenTheirFilesOrSayTheyAreMissing) {
    core.Load();
    core.HelpMeClick();
    core.UninstallInfoClick();
    ASSERT_EQ(ui.boxes.size(), 2u);
    EXPECT_EQ(ui.boxes[0], (MessageBoxSpec{"Help file is missing. Cannot continue.",
                                           "File missing error", Buttons::Ok, Icon::Error}));
    EXPECT_EQ(ui.boxes[1], (MessageBoxSpec{"Uninstall Extra Info is missing. Cannot continue.",
                                           "File missing error", Buttons::Ok, Icon::Error}));
    EXPECT_TRUE(shell.opened.empty());

    // A hidden help file still counts as present.
    fs.AddFile(Path("Mirvane Help.hlp"), "help", attr::kHidden);
    fs.AddFile(Path("Uninstall.txt"), "notes");
    core.HelpMeClick();
    core.UninstallInfoClick();
    core.HomePageClick();
    core.ContactClick();
    // No new boxes appear once the files exist.
    EXPECT_EQ(ui.boxes.size(), 2u);
    ASSERT_EQ(shell.opened.size(), 4u);
    EXPECT_EQ(shell.opened[0], std::make_pair(Path("Mirvane Help.hlp"), std::string(kFolder)));
    EXPECT_EQ(shell.opened[1], std::make_pair(Path("Uninstall.txt"), std::string(kFolder)));
    // rfind with position 0 tests a prefix: the home page opens an https link and the contact
    // entry a mailto link ending in " <...>".
    EXPECT_EQ(shell.opened[2].first.rfind("https://", 0), 0u);
    EXPECT_EQ(shell.opened[3].first.rfind("mailto:", 0), 0u);
    EXPECT_NE(shell.opened[3].first.find(" <"), std::string::npos);
    EXPECT_EQ(shell.opened[3].first.back(), '>');
}

TEST_F(KeldorWindowTest, HelpOfOurOwnOpensAsTextAndARealHelpFileAsItself) {
    core.Load();
    fs.AddFile(Path("Mirvane Help.hlp"), "MIRVANE HELP\r\n");
    // A help file starting with this text line is handed to the shell as .txt.
    core.HelpMeClick();
    ASSERT_EQ(shell.openedAs.size(), 1u);
    EXPECT_EQ(shell.openedAs[0], std::make_pair(Path("Mirvane Help.hlp"), std::string(".txt")));

    // The length is given explicitly because the bytes hold a zero, which would cut a C string
    // short.
    fs.AddFile(Path("Mirvane Help.hlp"), std::string("\x3F\x5F\x03\x00rest", 8));
    core.HelpMeClick();
    // Other content is opened as the file itself, so openedAs gains no entry.
    EXPECT_EQ(shell.openedAs.size(), 1u);
    EXPECT_EQ(shell.opened.back(), std::make_pair(Path("Mirvane Help.hlp"), std::string(kFolder)));
}

}  // namespace
