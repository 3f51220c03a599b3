/*
 * Tests installer start-up: Start writes the script as Links.lst and runs Main, which either ends
 * with one box before any page shows or fills the shared state and both pages and shows the
 * welcome page. The cases cover reading the shell folders from the registry with a fall back to
 * the shell, reading the script's shortcut and folder lines, and refusing a kit that another
 * installer holds or whose log is already sealed. The welcome page's button then swaps to the
 * folder page. Several tests loop over cases on one fixture, resetting the boxes and state before
 * each call to Main.
 */
#include "pondrel_fixture.h"

using namespace pondrel;

namespace {

using FrontPageTest = InstallerFixture;

// Only the StartMenu line becomes a shortcut in state.links; the Desktop line does not.
const std::string kScript =
    "Mirvane.exe<StartMenu>Mirvane\r\nMirvane.exe<Desktop>Mirvane\r\nMy Tools<StartMenuFolder\r\n";

TEST_F(FrontPageTest, StartUpReadsFoldersAndScriptAndShowsTheWelcomePage) {
    // A normal start-up deletes this file.
    fs.AddFile(folder + "\\CheckPeg");
    ASSERT_EQ(Start(kScript), Ending::Stay);
    EXPECT_FALSE(fs.Has(folder + "\\CheckPeg"));
    EXPECT_TRUE(frontPage.visible);
    EXPECT_TRUE(frontPage.topmost);
    EXPECT_FALSE(folderPage.visible);
    // The folder page is loaded but hidden until the button is pressed.
    EXPECT_TRUE(folderPage.loaded());
    EXPECT_EQ(state.programsPath, programs);
    EXPECT_EQ(state.desktopPath, "C:\\users\\ann\\Desktop");
    EXPECT_EQ(state.links, (std::vector<Shortcut>{{"Mirvane.exe", "Mirvane"}}));
    EXPECT_EQ(folderPage.txtSubFolder.text, "My Tools");
    EXPECT_EQ(state.defaultFolderName, "My Tools");
    // Line ends split the label over three lines.
    EXPECT_EQ(folderPage.lblAlreadyExists, "Folder\r\nalready\r\nexists.");
    EXPECT_EQ(frontPage.lblWelcome,
              "SYSTEM CHECK SUCCESSFUL\r\n"
              "The necessary Visual Basic 6 runtime files are already correctly installed on "
              "this computer.\r\n\r\n"
              "THIS INSTALLATION\r\n"
              "This drag and drop installation is all that was required to instal this program. "
              "To uninstal, just delete the program folder or use the uninstaller provided.\r\n\r\n"
              "CREATING START MENU SHORTCUTS\r\n"
              "Select a folder for a Start Menu shortcut. Shortcuts will be deleted when the "
              "program is uninstalled.");
    EXPECT_TRUE(boxes.shown.empty());

    frontPage.CreateLinkClick();
    EXPECT_FALSE(frontPage.visible);
    EXPECT_TRUE(folderPage.visible);
}

TEST_F(FrontPageTest, WithoutAFolderLineTheBoxKeepsItsOwnName) {
    // With no folder line, the default is the box's own control name.
    ASSERT_EQ(Start("a.exe<StartMenu>A\r\n"), Ending::Stay);
    EXPECT_EQ(state.defaultFolderName, "txtSubFolder");
}

TEST_F(FrontPageTest, ThePageProposesTheLastFolderLineWithoutLeadingBlanks) {
    fs.AddFolder(programs + "\\Old");
    // The last folder line wins, with leading blanks dropped and the trailing blank kept.
    ASSERT_EQ(Start("Old<StartMenuFolder\r\n   New Tools <StartMenuFolder\r\n"), Ending::Stay);
    EXPECT_EQ(state.defaultFolderName, "New Tools ");
    // "Old" exists but "New Tools " does not, so the box shows no exists look.
    EXPECT_FALSE(folderPage.txtSubFolder.existsLook);
}

TEST_F(FrontPageTest, AMissingOrCorruptedScriptEndsBeforeAnyPage) {
    std::string nineLinks;
    for (int i = 0; i < 9; ++i) nineLinks += "a.exe<StartMenu>A\r\n";
    // Both a missing script and one with nine links count as corrupted.
    for (const std::optional<std::string>& script :
         {std::optional<std::string>(), std::optional(nineLinks)}) {
        // Removed first so each case starts without the previous script.
        fs.Remove(folder + "\\Links.lst");
        if (script) fs.AddFile(folder + "\\Links.lst", *script);
        boxes.shown.clear();
        EXPECT_EQ(Main(ports, frontPage), Ending::End);
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(boxes.shown[0],
                  (MessageBoxSpec{
                      "Shortcut script is corrupted. Start Menu links must be created manually.",
                      "Corrupted file error", Buttons::Ok, Icon::Error}));
        EXPECT_FALSE(frontPage.visible);
        // Ending here must leave the install log untouched.
        EXPECT_EQ(fs.Content(log), packedLog);
    }
}

TEST_F(FrontPageTest, ShellFoldersComeFromTheRegistryOrElseFromTheShell) {
    struct Case {
        const char* name;
        ShellFolderValues values;
        std::optional<std::string> shellDesktop, shellPrograms;
        // When set, start-up must end with this text in a "Fatal error" box.
        const char* box;  // nullptr: start-up goes on
        std::string desktop, programs;
    } cases[] = {
        {"both values usable", {true, "D", "P"}, "SD", "SP", nullptr, "D", "P"},
        {"programs unusable", {true, "D", std::nullopt}, "SD", "SP", nullptr, "D", "SP"},
        {"desktop unusable", {true, std::nullopt, "P"}, "SD", "SP", nullptr, "SD", "P"},
        {"key cannot be opened",
         {false, std::nullopt, std::nullopt},
         "SD",
         "SP",
         "Unable to open registry key. Cannot continue",
         "",
         ""},
        {"the shell fails too",
         {true, "D", std::nullopt},
         "SD",
         std::nullopt,
         "Unable to find the Start Menu programs folder. Cannot continue",
         "",
         ""},
    };
    // An empty script is accepted, so start-up goes on whenever the folders are found.
    fs.AddFile(folder + "\\Links.lst", "");
    for (const auto& c : cases) {
        // A registry value that is unusable falls back to the shell's folder; a key that cannot be
        // opened ends start-up even though the shell has both.
        system.shellFolders = c.values;
        system.shellDesktop = c.shellDesktop;
        system.shellPrograms = c.shellPrograms;
        boxes.shown.clear();
        // State is cleared so paths from an earlier case cannot pass a later one.
        state = {};
        Ending ending = Main(ports, frontPage);
        if (!c.box) {
            EXPECT_EQ(ending, Ending::Stay) << c.name;
            EXPECT_TRUE(boxes.shown.empty()) << c.name;
            EXPECT_EQ(state.desktopPath, c.desktop) << c.name;
            EXPECT_EQ(state.programsPath, c.programs) << c.name;
        } else {
            EXPECT_EQ(ending, Ending::End) << c.name;
            ASSERT_EQ(boxes.shown.size(), 1u) << c.name;
            EXPECT_EQ(boxes.shown[0],
                      (MessageBoxSpec{c.box, "Fatal error", Buttons::Ok, Icon::Error}))
                << c.name;
        }
    }
}

// A second installer on the same kit, or one on a kit whose log an earlier run
// sealed, ends at once: no page, nothing deleted, nothing appended.
TEST_F(FrontPageTest, AnotherRunOrAnInstalledKitEndsBeforeAnythingIsTouched) {
    struct Case {
        const char* name;
        KitClaim claim;
        std::string log;
        MessageBoxSpec box;
    } cases[] = {
        {"another installer runs",
         KitClaim::HeldByAnother,
         packedLog,
         {"The installer is already running for this program folder.", "Already running",
          Buttons::Ok, Icon::Warning}},
        {"the kit cannot be claimed",
         KitClaim::Failed,
         packedLog,
         {"Unable to make sure that the installer runs only once for this program folder. "
          "Cannot continue",
          "Fatal error", Buttons::Ok, Icon::Error}},
        {"the log is sealed",
         KitClaim::Claimed,
         Sealed(packedLog),
         {"This program is already installed: its install log has been completed. To install "
          "it again, uninstall it first.",
          "Already installed", Buttons::Ok, Icon::None}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh installer per case, since each changes the claim and the log.
        Installer fresh;
        fresh.system.kitClaim = c.claim;
        fresh.fs.AddFile(log, c.log);
        // This file surviving shows start-up deleted nothing.
        fresh.fs.AddFile(folder + "\\CheckPeg");
        EXPECT_EQ(fresh.Start(kScript), Ending::End);
        // Exactly one box, with a kind and icon per case: a warning for a running installer, an
        // error for a failed claim, none for a sealed log.
        EXPECT_EQ(fresh.boxes.shown, std::vector<MessageBoxSpec>{c.box});
        EXPECT_FALSE(fresh.frontPage.visible);
        EXPECT_TRUE(fresh.fs.Has(folder + "\\CheckPeg"));
        EXPECT_TRUE(fresh.fs.Has(folder + "\\Links.lst"));
        // The log, sealed or not, is left as it was.
        EXPECT_EQ(fresh.fs.Content(log), c.log);
    }
}

}  // namespace
