// Pondrel /S: the command line read without looking at anything, and the whole
// installation driven through the pages' own commands, with no one to answer.
#include "folder_name.h"
#include "pondrel_fixture.h"
#include "silent_install.h"

using namespace pondrel;

namespace {

// The folder line Kit Tools becomes the folder when no /FOLDER is given, and the desktop shortcut
// is named Kit Mirvane.
const std::string kSilentScript =
    "Mirvane.exe<StartMenu>Mirvane\r\n"
    "Uninstal.exe<StartMenu>Uninstall Mirvane\r\n"
    "Mirvane.exe<Desktop>Kit Mirvane\r\n"
    "Kit Tools<StartMenuFolder\r\n";

// Keeps every report line in order so the tests compare the whole output.
struct ReportLines final : RunReport {
    void Line(std::string_view text) override { lines.emplace_back(text); }
    std::vector<std::string> lines;
};

// The program name goes first, as on a real command line, so only what follows is read as
// switches.
InstallSwitches SwitchesOf(const std::string& arguments) {
    return ReadInstallSwitches(ParseCommandLine("Pondrel.exe " + arguments));
}

// The installer as the interactive fixture lays it out, run silently.
struct SilentInstaller : Installer {
    // Puts Links.lst and CheckPeg in place on each call, since a finished run removes them, and
    // expects the arguments to parse without fault before running.
    int Install(const std::string& arguments, const std::string& script = kSilentScript) {
        fs.AddFile(folder + "\\Links.lst", script);
        fs.AddFile(folder + "\\CheckPeg");
        const InstallSwitches switches = SwitchesOf(arguments);
        EXPECT_EQ(switches.fault, "");
        return RunSilentInstall(silentPorts, state, silentFrontPage, silentFolderPage, switches,
                                silentBoxes, report);
    }

    // Members are built in declaration order: the report before the boxes that write to it, the
    // boxes before the ports that hold them, the folder page before the front page that takes it.
    ReportLines report;
    // Answers the folder confirmation with Yes; the tests see the other boxes' texts as report
    // lines.
    SilentBoxes silentBoxes{report, {{kConfirmFolderTitle, kAnswerYes}}};
    Ports silentPorts{fs, silentBoxes, system, links, ui, WesternCodePage()};
    StartMenuPage silentFolderPage{silentPorts, state};
    FrontPage silentFrontPage{silentPorts, state, silentFolderPage};
};

// Lets TEST_F bodies reach the installer's members directly.
struct SilentInstallTest : ::testing::Test, SilentInstaller {};

TEST(PondrelSwitchesTest, CommandLinesThatCannotBeUsedNameTheirFault) {
    // 32000 characters, far past the 2048 limit the fault names.
    const std::string longName(32000, 'a');
    struct Case {
        std::string arguments;
        std::string fault;
    } cases[] = {
        {"/S /QUIET", "Unknown switch: /QUIET. Use /? to list the switches."},
        {"/S Tools", "Unexpected argument: Tools. Use /? to list the switches."},
        {"/S /FOLDER", "/FOLDER: the switch needs a value, as in /FOLDER=\"...\"."},
        {"/S /FOLDER=", "/FOLDER=: the switch needs a value, as in /FOLDER=\"...\"."},
        {"/S /LOG", "/LOG: the switch needs a value, as in /LOG=\"...\"."},
        {"/S=1", "/S=1: the switch takes no value."},
        {"/S /NODESKTOP=yes", "/NODESKTOP=yes: the switch takes no value."},
        {"/S /FOLDER=\"My Tools", "A quotation mark in the command line is not closed."},
        {"/S /FOLDER=" + longName,
         "An argument of the command line is longer than 2048 characters."},
        {"/S /FOLDER=..", "/FOLDER=..: " + std::string(kDotsOnlyText)},
        {"/S /FOLDER=\" . .\"", "/FOLDER= . .: " + std::string(kDotsOnlyText)},
        {"/S /FOLDER=NUL", "/FOLDER=NUL: " + std::string(kDeviceNameText)},
        {"/S /FOLDER=com1.txt", "/FOLDER=com1.txt: " + std::string(kDeviceNameText)},
        {"/S /FOLDER=..\\Startup", "/FOLDER=..\\Startup: " + std::string(kIllegalCharactersText)},
        {"/S /FOLDER=a/b", "/FOLDER=a/b: " + std::string(kIllegalCharactersText)},
        {"/FOLDER=Tools", "The switches work only with /S. Use /? to list them."},
    };
    for (const auto& c : cases) EXPECT_EQ(SwitchesOf(c.arguments).fault, c.fault) << c.arguments;
}

// Either sign and any letter case are accepted; the quotes around a value go, and its leading
// blanks are trimmed.
TEST(PondrelSwitchesTest, UsableCommandLinesInAnyCaseAndEitherSign) {
    InstallSwitches all =
        SwitchesOf("-s /folder=\"  My Tools\" /NoDesktop -ALLUSERS /Log=\"C:\\a b\\run.log\"");
    EXPECT_EQ(all.fault, "");
    EXPECT_TRUE(all.folderGiven);
    EXPECT_EQ(all.folder, "My Tools") << "leading blanks go, as on the page";
    EXPECT_TRUE(all.noDesktop);
    EXPECT_TRUE(all.allUsers);
    EXPECT_TRUE(all.logGiven);
    EXPECT_EQ(all.log, "C:\\a b\\run.log");

    InstallSwitches bare = SwitchesOf("/S");
    EXPECT_EQ(bare.fault, "");
    EXPECT_FALSE(bare.folderGiven || bare.noDesktop || bare.allUsers || bare.logGiven);
}

// The log of a silent install is the log of the pages with the same choices.
TEST_F(SilentInstallTest, InstallsAsThePagesDoWithTheScriptsFolder) {
    // A page-driven run with the same script gives the bytes the silent log must match.
    Installer pages;
    ASSERT_EQ(pages.CreateIn("Kit Tools", kSilentScript), Ending::End);

    EXPECT_EQ(Install("/S"), kExitSuccess);
    EXPECT_EQ(report.lines,
              (std::vector<std::string>{"Confirm to create Start Menu folder \"Kit Tools\" ?",
                                        "Shortcuts were successfully created."}));
    EXPECT_EQ(fs.Content(log), pages.fs.Content(pages.log));
    EXPECT_FALSE(fs.Has(folder + "\\Links.lst"));
    EXPECT_FALSE(fs.Has(folder + "\\CheckPeg"));
    // The run ends by starting the erase batch.
    EXPECT_EQ(events.back(), "start C:\\Temp\\~eraseme.bat");
}

TEST_F(SilentInstallTest, FolderAndNoDesktopSwitches) {
    EXPECT_EQ(Install("/S /FOLDER=\"My Tools\" /NODESKTOP"), kExitSuccess);
    EXPECT_EQ(links.calls.size(), 2u) << "no desktop shortcut";
    EXPECT_EQ(links.calls[0].folder, "\\My Tools");
    EXPECT_EQ(fs.Content(log), Sealed(packedLog +
                                      "Mirvane.lnk<StartMenuLink\r\n"
                                      "Uninstall Mirvane.lnk<StartMenuLink\r\n"
                                      "My Tools<StartMenuFolder\r\n" +
                                      programs + "<StartMenuPath\r\n"));
}

// All users' folders come from the shell; the log names them where the user's
// would stand, so that the uninstaller looks there.
TEST_F(SilentInstallTest, AllUsersRecordsAllUsersFolders) {
    // /ALLUSERS needs an elevated account and the shell's common programs folder in place.
    system.account.elevated = true;
    fs.AddFolder(*system.commonPrograms);
    EXPECT_EQ(Install("/S /ALLUSERS"), kExitSuccess);
    EXPECT_TRUE(fs.Has(*system.commonPrograms + "\\Kit Tools"));
    EXPECT_FALSE(fs.Has(programs + "\\Kit Tools"));
    EXPECT_EQ(fs.Content(log),
              Sealed(packedLog + "Mirvane.lnk<StartMenuLink\r\n"
                                 "Uninstall Mirvane.lnk<StartMenuLink\r\n"
                                 "Kit Mirvane.lnk<DeskTopLink\r\n"
                                 "C:\\Users\\Public\\Desktop<DeskTopPath\r\n"
                                 "Kit Tools<StartMenuFolder\r\n"
                                 "C:\\ProgramData\\Start Menu\\Programs<StartMenuPath\r\n"));
}

// Who runs the installer is checked before anything is touched.
TEST_F(SilentInstallTest, TheAccountDecidesBeforeAnyChange) {
    // A refused account leaves only the account event: the kit keeps CheckPeg and the log keeps
    // its packed bytes.
    struct Case {
        const char* name;
        bool system, elevated;
        const char* arguments;
        int exitCode;
        const char* line;
    } cases[] = {
        {"the system account for itself", true, true, "/S", kExitFatal,
         "The installer runs as the system account, whose own Start Menu and desktop are "
         "nobody's. Install with /ALLUSERS, or as the user who is to have the shortcuts."},
        {"all users without rights", false, false, "/S /ALLUSERS", kExitElevationRequired,
         "/ALLUSERS takes administrator rights: run the installer as an administrator, "
         "elevated."},
    };
    for (const auto& c : cases) {
        SilentInstaller run;
        run.system.account = {c.system, c.elevated};
        EXPECT_EQ(run.Install(c.arguments), c.exitCode) << c.name;
        // Exactly one report line, the refusal.
        EXPECT_EQ(run.report.lines, std::vector<std::string>{c.line}) << c.name;
        EXPECT_EQ(run.events, EventLog{"account"}) << c.name;
        EXPECT_TRUE(run.fs.Has(run.folder + "\\CheckPeg")) << c.name;
        EXPECT_EQ(run.fs.Content(run.log), run.packedLog) << c.name;
    }
    // The system account installs for all users.
    SilentInstaller machine;
    // The same system account passes once /ALLUSERS is given.
    machine.system.account = {true, true};
    machine.fs.AddFolder(*machine.system.commonPrograms);
    EXPECT_EQ(machine.Install("/S /ALLUSERS"), kExitSuccess);
}

// What the pages would ask the user again ends a silent run with the box's text.
TEST_F(SilentInstallTest, WhatThePagesRefuseFailsWithTheirWords) {
    // An existing folder is what the page would refuse; the silent run ends fatal with the page's
    // words, makes nothing and leaves the kit for another try.
    fs.AddFolder(programs + "\\Kit Tools");
    EXPECT_EQ(Install("/S"), kExitFatal);
    EXPECT_EQ(report.lines,
              std::vector<std::string>{
                  "Start Menu folder \"Kit Tools\" already exists. Cannot continue."});
    EXPECT_TRUE(links.calls.empty());
    EXPECT_EQ(fs.Content(log), packedLog);
    EXPECT_TRUE(fs.Has(folder + "\\Links.lst"));
    EXPECT_TRUE(fs.Has(folder + "\\Pondrel.exe"));
}

TEST_F(SilentInstallTest, ShortcutsThatCannotBeMadeFail) {
    // With every shortcut failing, the run ends fatal and the report ends with the failure box's
    // text.
    links.answer = [](const auto&, int) { return 0; };
    EXPECT_EQ(Install("/S"), kExitFatal);
    EXPECT_EQ(report.lines.back(),
              "An error occurred whilst creating shortcuts. Links must be created manually.");
}

TEST_F(SilentInstallTest, AnotherInstallerIsBusyAndAnEarlierInstallIsDone) {
    // Another process holds the kit's claim: the run exits busy and CheckPeg stays.
    system.kitClaim = KitClaim::HeldByAnother;
    EXPECT_EQ(Install("/S"), kExitBusy);
    EXPECT_EQ(report.lines, std::vector<std::string>{
                                "The installer is already running for this program folder."});
    EXPECT_TRUE(fs.Has(folder + "\\CheckPeg"));

    SilentInstaller again;
    // A log already sealed counts as done: the run succeeds with the already-installed text and
    // makes no call.
    again.fs.AddFile(again.log, Sealed(again.packedLog));
    EXPECT_EQ(again.Install("/S"), kExitSuccess);
    EXPECT_EQ(again.report.lines.front(), kAlreadyInstalledBox.text);
    EXPECT_TRUE(again.links.calls.empty());
}

}  // namespace
