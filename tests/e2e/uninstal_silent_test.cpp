// Uninstal run as a deployment tool runs it, after Pondrel /S: no window at any
// moment, the exit code and the lines, and what the confirmed page removes.
#include "silent_kit.h"

using namespace silent_kit;

namespace {

// Expected first line of a silent run, before anything is removed.
const std::string kConfirm = "Do you really want to uninstal Mirvane ?";
// Expected last line of any run that got through the removal, with or without warnings.
const std::string kRemoved = "Mirvane program files successfully uninstalled.";

class UninstalSilentTest : public ::testing::Test, public Places {
  protected:
    // Each silent run must end and must never show a window. A failure names the exe and its
    // arguments.
    static SilentRun Run(const std::string& exe, const Kit& kit, const std::string& arguments) {
        SilentRun run = RunSilent(kit.folder + "\\" + exe, arguments, kit.folder);
        EXPECT_TRUE(run.ended);
        EXPECT_EQ(run.windows, std::vector<std::string>{}) << exe << " " << arguments;
        return run;
    }
    // A kit installed by Pondrel /S, its installer gone.
    static void Installed(const Kit& kit, const std::string& arguments = "/S") {
        // The install must exit 0, and Pondrel.exe must be gone afterwards.
        SilentRun run = Run("Pondrel.exe", kit, arguments);
        ASSERT_EQ(run.exitCode, 0u) << run.output;
        ASSERT_TRUE(Removed(kit, "Pondrel.exe"));
    }
    // The run log goes to kit.base, outside kit.folder, so it survives the folder's removal. The
    // path is quoted.
    static std::string LogSwitch(const Kit& kit) {
        return "/LOG=\"" + (kit.base / "run.log") + "\"";
    }
};

TEST_F(UninstalSilentTest, RemovesEverythingAndItself) {
    Kit kit(kSilentScript);
    Installed(kit);
    SilentRun run = Run("Uninstal.exe", kit, "/S " + LogSwitch(kit));
    EXPECT_EQ(run.exitCode, 0u) << run.output;
    // Exactly the confirmation and removal lines, and run.log holds the same text.
    EXPECT_EQ(run.output, Lines({kConfirm, kRemoved}));
    EXPECT_EQ(kit.base.Read("run.log"), run.output);
    EXPECT_FALSE(Exists(programs + "\\Kit Tools"));
    EXPECT_FALSE(Exists(desktop + "\\Kit Mirvane.lnk"));
    // Both the program folder and the batch must be gone within 30 seconds.
    EXPECT_TRUE(WaitFor([&] { return !Exists(kit.folder) && !Exists(TempBatch()); }, 30000));
}

// All users' shortcuts go from all users' folders, and only the kit's own: a
// shortcut of the user's in the Start Menu folder keeps it, and the run fails.
TEST_F(UninstalSilentTest, WhatIsLeftIsNamedAndFailsTheRun) {
    Kit kit(kSilentScript);
    // /ALLUSERS puts the shortcuts in the common Start Menu and desktop folders.
    Installed(kit, "/S /ALLUSERS");
    const std::string mine = commonPrograms + "\\Kit Tools\\Mine.lnk";
    ASSERT_TRUE(Put(mine, "the user's own"));
    SilentRun run = Run("Uninstal.exe", kit, "/S");
    // 1603 is returned when something is left, and the removal line still comes last.
    EXPECT_EQ(run.exitCode, 1603u);
    EXPECT_EQ(
        run.output,
        Lines({kConfirm, "Unable to remove Start Menu folder. Shortcuts must be removed manually.",
               kRemoved}));
    EXPECT_EQ(Names(commonPrograms + "\\Kit Tools"), std::vector<std::string>{"Mine.lnk"});
    EXPECT_FALSE(Exists(commonDesktop + "\\Kit Mirvane.lnk"));
    EXPECT_TRUE(WaitFor([&] { return !Exists(kit.folder) && !Exists(TempBatch()); }, 30000));
}

TEST_F(UninstalSilentTest, WithoutTheLogNothingIsRemoved) {
    // Run without any Pondrel install: the fatal line and 1603, and all six files of the kit
    // folder stay.
    Kit kit(kSilentScript);
    SilentRun run = Run("Uninstal.exe", kit, "/S");
    EXPECT_EQ(run.exitCode, 1603u);
    EXPECT_EQ(run.output,
              Lines({"A fatal error occurred in the uninstalling script. Operation aborted."}));
    EXPECT_EQ(Names(kit.folder),
              (std::vector<std::string>{"Instal.log", "Links.lst", "Mirvane.exe", "Pondrel.exe",
                                        "Stkit432.dll", "Uninstal.exe"}));
}

TEST_F(UninstalSilentTest, UsageAndHostileCommandLines) {
    Kit kit(kSilentScript);
    Installed(kit);
    // /? exits 0, begins with the syntax line and lists the exit codes 0, 87 and 1603.
    SilentRun usage = Run("Uninstal.exe", kit, "/?");
    EXPECT_EQ(usage.exitCode, 0u);
    EXPECT_EQ(usage.output.rfind("Uninstal.exe /S [/LOG=\"path\"]\r\n", 0), 0u) << usage.output;
    for (const char* code : {"\r\n0 ", "\r\n87 ", "\r\n1603 "}) {
        EXPECT_NE(usage.output.find(code), std::string::npos) << code;
    }
    struct Case {
        std::string arguments;
        std::string line;
    } cases[] = {
        {"/S /ALL", "Unknown switch: /ALL. Use /? to list the switches."},
        {"/S /LOG", "/LOG: the switch needs a value, as in /LOG=\"...\"."},
        {"/S " + LogSwitch(kit) + " \"now", "A quotation mark in the command line is not closed."},
        {"/S " + LogSwitch(kit) + " " + std::string(32000, 'x'),
         "An argument of the command line is longer than 2048 characters."},
        {LogSwitch(kit), "The switches work only with /S. Use /? to list them."},
    };
    // Taken once, so every bad command line below is checked against the same state.
    const std::vector<std::string> before = Names(kit.folder);
    const std::string log = kit.Read("Instal.log");
    for (const auto& c : cases) {
        // Only the first 40 characters go into the trace, which keeps the 32000-character case
        // readable.
        SCOPED_TRACE(c.arguments.substr(0, 40));
        SilentRun run = Run("Uninstal.exe", kit, c.arguments);
        // Each bad command line exits 87 with one line, writes no run.log and changes nothing in
        // the kit or its shortcut.
        EXPECT_EQ(run.exitCode, 87u);
        EXPECT_EQ(run.output, Lines({c.line}));
        EXPECT_FALSE(kit.base.Has("run.log"));
        EXPECT_EQ(Names(kit.folder), before);
        EXPECT_EQ(kit.Read("Instal.log"), log);
        EXPECT_TRUE(Exists(programs + "\\Kit Tools\\Mirvane.lnk"));
    }
}

}  // namespace
