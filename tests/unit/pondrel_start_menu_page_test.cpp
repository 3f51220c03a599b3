/*
 * Drives the installer's Start Menu folder page through InstallerFixture, which supplies a fake
 * file system, scripted message boxes, a link recorder and an event list. Each test types a name
 * with SubFolderChange, then clicks CreateShortcutClick or ExitWithoutShortcutClick. It checks the
 * returned Ending, the boxes shown in order, and what became of the log, Links.lst, the new folder
 * and the erase batch. Every test starts from the fixture's link list, which proposes My Tools. A
 * refusal is remembered in the shared state across later clicks of the same run.
 */
#include "folder_name.h"
#include "pondrel_fixture.h"

using namespace pondrel;

namespace {

class StartMenuPageTest : public InstallerFixture {
  protected:
    void SetUp() override {
        // The packed list holds one Mirvane.exe entry for the Start Menu and proposes My Tools as
        // the folder. The "link Mirvane" event and the default name that later tests expect both
        // come from this text.
        OpenFolderPage("Mirvane.exe<StartMenu>Mirvane\r\nMy Tools<StartMenuFolder\r\n");
    }
    // Finishing is seen only through the event that starts ~eraseme.bat from C:\Temp, so a test
    // that finds no such event knows the run stopped before the finish.
    bool BatchStarted() const {
        return std::find(events.begin(), events.end(), "start C:\\Temp\\~eraseme.bat") !=
               events.end();
    }
};

TEST_F(StartMenuPageTest, AnExistingNameTurnsTheBoxRedAndFlashesTheLabel) {
    fs.AddFolder(programs + "\\Games");
    fs.AddFile(programs + "\\notes.txt");
    // A file name counts as taken just like a folder, and so do a different case of an existing
    // folder and the empty name. Typing "New" first makes each case a fresh change coming from a
    // free name.
    for (const char* existing : {"Games", "notes.txt", "GAMES", ""}) {
        folderPage.SubFolderChange("New");
        folderPage.SubFolderChange(existing);
        EXPECT_TRUE(folderPage.txtSubFolder.existsLook) << existing;
        EXPECT_EQ(folderPage.tmrFlashInterval, 200) << existing;
    }
    // Each tick toggles the label: the first shows it, the second hides it again.
    folderPage.FlashTimer();
    EXPECT_TRUE(folderPage.lblAlreadyExistsVisible);
    folderPage.FlashTimer();
    EXPECT_FALSE(folderPage.lblAlreadyExistsVisible);
    folderPage.FlashTimer();

    // A free name stops the timer, with interval 0, and hides the label at once.
    folderPage.SubFolderChange("Games 2");
    EXPECT_FALSE(folderPage.txtSubFolder.existsLook);
    EXPECT_EQ(folderPage.tmrFlashInterval, 0);
    EXPECT_FALSE(folderPage.lblAlreadyExistsVisible);
    folderPage.FlashTimer();  // a tick already on its way hides the label
    EXPECT_FALSE(folderPage.lblAlreadyExistsVisible);
}

TEST_F(StartMenuPageTest, LeadingBlanksGoAtOnceAndTrailingOnesStay) {
    const std::pair<const char*, const char*> cases[] = {
        {"   Tools", "Tools"}, {" Tools  ", "Tools  "}, {"    ", ""}, {"\tTools", "\tTools"}};
    for (auto [typed, kept] : cases) {
        folderPage.SubFolderChange(typed);
        EXPECT_EQ(folderPage.txtSubFolder.text, kept) << typed;
    }
}

TEST_F(StartMenuPageTest, TypingDropsTheTwelveIllegalCharactersOnly) {
    // SubFolderKeyPress returns false to swallow a key. Exactly these twelve characters are
    // swallowed, the same set the illegal-characters box lists, while punctuation such as & and '
    // passes.
    for (char c : std::string("\\/*?#:<>|;,\"")) EXPECT_FALSE(folderPage.SubFolderKeyPress(c)) << c;
    for (char c : std::string(". aZ09-_()&'")) EXPECT_TRUE(folderPage.SubFolderKeyPress(c)) << c;
}

TEST_F(StartMenuPageTest, UseDefaultFolderNameBringsTheProposalBack) {
    folderPage.SubFolderChange("Something else");
    // The button brings back the name from the link list's StartMenuFolder line, whatever was
    // typed since.
    folderPage.UseDefaultFolderNameClick();
    EXPECT_EQ(folderPage.txtSubFolder.text, "My Tools");
}

// Each step: the name in the box, the answers given, the boxes shown, the ending.
TEST_F(StartMenuPageTest, RefusedNamesAreRememberedForTheRunAndOfferTheManualWay) {
    fs.AddFolder(programs + "\\Games");
    struct Step {
        const char* name;
        std::vector<int> answers;
        std::vector<std::string> titles;
        Ending ending;
    } steps[] = {
        {"a/b", {}, {"Illegal characters in folder name"}, Ending::Stay},
        {"a/b",
         {kAnswerOk, kAnswerNo},
         {"Illegal characters in folder name", "Problem creating Start Menu folder"},
         Ending::Stay},
        {"Games", {}, {"Select only a unique folder path"}, Ending::Stay},
        {"x|y",
         {kAnswerOk, kAnswerYes, kAnswerNo},
         {"Illegal characters in folder name", "Problem creating Start Menu folder",
          "Confirm exit"},
         Ending::Stay},
        {"x:y",
         {kAnswerOk, kAnswerYes, kAnswerYes},
         {"Illegal characters in folder name", "Problem creating Start Menu folder",
          "Confirm exit"},
         Ending::End},
    };
    // The steps share one page and its state. The first refusal of a/b shows one box. The second
    // refusal also offers the manual way, because a refusal is already remembered. Games is
    // refused with no such offer. Answering Yes and then No stays on the page, while Yes twice
    // ends it.
    for (const auto& step : steps) {
        folderPage.SubFolderChange(step.name);
        boxes.shown.clear();
        // Each step clears the recorded boxes and scripts one answer per box, in the order the
        // boxes come.
        boxes.answers.assign(step.answers.begin(), step.answers.end());
        EXPECT_EQ(folderPage.CreateShortcutClick(), step.ending) << step.name;
        EXPECT_EQ(boxes.Titles(), step.titles) << step.name;
    }
    // shown holds only the last step's boxes, so indexes 0 to 2 are the three boxes of the x:y
    // step.
    EXPECT_EQ(boxes.shown[0].text, "Folder names cannot contain \\ / * ? # ; < > : | ,\"");
    EXPECT_EQ(boxes.shown[1],
              (MessageBoxSpec{"Would you prefer to create start Menu Shortcuts manually?",
                              "Problem creating Start Menu folder", Buttons::YesNo, Icon::Question,
                              true}));
    EXPECT_EQ(boxes.shown[2],
              (MessageBoxSpec{"Are you sure you wish to create Start Menu shortcuts manually?",
                              "Confirm exit", Buttons::YesNo, Icon::None, true}));
    // The manual way ends at once: nothing made, sealed or removed.
    EXPECT_EQ(fs.Content(log), packedLog);
    EXPECT_TRUE(fs.Has(folder + "\\Links.lst"));
    EXPECT_TRUE(links.calls.empty());
    EXPECT_FALSE(BatchStarted());
}

TEST_F(StartMenuPageTest, TheFolderIsMadeOnlyAfterConfirmation) {
    folderPage.SubFolderChange("New Tools");
    // A No to the confirmation leaves Programs without the new folder and keeps the page open.
    boxes.answers = {kAnswerNo};
    EXPECT_EQ(folderPage.CreateShortcutClick(), Ending::Stay);
    EXPECT_EQ(boxes.shown.back(),
              (MessageBoxSpec{"Confirm to create Start Menu folder \"New Tools\" ?",
                              "Confirm to create folder", Buttons::YesNo, Icon::None}));
    EXPECT_FALSE(fs.Has(programs + "\\New Tools"));

    boxes.answers = {kAnswerYes};
    EXPECT_EQ(folderPage.CreateShortcutClick(), Ending::End);
    EXPECT_TRUE(fs.Has(programs + "\\New Tools"));
    // The page is drawn with its new state before the shortcuts are made.
    auto refresh = std::find(events.begin(), events.end(), "refresh");
    // Mirvane is the link name taken from the fixture's list, so this finds the first shortcut
    // made.
    auto firstLink = std::find(events.begin(), events.end(), "link Mirvane");
    EXPECT_LT(refresh, firstLink);
}

TEST_F(StartMenuPageTest, AnExistingNameIsRefusedWithItsNameQuoted) {
    // An empty name is refused as an existing folder. The box quotes the name as typed, so it
    // shows a bare pair of quotes.
    folderPage.SubFolderChange("");
    EXPECT_EQ(folderPage.CreateShortcutClick(), Ending::Stay);
    EXPECT_EQ(boxes.shown.back(),
              (MessageBoxSpec{"Start Menu folder \"\" already exists. Cannot continue.",
                              "Select only a unique folder path", Buttons::Ok, Icon::None}));
}

TEST_F(StartMenuPageTest, AFolderWindowsRefusesIsReportedAndThePageStays) {
    // With Programs read-only, creating the folder fails after the Yes. The second box quotes the
    // full path, and nothing further runs: the log is unchanged, no links are made and no batch
    // starts.
    fs.readOnlyFolders.insert(programs);
    folderPage.SubFolderChange("New Tools");
    boxes.answers = {kAnswerYes};
    EXPECT_EQ(folderPage.CreateShortcutClick(), Ending::Stay);
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(boxes.shown[1].title, "Cannot create folder");
    EXPECT_NE(boxes.shown[1].text.find("\"" + programs + "\\New Tools\""), std::string::npos);
    EXPECT_EQ(fs.Content(log), packedLog);
    EXPECT_TRUE(links.calls.empty());
    EXPECT_FALSE(BatchStarted());
}

TEST_F(StartMenuPageTest, LeavingWithoutShortcutsSealsTheLogAndFinishes) {
    // No to "Are you sure?" keeps the page in view. Yes hides it, seals the packed log and starts
    // the batch.
    boxes.answers = {kAnswerNo};
    EXPECT_EQ(folderPage.ExitWithoutShortcutClick(), Ending::Stay);
    EXPECT_EQ(
        boxes.shown.back(),
        (MessageBoxSpec{"Are you sure you wish to exit without creating start menu shortcuts?",
                        "Are you sure?", Buttons::YesNo, Icon::Error, true}));
    EXPECT_FALSE(folderPage.outOfSight);

    boxes.answers = {kAnswerYes};
    EXPECT_EQ(folderPage.ExitWithoutShortcutClick(), Ending::End);
    EXPECT_TRUE(folderPage.outOfSight);
    EXPECT_EQ(fs.Content(log), Sealed(packedLog));
    EXPECT_TRUE(BatchStarted());
    // The events end with refresh and then the batch start, so the page is redrawn hidden before
    // the finish is recorded.
    EXPECT_EQ(events[events.size() - 2], "refresh") << "out of sight before the seal";
}

TEST_F(StartMenuPageTest, ALogThatCannotBeSealedEndsWithItsBoxAndNoFinish) {
    // One case has no header line and one holds more than 99,989 bytes. At 99,989 bytes a log
    // seals into 99,999 bytes, while one more byte would give 100,001.
    const std::pair<std::string, std::string> cases[] = {
        {"no header\r\n", "A fatal error occurred when creating the Instal Log. Cannot continue."},
        {kLogHeader + "\r\n" + std::string(99990, 'x'),
         "The install log is too long to be sealed: it may hold at most 99,989 bytes before "
         "sealing. Cannot continue."},
    };
    // Each failure still ends the page after its error box, but leaves the log and Links.lst
    // unchanged and starts no batch.
    for (const auto& [content, text] : cases) {
        fs.AddFile(log, content);
        boxes.shown.clear();
        boxes.answers = {kAnswerYes};
        EXPECT_EQ(folderPage.ExitWithoutShortcutClick(), Ending::End);
        EXPECT_EQ(boxes.shown.back(), (MessageBoxSpec{text, "Error", Buttons::Ok, Icon::Error}));
        EXPECT_EQ(fs.Content(log), content);
        EXPECT_TRUE(fs.Has(folder + "\\Links.lst"));
        EXPECT_FALSE(BatchStarted());
    }
    // A log Windows will not let us write: the same box, and the log as it was.
    fs.AddFile(log, packedLog, attr::kReadOnly);
    boxes.answers = {kAnswerYes};
    EXPECT_EQ(folderPage.ExitWithoutShortcutClick(), Ending::End);
    // The system's message for the refused write is appended after a blank line.
    EXPECT_EQ(boxes.shown.back().text,
              "A fatal error occurred when creating the Instal Log. Cannot continue.\r\n\r\n"
              "Access is denied.");
    EXPECT_EQ(fs.Content(log), packedLog);
    EXPECT_FALSE(BatchStarted());
}

// Names that would make no folder of the kit's own: a device, or a folder that
// the shell keeps (its removal would take the user's shortcuts there with it).
TEST_F(StartMenuPageTest, DeviceNamesAndFoldersTheShellKeepsAreRefused) {
    const MessageBoxSpec device{
        "Folder names cannot be device names such as CON, PRN, AUX, NUL, COM1 or LPT1, with or "
        "without an extension.",
        "Illegal folder name", Buttons::Ok, Icon::Error};
    // The box quotes the name exactly as typed, trailing dots and blanks included.
    auto kept = [](const std::string& name) {
        return MessageBoxSpec{"Start Menu folder \"" + name +
                                  "\" is a folder that Windows keeps. Please choose another name.",
                              "Select only a unique folder path", Buttons::Ok, Icon::None};
    };
    // Device names are caught in any case, with an extension or a trailing blank. Folders the
    // shell keeps are caught in any case and with trailing dots and blanks.
    const std::pair<const char*, MessageBoxSpec> cases[] = {
        {"NUL", device},
        {"com1.lnk", device},
        {"Lpt9 ", device},
        {"Startup", kept("Startup")},
        {"STARTUP", kept("STARTUP")},
        {"Startup. .", kept("Startup. .")},
        {"Administrative Tools", kept("Administrative Tools")},
    };
    for (const auto& [name, box] : cases) {
        SCOPED_TRACE(name);
        folderPage.SubFolderChange(name);
        boxes.shown.clear();
        boxes.answers = {kAnswerYes};
        EXPECT_EQ(folderPage.CreateShortcutClick(), Ending::Stay);
        EXPECT_EQ(boxes.shown, std::vector<MessageBoxSpec>{box});
        EXPECT_FALSE(fs.Has(programs + "\\" + name));
    }
    // None of these refusals sets nameRefusedBefore, so a later refusal would not offer the manual
    // way.
    EXPECT_FALSE(state.nameRefusedBefore) << "no offer of the manual way for these";
    EXPECT_TRUE(links.calls.empty());
    EXPECT_EQ(fs.Content(log), packedLog);

    // Names that only look like them are the kit's own.
    for (const char* name : {"Startup Tools", "Kit..Tools", "NULL"}) {
        SCOPED_TRACE(name);
        // A fresh Installer per name keeps the refusals above from carrying over. The first link's
        // folder is the name under a leading backslash.
        Installer fresh;
        EXPECT_EQ(fresh.CreateIn(name, "Mirvane.exe<StartMenu>Mirvane\r\n"), Ending::End);
        EXPECT_EQ(fresh.Outcome(), "Success");
        EXPECT_EQ(fresh.links.calls.at(0).folder, std::string("\\") + name);
    }
}

TEST_F(StartMenuPageTest, LeavingWithoutShortcutsNeverSealsASealedLogAgain) {
    // A log that is already sealed is recognised at once. The second box is "Already installed",
    // the log gains no second trailer, and Links.lst stays.
    fs.AddFile(log, Sealed(packedLog));
    boxes.answers = {kAnswerYes};
    EXPECT_EQ(folderPage.ExitWithoutShortcutClick(), Ending::End);
    EXPECT_EQ(boxes.Titles(), (std::vector<std::string>{"Are you sure?", "Already installed"}));
    EXPECT_EQ(fs.Content(log), Sealed(packedLog));
    EXPECT_TRUE(fs.Has(folder + "\\Links.lst"));
}

}  // namespace
