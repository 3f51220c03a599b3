// Finish: the kit files go, and the batch that removes the installer once it has
// ended is written byte for byte and started.
#include <functional>

#include "common/self_removal.h"
#include "pondrel_fixture.h"

using namespace pondrel;

namespace {

class FinishTest : public InstallerFixture {
  protected:
    // A script with only a folder line: no shortcuts to make.
    void SetUp() override { OpenFolderPage("Tools<StartMenuFolder\r\n"); }
    // Answers Yes to the single box the exit without shortcuts asks.
    Ending LeaveWithoutShortcuts() {
        boxes.answers = {kAnswerYes};
        return folderPage.ExitWithoutShortcutClick();
    }
};

TEST_F(FinishTest, RemovesTheKitFilesAndStartsTheBatch) {
    for (const char* kit : {"VB6Test.bat", "VB6Test.pif", "Installation Aborted"}) {
        fs.AddFile(folder + "\\" + kit);
    }
    fs.AddFile(folder + "\\Mirvane.exe");
    // Finish must clear read-only, hidden and system from the executable, keeping only archive.
    fs.TrySetAttributes(folder + "\\Pondrel.exe",
                        attr::kReadOnly | attr::kHidden | attr::kSystem | attr::kArchive);
    ASSERT_EQ(LeaveWithoutShortcuts(), Ending::End);
    // The three kit files and Links.lst are gone; the executable, library, log and program file
    // stay for the batch or the user.
    EXPECT_EQ(fs.Names(folder), (std::vector<std::string>{"Pondrel.exe", "Stkit432.dll",
                                                          "Instal.log", "Mirvane.exe"}));
    EXPECT_EQ(fs.AttributesOf(folder + "\\Pondrel.exe"), attr::kArchive);
    // The batch goes in the folder named by Temp and gives up after two minutes.
    EXPECT_EQ(fs.Content("C:\\Temp\\~eraseme.bat"),
              EraseMeBatch(EraseMe::Installer, folder, "C:\\Temp", kGiveUpAfterTwoMinutes));
    // Starting the batch is the last thing finish does.
    EXPECT_EQ(events.back(), "start C:\\Temp\\~eraseme.bat");
}

TEST_F(FinishTest, BareLibraryNameUnsetTempAndAnEarlierBatch) {
    // A library present under its bare name selects the batch variant for that name.
    fs.AddFile(folder + "\\stkit432");
    // With no Temp variable the batch falls back to the Windows Temp folder, overwriting an
    // earlier batch there.
    system.environment.clear();
    fs.AddFile("C:\\Windows\\Temp\\~eraseme.bat", "an earlier run's batch");
    ASSERT_EQ(LeaveWithoutShortcuts(), Ending::End);
    EXPECT_EQ(fs.Content("C:\\Windows\\Temp\\~eraseme.bat"),
              EraseMeBatch(EraseMe::InstallerBareLibrary, folder, "C:\\Windows\\Temp",
                           kGiveUpAfterTwoMinutes));
    EXPECT_EQ(events.back(), "start C:\\Windows\\Temp\\~eraseme.bat");
}

TEST_F(FinishTest, TheBatchIsWrittenInTheOemCodePage) {
    // The folder name is given in UTF-8; the batch must hold it as the code page converts it.
    system.programFolder = "C:\\Caf\xC3\xA9 Kit";
    fs.AddFolder(system.programFolder);
    fs.AddFile(system.programFolder + "\\Instal.log", packedLog);
    fs.AddFile(system.programFolder + "\\Pondrel.exe");
    // A fresh state and page, since the fixture's pages were loaded with the default program
    // folder.
    InstallerState state2;
    StartMenuPage page{ports, state2};
    boxes.answers = {kAnswerYes};
    ASSERT_EQ(page.ExitWithoutShortcutClick(), Ending::End);
    EXPECT_EQ(
        fs.Content("C:\\Temp\\~eraseme.bat"),
        EraseMeBatch(EraseMe::Installer, "C:\\Caf\x82 Kit", "C:\\Temp", kGiveUpAfterTwoMinutes));
}

TEST_F(FinishTest, APathCmdWouldMisreadGetsNoBatchButABox) {
    // A Temp whose name cmd would misread makes finish write no batch and show a box instead.
    system.environment["Temp"] = "C:\\\xE2\x80\x9Cquoted\xE2\x80\x9D";
    fs.AddFolder(system.environment["Temp"]);
    ASSERT_EQ(LeaveWithoutShortcuts(), Ending::End);
    EXPECT_EQ(boxes.shown.back().title, "Remove by hand");
    // The box names the program folder so the user knows where to delete.
    EXPECT_NE(boxes.shown.back().text.find(folder), std::string::npos);
    EXPECT_FALSE(fs.Has(system.environment["Temp"] + "\\~eraseme.bat"));
    EXPECT_EQ(std::count_if(events.begin(), events.end(),
                            [](const std::string& e) { return e.rfind("start ", 0) == 0; }),
              0);
}

TEST_F(FinishTest, AnExecutableThatCannotBeDeletedGetsNoBatchButABox) {
    // When the executable cannot be removed, the box asks for administrator rights.
    system.selfRemovable = false;
    ASSERT_EQ(LeaveWithoutShortcuts(), Ending::End);
    EXPECT_EQ(
        boxes.shown.back(),
        (MessageBoxSpec{"The installer could not remove itself. Please delete Pondrel.exe and "
                        "Stkit432.dll from the program folder by hand, with administrator "
                        "rights:\r\n" +
                            folder,
                        "Remove by hand", Buttons::Ok, Icon::Warning}));
    EXPECT_FALSE(fs.Has("C:\\Temp\\~eraseme.bat"));
    // Kit files are removed even when the batch is skipped.
    EXPECT_FALSE(fs.Has(folder + "\\Links.lst")) << "the kit files still go";
}

// A full or missing Temp, or cmd that cannot be started: the installer and its
// library stay, and the user is told to delete them, where.
TEST_F(FinishTest, ABatchThatCannotBeWrittenOrStartedGivesTheRemoveByHandBox) {
    struct Case {
        const char* what;
        // Each fault works on one case's own doubles.
        std::function<void(MemoryFileSystem&, FakePondrelSystem&)> fault;
    } cases[] = {
        {"a full Temp", [](MemoryFileSystem& fs,
                           FakePondrelSystem&) { fs.failures["C:\\Temp\\~eraseme.bat"] = 112; }},
        {"a Temp that is not there",
         [](MemoryFileSystem&, FakePondrelSystem& system) {
             // Temp points at a folder that was never added.
             system.environment["Temp"] = "C:\\Gone";
         }},
        {"a batch that cannot be started",
         [](MemoryFileSystem&, FakePondrelSystem& system) { system.startSucceeds = false; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A separate installer per case, so one fault cannot carry into the next.
        Installer fixture;
        fixture.OpenFolderPage("Tools<StartMenuFolder\r\n");
        c.fault(fixture.fs, fixture.system);
        fixture.boxes.answers = {kAnswerYes};
        EXPECT_EQ(fixture.folderPage.ExitWithoutShortcutClick(), Ending::End);
        // Unlike the not-removable case, this box does not mention administrator rights.
        EXPECT_EQ(fixture.boxes.shown.back(),
                  (MessageBoxSpec{"The installer could not remove itself. Please delete "
                                  "Pondrel.exe and Stkit432.dll from the program folder by "
                                  "hand:\r\n" +
                                      fixture.folder,
                                  "Remove by hand", Buttons::Ok, Icon::Warning}));
        // No start is recorded after the box.
        EXPECT_EQ(fixture.events.back(), "box Remove by hand");
        EXPECT_FALSE(fixture.fs.Has(fixture.folder + "\\Links.lst")) << "the kit files still go";
    }
}

TEST_F(FinishTest, RunsOnlyOnce) {
    ASSERT_EQ(LeaveWithoutShortcuts(), Ending::End);
    fs.AddFile(folder + "\\Links.lst");
    // A second finish through Terminate changes nothing: the new Links.lst stays and the batch is
    // started once.
    EXPECT_EQ(folderPage.Terminate(), Ending::End);
    EXPECT_TRUE(fs.Has(folder + "\\Links.lst"));
    EXPECT_EQ(std::count(events.begin(), events.end(), "start C:\\Temp\\~eraseme.bat"), 1);
}

}  // namespace
