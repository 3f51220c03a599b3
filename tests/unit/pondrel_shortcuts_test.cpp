// The shortcut passes against a scripted shell-link routine.
#include <algorithm>
#include <optional>

#include "install_log_reader.h"
#include "pondrel_fixture.h"

using namespace pondrel;

namespace {

// Two Start Menu lines, one desktop line and a folder line; the tests pass their own folder name,
// New Tools, and that is what the log records instead of My Tools.
const std::string kScript =
    "Mirvane.exe<StartMenu>Mirvane\r\n"
    "Uninstal.exe<StartMenu>Uninstall Mirvane\r\n"
    "Mirvane.exe<Desktop>Mirvane on the desktop\r\n"
    "My Tools<StartMenuFolder\r\n";

class ShortcutsTest : public InstallerFixture {
  protected:
    // Defaults the script to kScript so each test names only the folder.
    pondrel::Ending CreateIn(const std::string& name, const std::string& script = kScript) {
        return Installer::CreateIn(name, script);
    }
    // True once the log's bytes differ from the packed log in any way.
    bool Recorded() const { return fs.Content(log) != packedLog; }
};

// Calls follow the script: the Start Menu shortcuts in their order, then the desktop one; the log
// lists the links, the desktop link and path, the folder, then the programs path.
TEST_F(ShortcutsTest, EachShortcutIsMadeWithItsFolderNameAndTarget) {
    ASSERT_EQ(CreateIn("New Tools"), Ending::End);
    ASSERT_EQ(links.calls.size(), 3u);
    const auto& first = links.calls[0];
    EXPECT_EQ(first.folder, "\\New Tools");
    EXPECT_EQ(first.linkName, "Mirvane");
    EXPECT_EQ(first.target, folder + "\\Mirvane.exe");
    EXPECT_EQ(first.arguments, "");
    EXPECT_EQ(links.calls[1].target, folder + "\\Uninstal.exe");
    // The desktop shortcut's folder is relative, two levels up then Desktop, while the log records
    // the desktop's full path.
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
    // Each failed pass before success is followed by one pause that the fixture counts as 101, so
    // a shortcut made on pass three waits 2 * 101; no pause follows the eleventh pass, so the
    // give-up cases wait 10 * 101.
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
        // tries counts only the failing shortcut's calls and answers 1, made, on the madeOnPass-th
        // of them; with madeOnPass 0 the pre-incremented count never matches, so it fails on every
        // pass.
        fresh.links.answer = [&, tries = 0](const ScriptedShellLinks::Call& call, int) mutable {
            if (call.linkName != failing) return 1;
            return ++tries == madeOnPass ? 1 : 0;
        };
        EXPECT_EQ(fresh.CreateIn("New Tools", kScript), Ending::End);
        EXPECT_EQ(fresh.Outcome(), c.outcome);
        // One call per pass: the failing shortcut is tried on each pass until it is made, up to
        // eleven.
        EXPECT_EQ(fresh.CallsFor(c.failing), c.calls);
        EXPECT_EQ(fresh.system.waited, c.waited);
        // Either way the log is sealed and names the failing shortcut once it
        // exists.
        auto read = uninstal::ReadInstallLog(fresh.fs.Content(log));
        EXPECT_TRUE(read.Accepted());
        auto& listed = read.startMenuLinks;
        // The shortcut may be a Start Menu one or the desktop one, so both places are searched.
        bool failingListed =
            std::find(listed.begin(), listed.end(), failing + ".lnk") != listed.end() ||
            read.desktopLink == failing + ".lnk";
        EXPECT_EQ(failingListed, madeOnPass != 0);
        // Made shortcuts are not made again.
        for (const char* other : {"Mirvane", "Uninstall Mirvane", "Mirvane on the desktop"}) {
            // Comparing the const char* with the std::string compares text.
            if (other != failing) {
                EXPECT_EQ(fresh.CallsFor(other), 1) << other;
            }
        }
        // Both ways end through the finishing steps.
        EXPECT_FALSE(fresh.fs.Has(folder + "\\Links.lst"));
    }
}

// With every call failing, the log keeps the folder and programs path but no link records, and the
// box carries the error icon.
TEST_F(ShortcutsTest, TheFailureBoxNamesTheManualWay) {
    links.answer = [](const ScriptedShellLinks::Call&, int) { return 0; };
    ASSERT_EQ(CreateIn("New Tools"), Ending::End);
    EXPECT_EQ(boxes.shown.back(),
              (MessageBoxSpec{
                  "An error occurred whilst creating shortcuts. Links must be created manually.",
                  "Shortcut error - operation aborted", Buttons::Ok, Icon::Error}));
    EXPECT_EQ(fs.Content(log), Sealed(packedLog + "New Tools<StartMenuFolder\r\n" + programs +
                                      "<StartMenuPath\r\n"));
    EXPECT_TRUE(fs.Has(programs + "\\New Tools")) << "the folder made stays, for the uninstaller";
}

// Clearing the desktop box drops the desktop shortcut from the calls and its two records from the
// log; the Yes answers the folder confirmation.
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

// A desktop shortcut with an empty name and the program folder as its target
// would fail every installation made with the page's defaults.
TEST_F(ShortcutsTest, WithoutADesktopLineTheDesktopBoxStartsClearedAndDisabled) {
    // Without a Desktop line the box starts unchecked and disabled, so only the single Start Menu
    // shortcut is made.
    OpenFolderPage("Mirvane.exe<StartMenu>Mirvane\r\n");
    EXPECT_FALSE(folderPage.chkDesktopLink);
    EXPECT_FALSE(folderPage.chkDesktopLinkEnabled);
    folderPage.SubFolderChange("New Tools");
    boxes.answers = {kAnswerYes};
    ASSERT_EQ(folderPage.CreateShortcutClick(), Ending::End);
    EXPECT_EQ(links.calls.size(), 1u);
    EXPECT_EQ(Outcome(), "Success");
    EXPECT_EQ(fs.Content(log).find("<DeskTop"), std::string::npos);

    Installer withLine;
    // A bare Desktop line, with no target or name, is enough to check and enable the box.
    withLine.OpenFolderPage("Mirvane.exe<StartMenu>Mirvane\r\n<Desktop>\r\n");
    EXPECT_TRUE(withLine.folderPage.chkDesktopLink);
    EXPECT_TRUE(withLine.folderPage.chkDesktopLinkEnabled);
}

// With nothing to make, the pass still succeeds and seals the log with the folder records.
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
    // renameTo makes the scripted routine leave every link under another name; the log takes the
    // name returned, not the one asked for, so all three records read Renamed.lnk.
    links.renameTo = "Renamed";
    ASSERT_EQ(CreateIn("New Tools"), Ending::End);
    auto content = fs.Content(log);
    EXPECT_NE(
        content.find(
            "Renamed.lnk<StartMenuLink\r\nRenamed.lnk<StartMenuLink\r\nRenamed.lnk<DeskTopLink"),
        std::string::npos);
}

TEST_F(ShortcutsTest, AMissingLibraryGivesTheFailureBoxAndFinishes) {
    // With the library missing only the first call is recorded and the run fails, yet it still
    // finishes: Links.lst goes and the erase batch is left in the temp folder.
    links.missing = true;
    ASSERT_EQ(CreateIn("New Tools"), Ending::End);
    EXPECT_EQ(links.calls.size(), 1u);
    EXPECT_EQ(Outcome(), "Shortcut error - operation aborted");
    EXPECT_EQ(fs.Content(log), Sealed(packedLog + "New Tools<StartMenuFolder\r\n" + programs +
                                      "<StartMenuPath\r\n"));
    EXPECT_FALSE(fs.Has(folder + "\\Links.lst"));
    EXPECT_TRUE(fs.Has("C:\\Temp\\~eraseme.bat"));
}

// Whether the log can be sealed is known before the folder or any shortcut is
// made; the program then ends without finishing, so the kit stays for a new try.
TEST_F(ShortcutsTest, ALogThatCannotBeSealedStopsTheInstallationBeforeAnythingIsMade) {
    const std::string records =
        "Mirvane.lnk<StartMenuLink\r\n"
        "Uninstall Mirvane.lnk<StartMenuLink\r\n"
        "Mirvane on the desktop.lnk<DeskTopLink\r\n"
        "C:\\users\\ann\\Desktop<DeskTopPath\r\n"
        "New Tools<StartMenuFolder\r\n" +
        programs + "<StartMenuPath\r\n";
    // Room for these records with one byte to spare, not for the free names that
    // the library may give them.
    const std::string full =
        packedLog + std::string(99989 - 1 - packedLog.size() - records.size() - 2, 'x') + "\r\n";
    const std::string fatal =
        "A fatal error occurred when creating the Instal Log. Cannot continue.\r\n\r\n";
    // held marks the log as open elsewhere, shared for reading, so it can be read but not written.
    struct Case {
        const char* name;
        std::optional<std::string> log;
        std::string title;
        std::uint32_t attributes = attr::kArchive;
        bool held = false;  // another program holds it, shared for reading
        std::string text;   // the box's text, where it gives Windows' reason
    } cases[] = {
        {"no header", std::string("Mirvane<Caption\r\n"), "Error", attr::kArchive, false, ""},
        {"no log", std::nullopt, "Error", attr::kArchive, false, ""},
        // Sealed by another way in after this installer had started.
        {"already sealed", Sealed(packedLog), "Already installed", attr::kArchive, false, ""},
        {"too long for the longest records", full, "Error", attr::kArchive, false, ""},
        // Readable, but the records could never be written: read-only media, no
        // rights under Program Files.
        {"read-only", packedLog, "Error", attr::kReadOnly, false, fatal + "Access is denied."},
        {"held by another program", packedLog, "Error", attr::kArchive, true,
         fatal + "The process cannot access the file because it is being used by another "
                 "process."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Installer fresh;
        fresh.OpenFolderPage(kScript);
        // Each case starts from no log; nullopt leaves it that way.
        fresh.fs.Remove(log);
        if (c.log) fresh.fs.AddFile(log, *c.log, c.attributes);
        if (c.held) fresh.fs.heldFiles.insert(log);
        fresh.folderPage.SubFolderChange("New Tools");
        fresh.boxes.answers = {kAnswerYes};
        EXPECT_EQ(fresh.folderPage.CreateShortcutClick(), Ending::End);
        // After the folder confirmation only the refusal box appears: no success or failure box
        // follows.
        EXPECT_EQ(fresh.boxes.Titles(),
                  (std::vector<std::string>{"Confirm to create folder", c.title}));
        if (!c.text.empty()) {
            EXPECT_EQ(fresh.boxes.shown.back().text, c.text);
        }
        // Nothing is made and the log, where there is one, keeps its bytes; Links.lst stays
        // because the program ends without finishing.
        EXPECT_FALSE(fresh.fs.Has(programs + "\\New Tools"));
        EXPECT_TRUE(fresh.links.calls.empty());
        EXPECT_EQ(fresh.fs.Has(log), c.log.has_value());
        if (c.log) {
            EXPECT_EQ(fresh.fs.Content(log), *c.log);
        }
        EXPECT_TRUE(fresh.fs.Has(folder + "\\Links.lst"));
    }
}

// Sealed before either box: a program ended while its box is up leaves a log the
// uninstaller accepts.
TEST_F(ShortcutsTest, TheLogIsSealedBeforeTheSuccessOrFailureBox) {
    // onShow reads the log at the moment the success or failure box appears, so acceptedAtBox
    // holds exactly one true when the log was sealed before that box.
    for (bool fails : {false, true}) {
        SCOPED_TRACE(fails ? "failure" : "success");
        Installer fresh;
        if (fails) fresh.links.answer = [](const ScriptedShellLinks::Call&, int) { return 0; };
        std::vector<bool> acceptedAtBox;
        fresh.boxes.onShow = [&](const MessageBoxSpec& box) {
            if (box.title == "Success" || box.title == "Shortcut error - operation aborted") {
                acceptedAtBox.push_back(uninstal::ReadInstallLog(fresh.fs.Content(log)).Accepted());
            }
        };
        ASSERT_EQ(fresh.CreateIn("New Tools", kScript), Ending::End);
        EXPECT_EQ(acceptedAtBox, std::vector<bool>{true});
    }
}

// After a failure the log names exactly what exists, so that the uninstaller
// removes that and nothing else.
TEST_F(ShortcutsTest, AFailedInstallationRecordsWhatWasMade) {
    // In each case one shortcut fails on every pass; the log must list exactly the others, with
    // the desktop path only where a desktop link was made.
    const std::string desktop = "C:\\users\\ann\\Desktop";
    struct Case {
        const char* name;
        const char* neverMade;
        bool desktopBox;
        std::vector<std::string> links;
        std::string desktopLink;
    } cases[] = {
        {"a Start Menu shortcut missing",
         "Uninstall Mirvane",
         true,
         {"Mirvane.lnk"},
         "Mirvane on the desktop.lnk"},
        {"the desktop shortcut missing",
         "Mirvane on the desktop",
         true,
         {"Mirvane.lnk", "Uninstall Mirvane.lnk"},
         ""},
        {"desktop box cleared", "Mirvane", false, {"Uninstall Mirvane.lnk"}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Installer fresh;
        std::string neverMade = c.neverMade;
        fresh.links.answer = [&](const ScriptedShellLinks::Call& call, int) {
            return call.linkName == neverMade ? 0 : 1;
        };
        fresh.OpenFolderPage(kScript);
        // The desktop box is set either way, so the third case makes no desktop shortcut at all.
        fresh.folderPage.DesktopLinkClick(c.desktopBox);
        fresh.folderPage.SubFolderChange("New Tools");
        fresh.boxes.answers = {kAnswerYes};
        ASSERT_EQ(fresh.folderPage.CreateShortcutClick(), Ending::End);
        EXPECT_EQ(fresh.Outcome(), "Shortcut error - operation aborted");
        auto read = uninstal::ReadInstallLog(fresh.fs.Content(log));
        EXPECT_TRUE(read.Accepted());
        EXPECT_EQ(read.startMenuLinks, c.links);
        EXPECT_EQ(read.desktopLink, c.desktopLink);
        // DeskTopPath is recorded only together with a made desktop link.
        EXPECT_EQ(read.desktopPath, c.desktopLink.empty() ? "" : desktop);
        EXPECT_EQ(read.startMenuFolder, "New Tools");
        EXPECT_EQ(read.startMenuPath, programs);
        EXPECT_FALSE(fresh.fs.Has(folder + "\\Links.lst")) << "the failure still finishes";
    }
}

}  // namespace
