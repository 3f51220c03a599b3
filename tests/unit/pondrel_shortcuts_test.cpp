// The shortcut passes against a scripted shell-link routine.
#include "pondrel_fixture.h"

using namespace pondrel;

namespace {

const std::string kScript =
    "Mirvane.exe<StartMenu>Mirvane\r\n"
    "Uninstal.exe<StartMenu>Uninstall Mirvane\r\n"
    "Mirvane.exe<Desktop>Mirvane on the desktop\r\n"
    "My Tools<StartMenuFolder\r\n";

class ShortcutsTest : public InstallerFixture {
  protected:
    pondrel::Ending CreateIn(const std::string& name, const std::string& script = kScript) {
        return Installer::CreateIn(name, script);
    }
    bool Recorded() const { return fs.Content(log) != packedLog; }
};

TEST_F(ShortcutsTest, EachShortcutIsMadeWithItsFolderNameAndTarget) {
    ASSERT_EQ(CreateIn("New Tools"), Ending::End);
    ASSERT_EQ(links.calls.size(), 3u);
    const auto& first = links.calls[0];
    EXPECT_EQ(first.folder, "\\New Tools");
    EXPECT_EQ(first.linkName, "Mirvane");
    EXPECT_EQ(first.target, folder + "\\Mirvane.exe");
    EXPECT_EQ(first.arguments, "");
    EXPECT_EQ(links.calls[1].target, folder + "\\Uninstal.exe");
    EXPECT_EQ(links.calls[2].folder, "..\\..\\Desktop");
    EXPECT_EQ(links.calls[2].linkName, "Mirvane on the desktop");
    EXPECT_EQ(system.waited, 0u) << "no pause after a pass that made everything";
    EXPECT_EQ(boxes.shown.back(), (MessageBoxSpec{"Shortcuts were successfully created.", "Success",
                                                  Buttons::Ok, Icon::None}));
    EXPECT_EQ(fs.Content(log), Sealed(packedLog +
                                      "Mirvane.lnk<StartMenuLink\r\n"
                                      "Uninstall Mirvane.lnk<StartMenuLink\r\n"
                                      "Mirvane on the desktop.lnk<DeskTopLink\r\n"
                                      "C:\\users\\ann\\Desktop<DeskTopPath\r\n"
                                      "New Tools<StartMenuFolder\r\n" +
                                      programs + "<StartMenuPath\r\n"));
}

// Which pass makes a shortcut decides the outcome: passes 1 to 10 can succeed,
// the eleventh always gives up.
TEST_F(ShortcutsTest, FailedShortcutsAreRetriedUpToTheEleventhPass) {
    struct Case {
        const char* name;
        const char* failing;  // the shortcut that fails until its pass
        int madeOnPass;       // 0: never
        const char* outcome;
        int calls;  // of the failing shortcut
        std::uint64_t waited;
    } cases[] = {
        {"fails twice, made on the third pass", "Uninstall Mirvane", 3, "Success", 3, 2 * 101},
        {"desktop fails once", "Mirvane on the desktop", 2, "Success", 2, 101},
        {"made on the tenth pass", "Mirvane", 10, "Success", 10, 9 * 101},
        {"made only on the eleventh pass", "Mirvane", 11, "Shortcut error - operation aborted", 11,
         10 * 101},
        {"never made", "Uninstall Mirvane", 0, "Shortcut error - operation aborted", 11, 10 * 101},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Installer fresh;
        std::string failing = c.failing;
        int madeOnPass = c.madeOnPass;
        fresh.links.answer = [&, tries = 0](const ScriptedShellLinks::Call& call, int) mutable {
            if (call.linkName != failing) return 1;
            return ++tries == madeOnPass ? 1 : 0;
        };
        EXPECT_EQ(fresh.CreateIn("New Tools", kScript), Ending::End);
        EXPECT_EQ(fresh.Outcome(), c.outcome);
        EXPECT_EQ(fresh.CallsFor(c.failing), c.calls);
        EXPECT_EQ(fresh.system.waited, c.waited);
        EXPECT_EQ(fresh.fs.Content(log) != packedLog, std::string(c.outcome) == "Success");
        // Made shortcuts are not made again.
        for (const char* other : {"Mirvane", "Uninstall Mirvane", "Mirvane on the desktop"}) {
            if (other != failing) {
                EXPECT_EQ(fresh.CallsFor(other), 1) << other;
            }
        }
        // Both ways end through the finishing steps.
        EXPECT_FALSE(fresh.fs.Has(folder + "\\Links.lst"));
    }
}

TEST_F(ShortcutsTest, TheFailureBoxNamesTheManualWay) {
    links.answer = [](const ScriptedShellLinks::Call&, int) { return 0; };
    ASSERT_EQ(CreateIn("New Tools"), Ending::End);
    EXPECT_EQ(boxes.shown.back(),
              (MessageBoxSpec{
                  "An error occurred whilst creating shortcuts. Links must be created manually.",
                  "Shortcut error - operation aborted", Buttons::Ok, Icon::Error}));
    EXPECT_EQ(fs.Content(log), packedLog);
    EXPECT_TRUE(fs.Has(programs + "\\New Tools")) << "the folder made stays";
}

TEST_F(ShortcutsTest, WithoutTheDesktopBoxNoDesktopShortcutIsMadeOrRecorded) {
    OpenFolderPage(kScript);
    folderPage.DesktopLinkClick(false);
    folderPage.SubFolderChange("New Tools");
    boxes.answers = {kAnswerYes};
    ASSERT_EQ(folderPage.CreateShortcutClick(), Ending::End);
    EXPECT_EQ(CallsFor("Mirvane on the desktop"), 0);
    EXPECT_EQ(fs.Content(log).find("<DeskTop"), std::string::npos);
    EXPECT_EQ(Outcome(), "Success");
}

TEST_F(ShortcutsTest, ADesktopShortcutWithoutAScriptLineGetsAnEmptyName) {
    links.answer = [](const ScriptedShellLinks::Call& call, int) {
        return call.linkName.empty() ? 0 : 1;
    };
    ASSERT_EQ(CreateIn("New Tools", "Mirvane.exe<StartMenu>Mirvane\r\n"), Ending::End);
    const auto& desktop = links.calls[1];
    EXPECT_EQ(desktop.folder, "..\\..\\Desktop");
    EXPECT_EQ(desktop.linkName, "");
    EXPECT_EQ(desktop.target, folder + "\\");
    EXPECT_EQ(Outcome(), "Shortcut error - operation aborted");
}

TEST_F(ShortcutsTest, NoStartMenuLinesAndNoDesktopMeansSuccessWithoutACall) {
    OpenFolderPage("Tools<StartMenuFolder\r\n");
    folderPage.DesktopLinkClick(false);
    folderPage.SubFolderChange("New Tools");
    boxes.answers = {kAnswerYes};
    ASSERT_EQ(folderPage.CreateShortcutClick(), Ending::End);
    EXPECT_TRUE(links.calls.empty());
    EXPECT_EQ(Outcome(), "Success");
    EXPECT_EQ(fs.Content(log), Sealed(packedLog + "New Tools<StartMenuFolder\r\n" + programs +
                                      "<StartMenuPath\r\n"));
}

TEST_F(ShortcutsTest, TheLogRecordsTheNameAsTheRoutineLeftIt) {
    links.renameTo = "Renamed";
    ASSERT_EQ(CreateIn("New Tools"), Ending::End);
    auto content = fs.Content(log);
    EXPECT_NE(
        content.find(
            "Renamed.lnk<StartMenuLink\r\nRenamed.lnk<StartMenuLink\r\nRenamed.lnk<DeskTopLink"),
        std::string::npos);
}

TEST_F(ShortcutsTest, AMissingLibraryGivesTheFailureBoxAndFinishes) {
    links.missing = true;
    ASSERT_EQ(CreateIn("New Tools"), Ending::End);
    EXPECT_EQ(links.calls.size(), 1u);
    EXPECT_EQ(Outcome(), "Shortcut error - operation aborted");
    EXPECT_EQ(fs.Content(log), packedLog);
    EXPECT_FALSE(fs.Has(folder + "\\Links.lst"));
    EXPECT_TRUE(fs.Has("C:\\Temp\\~eraseme.bat"));
}

TEST_F(ShortcutsTest, ALogWithoutHeaderKeepsTheRecordsAndSkipsTheFinish) {
    fs.WriteFile(log, "Mirvane<Caption\r\n");
    ASSERT_EQ(CreateIn("New Tools"), Ending::End);
    EXPECT_EQ(boxes.Titles(),
              (std::vector<std::string>{"Confirm to create folder", "Success", "Error"}));
    EXPECT_NE(fs.Content(log).find("<StartMenuPath\r\n"), std::string::npos);
    EXPECT_EQ(fs.Content(log).find('#'), std::string::npos);
    EXPECT_TRUE(fs.Has(folder + "\\Links.lst"));
}

}  // namespace
