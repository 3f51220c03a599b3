// Pondrel run as a deployment tool runs it: no window at any moment, the exit
// code and the lines, and on disk what the pages make with the same choices.
#include <thread>

#include "common/win/process_win.h"
#include "install_log_reader.h"
#include "silent_kit.h"

using namespace silent_kit;

namespace {

// The first line of every successful silent run that keeps the script's folder name; a /FOLDER
// value replaces the quoted name.
const std::string kMade = "Confirm to create Start Menu folder \"Kit Tools\" ?";
const std::string kSuccess = "Shortcuts were successfully created.";

// Places gives the user's and all users' Start Menu and desktop folders, and its destructor
// removes Kit Tools, Silent Tools and the Kit Mirvane desktop link from each after every test, so
// a leftover folder cannot make the next test stop with the "already exists" line.
class PondrelSilentTest : public ::testing::Test, public Places {
  protected:
    // Runs Pondrel.exe from the kit's folder, with that folder as the current directory. It
    // records non-fatal failures if the time-out had to end the run or the program ever had a
    // top-level window, hidden ones included. The run is returned either way, so each test still
    // checks its exit code and lines.
    SilentRun Install(const Kit& kit, const std::string& arguments) {
        SilentRun run = RunSilent(kit.folder + "\\Pondrel.exe", arguments, kit.folder);
        EXPECT_TRUE(run.ended);
        EXPECT_EQ(run.windows, std::vector<std::string>{}) << arguments;
        return run;
    }
    // The log goes into the kit's base, not its folder, so it never appears in the folder listings
    // the tests compare; the quotes keep a path with blanks as one argument.
    std::string LogSwitch(const Kit& kit) const {
        return "/LOG=\"" + (kit.base / "run.log") + "\"";
    }
};

// The pages with the proposed name and the desktop box checked, then /S in another
// kit: the same install log byte for byte, the same shortcuts, the same removal.
TEST_F(PondrelSilentTest, TheSilentInstallIsTheInteractiveOne) {
    std::string interactiveLog;
    {
        Kit kit(kSilentScript);
        Installer installer(kit);
        ASSERT_TRUE(installer.OpenFolderPage());
        // The folder page's button brings the confirmation box, answered Yes, then the success
        // box, answered OK.
        Press(installer.page, cmdExit);
        installer.AnswerBox(IDYES);
        Box success = installer.app.WaitBox();
        ASSERT_EQ(success.text, kSuccess);
        installer.AnswerBox(IDOK);
        ASSERT_TRUE(installer.app.WaitExit());
        // Pondrel.exe removes itself through a temporary batch; the log is read only once both are
        // gone.
        EXPECT_TRUE(Removed(kit, "Pondrel.exe"));
        interactiveLog = kit.Read("Instal.log");
        // These are removed because the silent run would otherwise find Kit Tools already there
        // and stop with 1603, as AFolderThatExistsFailsWithThePagesWords shows.
        RemoveTree(programs + "\\Kit Tools");
        DeleteFileW(Wide(desktop + "\\Kit Mirvane.lnk").c_str());
    }

    Kit kit(kSilentScript);
    // Leftover files in the second kit; the listing at the end shows the silent run leaves none of
    // them, nor Links.lst or Pondrel.exe.
    for (const char* file : {"VB6Test.bat", "VB6Test.pif", "Installation Aborted", "CheckPeg"}) {
        kit.Write(file, "kit");
    }
    SilentRun run = Install(kit, "/S " + LogSwitch(kit));
    EXPECT_EQ(run.exitCode, 0u) << run.output;
    EXPECT_EQ(run.output, Lines({kMade, kSuccess}));
    EXPECT_EQ(kit.base.Read("run.log"), Lines({kMade, kSuccess}));
    // Two different kits give equal logs, so Instal.log records shortcut names and shell folders,
    // not the kit's own path.
    EXPECT_EQ(kit.Read("Instal.log"), interactiveLog);
    EXPECT_EQ(ReadLink(programs + "\\Kit Tools\\Mirvane.lnk").path, kit.folder + "\\Mirvane.exe");
    EXPECT_EQ(ReadLink(programs + "\\Kit Tools\\Uninstall Mirvane.lnk").path,
              kit.folder + "\\Uninstal.exe");
    EXPECT_EQ(ReadLink(desktop + "\\Kit Mirvane.lnk").path, kit.folder + "\\Mirvane.exe");
    EXPECT_TRUE(Removed(kit, "Pondrel.exe"));
    EXPECT_EQ(Names(kit.folder),
              (std::vector<std::string>{"Instal.log", "Mirvane.exe", "Uninstal.exe"}));
}

TEST_F(PondrelSilentTest, FolderAndNoDesktop) {
    Kit kit(kSilentScript);
    // Switches are taken in any case and with '-' as well as '/': /s, /Folder and -nodesktop all
    // work.
    SilentRun run = Install(kit, "/s /Folder=\"Silent Tools\" -nodesktop");
    EXPECT_EQ(run.exitCode, 0u) << run.output;
    EXPECT_EQ(run.output,
              Lines({"Confirm to create Start Menu folder \"Silent Tools\" ?", kSuccess}));
    EXPECT_EQ(Names(programs + "\\Silent Tools"),
              (std::vector<std::string>{"Mirvane.lnk", "Uninstall Mirvane.lnk"}));
    EXPECT_FALSE(Exists(desktop + "\\Kit Mirvane.lnk"));
    // The kit's packed log with the shortcut lines appended, then sealed; with -nodesktop the
    // DeskTopLink and DeskTopPath lines are absent, and the folder line carries the /FOLDER name.
    EXPECT_EQ(kit.Read("Instal.log"), Sealed(kPackedLog +
                                             "Mirvane.lnk<StartMenuLink\r\n"
                                             "Uninstall Mirvane.lnk<StartMenuLink\r\n"
                                             "Silent Tools<StartMenuFolder\r\n" +
                                             programs + "<StartMenuPath\r\n"));
    EXPECT_TRUE(Removed(kit, "Pondrel.exe"));
}

// All users' folders, recorded in the log where the user's stand; the uninstaller
// at its page takes the shortcuts from there.
TEST_F(PondrelSilentTest, AllUsersAndTheUninstallersPageTakesThemAway) {
    Kit kit(kSilentScript);
    SilentRun run = Install(kit, "/S /ALLUSERS");
    EXPECT_EQ(run.exitCode, 0u) << run.output;
    EXPECT_EQ(run.output, Lines({kMade, kSuccess}));
    EXPECT_EQ(ReadLink(commonPrograms + "\\Kit Tools\\Mirvane.lnk").path,
              kit.folder + "\\Mirvane.exe");
    EXPECT_EQ(ReadLink(commonDesktop + "\\Kit Mirvane.lnk").path, kit.folder + "\\Mirvane.exe");
    EXPECT_FALSE(Exists(programs + "\\Kit Tools"));
    EXPECT_FALSE(Exists(desktop + "\\Kit Mirvane.lnk"));
    // The path lines hold the all-users folders, which is how the uninstaller finds the shortcuts
    // there.
    EXPECT_EQ(kit.Read("Instal.log"), Sealed(kPackedLog +
                                             "Mirvane.lnk<StartMenuLink\r\n"
                                             "Uninstall Mirvane.lnk<StartMenuLink\r\n"
                                             "Kit Mirvane.lnk<DeskTopLink\r\n" +
                                             commonDesktop +
                                             "<DeskTopPath\r\n"
                                             "Kit Tools<StartMenuFolder\r\n" +
                                             commonPrograms + "<StartMenuPath\r\n"));
    ASSERT_TRUE(Removed(kit, "Pondrel.exe"));

    ASSERT_NO_FATAL_FAILURE(UninstallThroughThePage(kit.folder, "pondrel-silent-no-uninstal"));
    EXPECT_FALSE(Exists(commonPrograms + "\\Kit Tools"));
    EXPECT_FALSE(Exists(commonDesktop + "\\Kit Mirvane.lnk"));
    // The uninstaller also takes the kit folder itself away through a temporary batch; both have
    // 30 seconds to vanish.
    EXPECT_TRUE(WaitFor([&] { return !Exists(kit.folder) && !Exists(TempBatch()); }, 30000));
}

TEST_F(PondrelSilentTest, UsageOnTheOutput) {
    Kit kit(kSilentScript);
    SilentRun run = Install(kit, "/S -?");
    EXPECT_EQ(run.exitCode, 0u);
    // rfind with position 0 can only match at the start, so this checks that the output begins
    // with the usage line.
    EXPECT_EQ(run.output.rfind("Pondrel.exe /S [/FOLDER=\"Name\"] [/NODESKTOP] [/ALLUSERS] "
                               "[/LOG=\"path\"]\r\n",
                               0),
              0u)
        << run.output;
    // Each exit code must open a line: the leading CR LF marks a line start and the trailing blank
    // keeps 87 from matching a longer number.
    for (const char* code : {"\r\n0 ", "\r\n87 ", "\r\n740 ", "\r\n1603 ", "\r\n1618 "}) {
        EXPECT_NE(run.output.find(code), std::string::npos) << code;
    }
    EXPECT_TRUE(kit.Has("Pondrel.exe") && kit.Has("Links.lst"));
}

// A command line that cannot be used: 87, the line that names the fault, and
// nothing written, not even the log the line names.
TEST_F(PondrelSilentTest, HostileCommandLinesChangeNothing) {
    const std::string illegal = "Folder names cannot contain \\ / * ? # ; < > : | ,\"";
    struct Case {
        std::string arguments;
        std::string line;
    } cases[] = {
        {"/QUIET", "Unknown switch: /QUIET. Use /? to list the switches."},
        {"/FOLDER", "/FOLDER: the switch needs a value, as in /FOLDER=\"...\"."},
        {"/FOLDER=\"Kit Tools", "A quotation mark in the command line is not closed."},
        {"/FOLDER=" + std::string(32000, 'a'),
         "An argument of the command line is longer than 2048 characters."},
        {"/FOLDER=..",
         "/FOLDER=..: Folder names cannot be made of dots and blanks only: Windows takes such a "
         "name for the folder that holds it."},
        {"/FOLDER=CON",
         "/FOLDER=CON: Folder names cannot be device names such as CON, PRN, AUX, NUL, COM1 or "
         "LPT1, with or without an extension."},
        {"/FOLDER=\"..\\Startup\"", "/FOLDER=..\\Startup: " + illegal},
        {"/FOLDER=Kit/Tools", "/FOLDER=Kit/Tools: " + illegal},
    };
    // One kit serves every case, so each case also shows that the earlier ones left the folder as
    // it was.
    Kit kit(kSilentScript);
    const std::vector<std::string> before = Names(kit.folder);
    for (const auto& c : cases) {
        // Only the first 40 characters name the case, which keeps the 32000-character argument out
        // of the trace.
        SCOPED_TRACE(c.arguments.substr(0, 40));
        // /LOG comes before the bad argument, yet no log is made: the whole command line is
        // checked before the log is opened.
        SilentRun run = Install(kit, "/S " + LogSwitch(kit) + " " + c.arguments);
        EXPECT_EQ(run.exitCode, 87u);
        EXPECT_EQ(run.output, Lines({c.line}));
        EXPECT_FALSE(kit.base.Has("run.log"));
        EXPECT_EQ(Names(kit.folder), before);
        EXPECT_EQ(kit.Read("Instal.log"), kPackedLog);
        EXPECT_FALSE(Exists(programs + "\\Kit Tools"));
    }
}

// One installer per kit: while the pages are up, /S gives 1618 and changes
// nothing; the pages then install as ever.
TEST_F(PondrelSilentTest, ASecondInstallerWhileOneRunsIsBusyAndNothingIsLost) {
    Kit kit(kSilentScript);
    // CheckPeg is written before the pages start; Pondrel removes it as it starts, as startup_test
    // shows.
    kit.Write("CheckPeg", "kit");
    Installer installer(kit);
    // The pages must be up before the silent run, so that the first installer already holds the
    // kit folder.
    ASSERT_TRUE(installer.welcome) << Screenshot("pondrel-silent-no-welcome");
    kit.Write("CheckPeg", "kit");  // the first removed it at its start

    SilentRun run = Install(kit, "/S " + LogSwitch(kit));
    EXPECT_EQ(run.exitCode, 1618u);
    EXPECT_EQ(run.output, Lines({"The installer is already running for this program folder."}));
    // Unlike a bad command line, being busy also reaches the log, so the log is opened before the
    // busy check.
    EXPECT_EQ(kit.base.Read("run.log"), run.output);
    EXPECT_EQ(kit.Read("Instal.log"), kPackedLog);
    EXPECT_TRUE(kit.Has("CheckPeg") && kit.Has("Links.lst") && kit.Has("Pondrel.exe"));
    EXPECT_FALSE(Exists(programs + "\\Kit Tools"));

    ASSERT_TRUE(installer.OpenFolderPage());
    Press(installer.page, cmdExit);
    installer.AnswerBox(IDYES);
    Box success = installer.app.WaitBox();
    EXPECT_EQ(success.text, kSuccess);
    installer.AnswerBox(IDOK);
    ASSERT_TRUE(installer.app.WaitExit());
    // The pages then finish as if no second run had come: the uninstaller's reader accepts the log
    // they wrote.
    EXPECT_TRUE(uninstal::ReadInstallLog(kit.Read("Instal.log")).Accepted());
    EXPECT_TRUE(Exists(programs + "\\Kit Tools\\Mirvane.lnk"));
}

// A second /S while the first /S is at its shortcuts (held there by a library
// that waits for the test): 1618 and nothing changed; the first then finishes.
TEST_F(PondrelSilentTest, ASecondSilentInstallerWhileTheFirstRunsIsBusy) {
    Kit kit(kSilentScript);
    // This library holds the first run at its shortcuts: it makes a file named held and waits for
    // one named go.
    ASSERT_TRUE(Copy(TestDataFile("stkit432_held.dll"), kit.folder + "\\Stkit432.dll"));
    SilentRun first;
    // RunSilent blocks until the program ends, so the first run goes on its own thread.
    std::thread firstRun(
        [&] { first = RunSilent(kit.folder + "\\Pondrel.exe", "/S", kit.folder); });
    // Let go at any end of the test, so that the first run ends.
    struct Release {
        const Kit& kit;
        std::thread& run;
        ~Release() {
            kit.Write("go", "");
            if (run.joinable()) run.join();
        }
    } release{kit, firstRun};
    ASSERT_TRUE(WaitFor([&] { return kit.Has("held"); }, kWaitMs))
        << "the first never came to its shortcuts";
    const std::string log = kit.Read("Instal.log");

    SilentRun second = Install(kit, "/S " + LogSwitch(kit));
    EXPECT_EQ(second.exitCode, 1618u);
    EXPECT_EQ(second.output, Lines({"The installer is already running for this program folder."}));
    EXPECT_EQ(kit.base.Read("run.log"), second.output);
    EXPECT_EQ(kit.Read("Instal.log"), log);
    EXPECT_TRUE(kit.Has("Links.lst") && kit.Has("Pondrel.exe"));

    // Released and joined here so the first run's results can be checked; Release then finds
    // nothing to join.
    kit.Write("go", "");
    firstRun.join();
    EXPECT_TRUE(first.ended);
    EXPECT_EQ(first.exitCode, 0u) << first.output;
    EXPECT_EQ(first.windows, std::vector<std::string>{});
    EXPECT_EQ(first.output, Lines({kMade, kSuccess}));
    EXPECT_TRUE(uninstal::ReadInstallLog(kit.Read("Instal.log")).Accepted());
    EXPECT_TRUE(Removed(kit, "Pondrel.exe"));
}

// What the pages would say and wait for: the text, 1603, and nothing made.
TEST_F(PondrelSilentTest, AFolderThatExistsFailsWithThePagesWords) {
    Kit kit(kSilentScript);
    ASSERT_TRUE(MakeFolderAt(programs + "\\Kit Tools"));
    SilentRun run = Install(kit, "/S " + LogSwitch(kit));
    EXPECT_EQ(run.exitCode, 1603u);
    EXPECT_EQ(run.output,
              Lines({"Start Menu folder \"Kit Tools\" already exists. Cannot continue."}));
    EXPECT_EQ(kit.base.Read("run.log"), run.output);
    EXPECT_EQ(kit.Read("Instal.log"), kPackedLog);
    EXPECT_TRUE(Names(programs + "\\Kit Tools").empty());
    EXPECT_TRUE(kit.Has("Links.lst") && kit.Has("Pondrel.exe"));
}

// A log that cannot be opened: Windows' words, 1603, and nothing touched.
TEST_F(PondrelSilentTest, ALogThatCannotBeOpenedStopsBeforeAnything) {
    Kit kit(kSilentScript);
    kit.Write("CheckPeg", "kit");
    // A log in a folder that does not exist, so opening it fails with the path-not-found error.
    const std::string missing = kit.base / "no such folder\\run.log";
    SilentRun run = Install(kit, "/S /LOG=\"" + missing + "\"");
    EXPECT_EQ(run.exitCode, 1603u);
    EXPECT_EQ(run.output, Lines({"Unable to open the log " + missing + ". " +
                                 WindowsErrorText(ERROR_PATH_NOT_FOUND)}));
    // CheckPeg is still there: the run stops before the step that removes it at a normal start.
    EXPECT_TRUE(kit.Has("CheckPeg") && kit.Has("Links.lst") && kit.Has("Pondrel.exe"));
    EXPECT_EQ(kit.Read("Instal.log"), kPackedLog);
    EXPECT_FALSE(Exists(programs + "\\Kit Tools"));
}

}  // namespace
