// Uninstal /S: the command line, and the removal as after the user's confirmation,
// whose leftovers set the exit code.
#include <gtest/gtest.h>

#include "doubles/memory_file_system.h"
#include "doubles/sealed_log.h"
#include "doubles/uninstal_doubles.h"
#include "silent_uninstall.h"

namespace {

using uninstal::ReadUninstallSwitches;

const std::string kSilentFolder = "C:\\Program Files\\Mirvane";
const std::string kSilentMenu = "C:\\Users\\me\\Start Menu\\Programs\\Mirvane";
const std::string kSilentDesktop = "C:\\Users\\me\\Desktop";

// Keeps every reported line in order, so a test can compare the whole output of a run.
struct UninstalReportLines final : RunReport {
    void Line(std::string_view text) override { lines.emplace_back(text); }
    std::vector<std::string> lines;
};

// The executable's name comes first, as in a process's own command line.
uninstal::UninstallSwitches UninstallSwitchesOf(const std::string& arguments) {
    return ReadUninstallSwitches(ParseCommandLine("Uninstal.exe " + arguments));
}

// An empty fault means the line is accepted. The second row shows a lowercase dash switch and a
// quoted value with a blank. The 32000-character value goes past the 2048 limit, and a /LOG
// without /S is refused.
TEST(UninstalSwitchesTest, CommandLinesAndTheirFaults) {
    struct Case {
        std::string arguments;
        std::string fault;
    } cases[] = {
        {"/S", ""},
        {"-s /log=\"C:\\a b\\run.log\"", ""},
        {"/S /ALL", "Unknown switch: /ALL. Use /? to list the switches."},
        {"/S now", "Unexpected argument: now. Use /? to list the switches."},
        {"/S /LOG", "/LOG: the switch needs a value, as in /LOG=\"...\"."},
        {"/S=yes", "/S=yes: the switch takes no value."},
        {"/S /LOG=\"C:\\run.log", "A quotation mark in the command line is not closed."},
        {"/S /LOG=" + std::string(32000, 'x'),
         "An argument of the command line is longer than 2048 characters."},
        {"/LOG=run.log", "The switches work only with /S. Use /? to list them."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(UninstallSwitchesOf(c.arguments).fault, c.fault) << c.arguments;
    }
    // The quotes around the value are dropped and the blank inside them is kept.
    EXPECT_EQ(UninstallSwitchesOf("-s /log=\"C:\\a b\\run.log\"").log, "C:\\a b\\run.log");
}

// An installation as the installer leaves it, for a silent uninstall.
struct SilentUninstaller {
    // The log lists Mirvane.exe and Instal.log for deletion but not Uninstal.exe, which is why
    // only Uninstal.exe is left in the folder afterwards.
    SilentUninstaller() {
        fs.AddFile(kSilentFolder + "\\Uninstal.exe");
        fs.AddFile(kSilentFolder + "\\Mirvane.exe");
        fs.AddFile(kSilentMenu + "\\Mirvane.lnk");
        fs.AddFile(kSilentDesktop + "\\Mirvane.lnk");
        fs.AddFolder("C:\\Temp");
        fs.AddFile(kSilentFolder + "\\Instal.log",
                   Sealed(kLogHeader +
                          "\r\nMirvane<Caption\r\nMirvane.exe<DeleteFile\r\n"
                          "Instal.log<DeleteFile\r\nMirvane.lnk<StartMenuLink\r\n"
                          "Mirvane.lnk<DeskTopLink\r\n" +
                          kSilentDesktop + "<DeskTopPath\r\nMirvane<StartMenuFolder\r\n" +
                          "C:\\Users\\me\\Start Menu\\Programs<StartMenuPath\r\n"));
    }
    // Returns the exit code of the run, such as kExitSuccess or kExitFatal.
    int Uninstall() { return uninstal::RunSilentUninstall(page, boxes); }

    // Declaration order matters: events and report must exist before the boxes and the system that
    // take them, and fs before the page.
    EventLog events;
    MemoryFileSystem fs;
    UninstalReportLines report;
    // Answers the box titled kConfirmUninstallTitle with Yes, and the boxes' texts reach the
    // report: the confirmation question appears as the first line.
    SilentBoxes boxes{report, {{uninstal::kConfirmUninstallTitle, kAnswerYes}}};
    FakeUninstalSystem system{events};
    uninstal::FrontPage page{fs, boxes, system};
};

struct SilentUninstallTest : ::testing::Test, SilentUninstaller {};

TEST_F(SilentUninstallTest, RemovesAsAfterTheConfirmation) {
    EXPECT_EQ(Uninstall(), kExitSuccess);
    EXPECT_EQ(report.lines,
              (std::vector<std::string>{"Do you really want to uninstal Mirvane ?",
                                        "Mirvane program files successfully uninstalled."}));
    EXPECT_EQ(fs.Names(kSilentFolder), std::vector<std::string>{"Uninstal.exe"});
    EXPECT_FALSE(fs.Has(kSilentMenu));
    EXPECT_FALSE(fs.Has(kSilentDesktop + "\\Mirvane.lnk"));
    // The batch start is the last event, after every removal.
    EXPECT_EQ(events.back(), "start C:\\Temp\\~eraseme.bat");
}

// What stays is named in the lines and fails the run; the rest is removed all the same.
TEST_F(SilentUninstallTest, WhatWasLeftSetsTheExitCode) {
    // Each case arranges a fresh installation, because a run changes its file system.
    struct Case {
        const char* name;
        std::function<void(SilentUninstaller&)> arrange;
        std::string line;
    } cases[] = {
        {"a shortcut of the user's in the folder",
         [](SilentUninstaller& t) { t.fs.AddFile(kSilentMenu + "\\Mine.lnk"); },
         "Unable to remove Start Menu folder. Shortcuts must be removed manually."},
        {"a file that is not the kit's",
         [](SilentUninstaller& t) { t.fs.AddFile(kSilentFolder + "\\Notes.txt"); },
         "Unable to remove all files. Program folder not deleted."},
        {"a desktop shortcut to another program",
         [](SilentUninstaller& t) {
             // Points the desktop link at another program, so it is kept and listed as left in
             // place.
             t.system.linkTargets[kSilentDesktop + "\\Mirvane.lnk"] = "C:\\Other\\Tool.exe";
         },
         "These shortcuts were left in place and can be deleted by hand: " + kSilentDesktop +
             "\\Mirvane.lnk."},
    };
    for (const auto& c : cases) {
        SilentUninstaller run;
        c.arrange(run);
        EXPECT_EQ(run.Uninstall(), kExitFatal) << c.name;
        const auto& lines = run.report.lines;
        EXPECT_NE(std::find(lines.begin(), lines.end(), c.line), lines.end()) << c.name;
        // The kit's own files go even when the run fails.
        EXPECT_FALSE(run.fs.Has(kSilentFolder + "\\Mirvane.exe")) << c.name;
    }
}

TEST_F(SilentUninstallTest, WithoutAValidLogNothingIsRemoved) {
    // The log at the same path is written here without Sealed. The run is expected to stop with
    // the fatal line before it touches any file or shortcut.
    fs.AddFile(kSilentFolder + "\\Instal.log", kLogHeader + "\r\nMirvane.exe<DeleteFile\r\n");
    EXPECT_EQ(Uninstall(), kExitFatal);
    EXPECT_EQ(report.lines, std::vector<std::string>{
                                "A fatal error occurred in the uninstalling script. Operation "
                                "aborted."});
    EXPECT_TRUE(fs.Has(kSilentFolder + "\\Mirvane.exe"));
    EXPECT_TRUE(fs.Has(kSilentMenu + "\\Mirvane.lnk"));
}

}  // namespace
