/*
 * Drives the uninstall page end to end over an in-memory file system, scripted message boxes and a
 * fake system that share one event log. Each test seeds files and a sealed install log, calls Open
 * to load the log onto the page, scripts the confirmation answer, then calls OnUninstalClick. It
 * then checks which files remain, the exact boxes shown in order, and whether a cleanup batch was
 * written to Temp and started. Open must run before OnUninstalClick. Tests that vary their setup
 * per row build fresh fakes inside the loop, so no state carries from one row to the next.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>

#include "common/self_removal.h"
#include "doubles/memory_file_system.h"
#include "doubles/sealed_log.h"
#include "doubles/uninstal_doubles.h"
#include "uninstall_page.h"

namespace {

using uninstal::Ending;
using uninstal::FrontPage;

// Paths the fakes and logs share. The Start Menu folder is the Programs path plus the folder name
// the log records.
const std::string kFolder = "C:\\Program Files\\Mirvane";
const std::string kPrograms = "C:\\Users\\me\\Start Menu\\Programs";
const std::string kMenuFolder = kPrograms + "\\Mirvane";
const std::string kDesktop = "C:\\Users\\me\\Desktop";
// Every log built in these tests starts with this header.
const std::string kHeader = kLogHeader;

// Expected boxes are compared whole: text, title, buttons, icon and two flags. Only the
// confirmation box has the first flag set.
const MessageBoxSpec kConfirmBox{"Do you really want to uninstal Mirvane ?",
                                 "Confirm uninstal",
                                 Buttons::YesNo,
                                 Icon::Question,
                                 true,
                                 true};
const MessageBoxSpec kFolderWarning{
    "Unable to remove Start Menu folder. Shortcuts must be removed manually.",
    "Some Start Menu shortcuts still remain",
    Buttons::Ok,
    Icon::Warning,
    false,
    true};
const MessageBoxSpec kFilesWarning{"Unable to remove all files. Program folder not deleted.",
                                   "Some files still remain",
                                   Buttons::Ok,
                                   Icon::Warning,
                                   false,
                                   true};
const MessageBoxSpec kSuccessBox{"Mirvane program files successfully uninstalled.",
                                 "Successfully removed",
                                 Buttons::Ok,
                                 Icon::None,
                                 false,
                                 true};

// An installation as the installer leaves it: the program's files (one read-only,
// one hidden), a backup folder, two Start Menu shortcuts and a desktop shortcut.
class RemovalTest : public ::testing::Test {
  protected:
    // SetUp leaves five names in the program folder: four files and one subfolder. The log each
    // test adds makes six.
    void SetUp() override {
        fs.AddFile(kFolder + "\\Uninstal.exe");
        // Read-only, hidden and system attributes must not stop the deletes, because the success
        // test expects these files gone.
        fs.AddFile(kFolder + "\\Mirvane.exe", "", attr::kReadOnly | attr::kArchive);
        fs.AddFile(kFolder + "\\Mirvane Help.hlp", "", attr::kHidden);
        fs.AddFile(kFolder + "\\Stkit432.dll", "", attr::kSystem | attr::kReadOnly);
        // The subfolder is not in the log and is never removed by the page itself.
        fs.AddFile(kFolder + "\\200901011200\\FreeText.txt");
        fs.AddFile(kMenuFolder + "\\Mirvane.lnk");
        fs.AddFile(kMenuFolder + "\\Mirvane Help.lnk");
        fs.AddFile(kDesktop + "\\Mirvane.lnk");
        // Other.lnk is not in the log and must survive the desktop cleanup.
        fs.AddFile(kDesktop + "\\Other.lnk");
        // Both temporary folders exist so the batch can land in Temp, or in the system folder when
        // Temp is unset.
        fs.AddFolder("C:\\Temp");
        fs.AddFolder("C:\\Windows\\Temp");
    }

    // Builds the standard log: one Name<Kind line per item with CRLF line ends. It lists three
    // program files and the log itself, then two Start Menu shortcuts, the desktop shortcut, and
    // the desktop path, Start Menu folder and Programs path. The extra text is spliced in right
    // after the Instal.log line.
    std::string Log(const std::string& extra = "") const {
        return Sealed(kHeader + "\r\nMirvane<Caption\r\nMirvane.exe<DeleteFile\r\n" +
                      "Mirvane Help.hlp<DeleteFile\r\nStkit432.dll<DeleteFile\r\n" +
                      "Instal.log<DeleteFile\r\n" + extra + "Mirvane.lnk<StartMenuLink\r\n" +
                      "Mirvane Help.lnk<StartMenuLink\r\nMirvane.lnk<DeskTopLink\r\n" + kDesktop +
                      "<DeskTopPath\r\nMirvane<StartMenuFolder\r\n" + kPrograms +
                      "<StartMenuPath\r\n");
    }

    // Opens the page on a log and answers the confirmation with Yes.
    Ending Uninstal(const std::string& log) {
        // The log is added only here, so a test can add files of its own before calling this.
        fs.AddFile(kFolder + "\\Instal.log", log);
        EXPECT_TRUE(page.Open());
        // Events raised by Open are cleared, so expectations start at the confirmation box.
        events.clear();
        // The single scripted answer goes to the confirmation box.
        boxes.answers = {kAnswerYes};
        return page.OnUninstalClick();
    }

    // Member order matters: events must exist before the boxes and the system that write to it,
    // and page is built last from the three fakes.
    EventLog events;
    MemoryFileSystem fs;
    ScriptedBoxes boxes{events};
    FakeUninstalSystem system{events};
    FrontPage page{fs, boxes, system};
};

TEST_F(RemovalTest, NoOnTheConfirmationLeavesEverythingAndThePageOpen) {
    fs.AddFile(kFolder + "\\Instal.log", Log());
    ASSERT_TRUE(page.Open());
    events.clear();
    // No must end at Stay with nothing deleted. Only the confirmation box appears, and all six
    // names in the program folder remain.
    boxes.answers = {kAnswerNo};
    EXPECT_EQ(page.OnUninstalClick(), Ending::Stay);
    EXPECT_EQ(boxes.shown, std::vector<MessageBoxSpec>{kConfirmBox});
    EXPECT_EQ(events, EventLog{"box Confirm uninstal"});
    EXPECT_EQ(fs.Names(kFolder).size(), 6u);
    EXPECT_TRUE(fs.Has(kMenuFolder + "\\Mirvane.lnk"));
    EXPECT_TRUE(fs.Has(kDesktop + "\\Mirvane.lnk"));
}

TEST_F(RemovalTest, YesRemovesWhatIsListedReportsSuccessAndStartsTheBatch) {
    EXPECT_EQ(Uninstal(Log()), Ending::End);
    // The batch start is the last event, after the success box. The topmost change comes between
    // confirmation and success.
    EXPECT_EQ(events, (EventLog{"box Confirm uninstal", "topmost off", "box Successfully removed",
                                "start C:\\Temp\\~eraseme.bat"}));
    EXPECT_EQ(boxes.shown, (std::vector<MessageBoxSpec>{kConfirmBox, kSuccessBox}));
    // Subfolders stay: the batch's rd then leaves the program folder in place.
    EXPECT_EQ(fs.Names(kFolder), (std::vector<std::string>{"Uninstal.exe", "200901011200"}));
    EXPECT_FALSE(fs.Has(kMenuFolder));
    EXPECT_EQ(fs.Names(kDesktop), std::vector<std::string>{"Other.lnk"});
    // The batch must match EraseMeBatch byte for byte for the uninstaller case, this folder, Temp
    // and the two-minute give-up value.
    EXPECT_EQ(fs.Content("C:\\Temp\\~eraseme.bat"),
              EraseMeBatch(EraseMe::Uninstaller, kFolder, "C:\\Temp", kGiveUpAfterTwoMinutes));
}

TEST_F(RemovalTest, AShortcutMadeByHandKeepsTheFolderAndGivesTheFolderWarning) {
    // Mine.lnk is not in the log, so the Start Menu folder cannot be emptied.
    fs.AddFile(kMenuFolder + "\\Mine.lnk");
    Uninstal(Log());
    // The folder warning sits between confirmation and success, and only the hand-made shortcut is
    // left.
    EXPECT_EQ(boxes.shown, (std::vector<MessageBoxSpec>{kConfirmBox, kFolderWarning, kSuccessBox}));
    EXPECT_EQ(fs.Names(kMenuFolder), std::vector<std::string>{"Mine.lnk"});
}

TEST_F(RemovalTest, OnlyOrdinaryFilesOtherThanTheUninstallerCountAsRemaining) {
    struct Case {
        const char* name;
        std::uint32_t attributes;
        bool remains;
    } cases[] = {
        {"Readme.txt", attr::kArchive, true},  {"Notes", 0, true},
        {"Old.bak", attr::kReadOnly, true},    {"Thumbs.db", attr::kHidden, false},
        {"Desktop.ini", attr::kSystem, false}, {"UNINSTAL.EXE", attr::kArchive, false},
    };
    for (const auto& c : cases) {
        EventLog caseEvents;
        MemoryFileSystem caseFs;
        ScriptedBoxes caseBoxes(caseEvents);
        FakeUninstalSystem caseSystem(caseEvents);
        caseFs.AddFile(kFolder + "\\" + c.name, "", c.attributes);
        // The running uninstaller is always there.
        if (!caseFs.Has(kFolder + "\\Uninstal.exe")) caseFs.AddFile(kFolder + "\\Uninstal.exe");
        // An empty subfolder is present in every row, so subfolders alone never count as
        // remaining.
        caseFs.AddFolder(kFolder + "\\Backups");
        caseFs.AddFolder("C:\\Temp");
        caseFs.AddFile(kFolder + "\\Instal.log",
                       Sealed(kHeader + "\r\nMirvane<Caption\r\nInstal.log<DeleteFile\r\n"));
        FrontPage casePage(caseFs, caseBoxes, caseSystem);
        ASSERT_TRUE(casePage.Open());
        caseBoxes.answers = {kAnswerYes};
        casePage.OnUninstalClick();
        EXPECT_EQ(caseBoxes.shown.back(), c.remains ? kFilesWarning : kSuccessBox) << c.name;
    }
}

// A log edited by hand, its trailer recounted, may give a wildcard: the line names
// no one file, so it deletes nothing, is listed as skipped and named in the last
// box; the user's own files stay.
TEST_F(RemovalTest, ALineWithAWildcardDeletesNothing) {
    // Each row puts one refused line, a wildcard or one of < " >, between two ordinary DeleteFile
    // lines.
    const char* const lines[] = {"*.*",         "*.txt",      "?yNotes.txt", "MyNotes.tx?",
                                 "Data\\*.txt", "MyNotes<txt", "MyNotes\"txt", "MyNotes>txt"};
    for (const char* line : lines) {
        SCOPED_TRACE(line);
        EventLog caseEvents;
        MemoryFileSystem caseFs;
        ScriptedBoxes caseBoxes(caseEvents);
        FakeUninstalSystem caseSystem(caseEvents);
        caseFs.AddFolder("C:\\Temp");
        caseFs.AddFile(kFolder + "\\Uninstal.exe");
        caseFs.AddFile(kFolder + "\\Mirvane.exe");
        caseFs.AddFile(kFolder + "\\MyNotes.txt", "the user's notes");
        caseFs.AddFile(kFolder + "\\Data\\Old.txt", "the user's old notes");
        caseFs.AddFile(kFolder + "\\Instal.log",
                       Sealed(kHeader + "\r\nMirvane<Caption\r\nMirvane.exe<DeleteFile\r\n" + line +
                              "<DeleteFile\r\nInstal.log<DeleteFile\r\n"));
        FrontPage casePage(caseFs, caseBoxes, caseSystem);
        ASSERT_TRUE(casePage.Open());
        // Open already marks the refused line with the (skipped) prefix in the file list, keeping
        // log order.
        EXPECT_EQ(casePage.lstFiles.items,
                  (std::vector<std::string>{"Mirvane.exe", std::string("(skipped) ") + line,
                                            "Instal.log"}));
        caseBoxes.answers = {kAnswerYes};
        casePage.OnUninstalClick();
        EXPECT_EQ(caseFs.Content(kFolder + "\\MyNotes.txt"), "the user's notes");
        EXPECT_EQ(caseFs.Content(kFolder + "\\Data\\Old.txt"), "the user's old notes");
        // The lines around the skipped one are still carried out.
        EXPECT_FALSE(caseFs.Has(kFolder + "\\Mirvane.exe"));
        EXPECT_FALSE(caseFs.Has(kFolder + "\\Instal.log"));
        // The last box is the files warning, since the user's files remain, with the skipped names
        // appended after a blank line.
        MessageBoxSpec last = kFilesWarning;
        last.text += std::string("\r\n\r\nThese names in the install log were skipped, as each "
                                 "must name one file of the program folder: ") +
                     line + ".";
        EXPECT_EQ(caseBoxes.shown.back(), last);
    }
}

TEST_F(RemovalTest, ValuesThatReachOutsideTheirPlaceAreNeverTouched) {
    fs.AddFile("C:\\Program Files\\outside.txt");
    fs.AddFile("C:\\victim.txt");
    fs.AddFile(kPrograms + "\\Other.lnk");
    fs.AddFile(kPrograms + "\\Victim\\x.lnk");
    // Each value tries to leave its place. The file lines use a .. step, a drive path and a root
    // path. The shortcut is a name at Programs level under the folder name '.', and the desktop
    // shortcut climbs with ..
    std::string log = Sealed(kHeader + "\r\nMirvane<Caption\r\n..\\outside.txt<DeleteFile\r\n" +
                             "C:\\victim.txt<DeleteFile\r\n\\victim.txt<DeleteFile\r\n" +
                             "Instal.log<DeleteFile\r\nOther.lnk<StartMenuLink\r\n" +
                             "..\\Victim\\x.lnk<DeskTopLink\r\n" + kDesktop + "<DeskTopPath\r\n" +
                             ".<StartMenuFolder\r\n" + kPrograms + "<StartMenuPath\r\n");
    Uninstal(log);
    EXPECT_TRUE(fs.Has("C:\\Program Files\\outside.txt"));
    EXPECT_TRUE(fs.Has("C:\\victim.txt"));
    EXPECT_TRUE(fs.Has(kPrograms + "\\Other.lnk"));
    EXPECT_TRUE(fs.Has(kPrograms + "\\Victim\\x.lnk"));
    // The Programs folder itself is kept, which the '.' folder name would otherwise have pointed
    // at.
    EXPECT_TRUE(fs.Has(kPrograms));
    // The log's own line still runs.
    EXPECT_FALSE(fs.Has(kFolder + "\\Instal.log"));
    // A skipped folder is not looked at again: no folder warning.
    MessageBoxSpec last = kFilesWarning;
    // Only the three refused DeleteFile names are listed; the refused shortcut and folder name do
    // not appear in this text.
    last.text +=
        "\r\n\r\nThese names in the install log were skipped, as each must name one file of "
        "the program folder: ..\\outside.txt, C:\\victim.txt, \\victim.txt.";
    EXPECT_EQ(boxes.shown.back(), last);
    EXPECT_EQ(boxes.shown.size(), 2u);
}

TEST_F(RemovalTest, WithoutADesktopShortcutOrAFolderNothingThereIsTouched) {
    // The log records a Start Menu shortcut but neither a desktop shortcut nor a Start Menu
    // folder, so there is no place to look for either.
    fs.AddFile(kPrograms + "\\Other.lnk");
    std::string log = Sealed(kHeader + "\r\nMirvane<Caption\r\nMirvane.lnk<StartMenuLink\r\n" +
                             kDesktop + "<DeskTopPath\r\n" + kPrograms + "<StartMenuPath\r\n");
    Uninstal(log);
    EXPECT_EQ(fs.Names(kDesktop), (std::vector<std::string>{"Mirvane.lnk", "Other.lnk"}));
    EXPECT_TRUE(fs.Has(kPrograms + "\\Other.lnk"));
    EXPECT_TRUE(fs.Has(kMenuFolder + "\\Mirvane.lnk"));
    EXPECT_EQ(boxes.shown.size(), 2u);  // no folder warning for a folder never recorded
}

TEST_F(RemovalTest, TheBatchGoesToTempInTheOemCodePageAndFreesTheExecutable) {
    // The folder holds a non-ASCII character and a percent sign. The expected batch carries the
    // folder as a different single byte, with the percent doubled as cmd needs inside a batch
    // file.
    const std::string folder = "C:\\Caf\xC3\xA9 100%";
    // The fake reports this folder as the program folder, so Open reads the log placed here.
    system.programFolder = folder;
    fs.AddFile(folder + "\\Uninstal.exe", "",
               attr::kReadOnly | attr::kHidden | attr::kSystem | attr::kArchive);
    fs.AddFile(folder + "\\Instal.log", Sealed(kHeader + "\r\nInstal.log<DeleteFile\r\n"));
    ASSERT_TRUE(page.Open());
    boxes.answers = {kAnswerYes};
    page.OnUninstalClick();
    std::string expected =
        EraseMeBatch(EraseMe::Uninstaller, "C:\\Caf\x82 100%", "C:\\Temp", kGiveUpAfterTwoMinutes);
    EXPECT_EQ(fs.Content("C:\\Temp\\~eraseme.bat"), expected);
    EXPECT_NE(expected.find("Caf\x82 100%%\\Uninstal.exe"), std::string::npos);
    // The uninstaller's attributes are cut down to archive only, so read-only, hidden or system
    // cannot stop the batch's delete.
    EXPECT_EQ(fs.AttributesOf(folder + "\\Uninstal.exe"), attr::kArchive);
}

// cmd would read such a path as another one, or run part of it: no batch, and
// the user is told what to remove.
TEST_F(RemovalTest, APathTheBatchCannotHoldGivesTheRemoveByHandBoxAndNoBatch) {
    struct Case {
        const char* what;
        std::string folder;
        std::string temp;
    } cases[] = {
        {"curly quotes in the folder", "C:\\Kit \xE2\x80\x9Cx\xE2\x80\x9D", "C:\\Temp"},
        {"curly quotes in Temp", kFolder, "C:\\Temp \xE2\x80\x9Cx\xE2\x80\x9D"},
        {"a double quote", "C:\\Kit \"x", "C:\\Temp"},
        {"a line end", kFolder, "C:\\Temp\r\nx"},
    };
    for (const auto& c : cases) {
        EventLog caseEvents;
        MemoryFileSystem caseFs;
        ScriptedBoxes caseBoxes(caseEvents);
        FakeUninstalSystem caseSystem(caseEvents);
        caseSystem.programFolder = c.folder;
        // Temp comes from the fake's environment. Each row's Temp folder is created, so only its
        // characters can make the batch impossible.
        caseSystem.environment["Temp"] = c.temp;
        caseFs.AddFolder(c.temp);
        caseFs.AddFile(c.folder + "\\Uninstal.exe", "", attr::kReadOnly | attr::kArchive);
        caseFs.AddFile(c.folder + "\\Instal.log",
                       Sealed(kHeader + "\r\nMirvane<Caption\r\nInstal.log<DeleteFile\r\n"));
        FrontPage casePage(caseFs, caseBoxes, caseSystem);
        ASSERT_TRUE(casePage.Open()) << c.what;
        caseBoxes.answers = {kAnswerYes};
        // The run still ends normally: the success box is second, and the remove-by-hand box,
        // showing the folder as it is, comes last.
        EXPECT_EQ(casePage.OnUninstalClick(), Ending::End) << c.what;
        EXPECT_EQ(caseBoxes.shown.back(),
                  (MessageBoxSpec{"The uninstaller could not remove itself. Please delete the "
                                  "program folder by hand:\r\n" +
                                      c.folder,
                                  "Remove by hand", Buttons::Ok, Icon::Warning, false, true}))
            << c.what;
        EXPECT_EQ(caseBoxes.Titles()[1], "Successfully removed") << c.what;
        // With no batch written, the uninstaller keeps the attributes it started with.
        EXPECT_FALSE(caseFs.Has(c.temp + "\\~eraseme.bat")) << c.what;
        EXPECT_EQ(caseEvents.back(), "box Remove by hand") << c.what;
        EXPECT_EQ(caseFs.AttributesOf(c.folder + "\\Uninstal.exe"),
                  attr::kReadOnly | attr::kArchive)
            << c.what;
    }
}

// A batch that can never delete the executable would wait for ever: it is not
// started, and the last box says what is left to do.
TEST_F(RemovalTest, AnExecutableThatCannotBeDeletedIsLeftToTheUserWithAdministratorRights) {
    // Appended after a blank line to whichever last box the remaining files call for.
    const std::string byHand =
        "\r\n\r\nThe program folder must be removed by hand, with administrator rights:\r\n" +
        kFolder;
    struct Case {
        const char* what;
        bool fileLeft;
    } cases[] = {{"all files removed", false}, {"a file left", true}};
    for (const auto& c : cases) {
        EventLog caseEvents;
        MemoryFileSystem caseFs;
        ScriptedBoxes caseBoxes(caseEvents);
        FakeUninstalSystem caseSystem(caseEvents);
        // With selfRemovable off, no batch is written and the by-hand text joins the last box
        // instead of a separate one.
        caseSystem.selfRemovable = false;
        caseFs.AddFolder("C:\\Temp");
        caseFs.AddFile(kFolder + "\\Uninstal.exe");
        if (c.fileLeft) caseFs.AddFile(kFolder + "\\Readme.txt");
        caseFs.AddFile(kFolder + "\\Instal.log",
                       Sealed(kHeader + "\r\nMirvane<Caption\r\nInstal.log<DeleteFile\r\n"));
        FrontPage casePage(caseFs, caseBoxes, caseSystem);
        ASSERT_TRUE(casePage.Open());
        caseEvents.clear();
        caseBoxes.answers = {kAnswerYes};
        EXPECT_EQ(casePage.OnUninstalClick(), Ending::End) << c.what;
        MessageBoxSpec last = c.fileLeft ? kFilesWarning : kSuccessBox;
        last.text += byHand;
        EXPECT_EQ(caseBoxes.shown, (std::vector<MessageBoxSpec>{kConfirmBox, last})) << c.what;
        EXPECT_FALSE(caseFs.Has("C:\\Temp\\~eraseme.bat")) << c.what;
        EXPECT_EQ(caseEvents.back(), "box " + last.title) << c.what;
        // The log is deleted even though the folder is left to the user.
        EXPECT_FALSE(caseFs.Has(kFolder + "\\Instal.log")) << c.what;
    }
}

TEST_F(RemovalTest, WithoutTempTheSystemTemporaryFolderTakesTheBatch) {
    // With an empty environment the batch goes to the system temporary folder and is started from
    // there.
    system.environment.clear();
    Uninstal(Log());
    EXPECT_EQ(events.back(), "start C:\\Windows\\Temp\\~eraseme.bat");
    EXPECT_EQ(
        fs.Content("C:\\Windows\\Temp\\~eraseme.bat"),
        EraseMeBatch(EraseMe::Uninstaller, kFolder, "C:\\Windows\\Temp", kGiveUpAfterTwoMinutes));
}

// A batch that could not be written is not started: an earlier run's batch of
// that name would run instead. Whether the write or the start failed, the
// uninstaller stays, and the last box names the folder to delete by hand.
TEST_F(RemovalTest, ABatchThatCannotBeWrittenOrStartedLeavesTheFolderToTheUser) {
    struct Case {
        const char* what;
        std::function<void(MemoryFileSystem&, FakeUninstalSystem&)> fault;
    } cases[] = {
        {"a Temp that takes no file",
         [](MemoryFileSystem& fs, FakeUninstalSystem&) { fs.readOnlyFolders.insert("C:\\Temp"); }},
        {"a full Temp", [](MemoryFileSystem& fs,
                           FakeUninstalSystem&) { fs.failures["C:\\Temp\\~eraseme.bat"] = 112; }},
        {"a Temp that is not there",
         [](MemoryFileSystem&, FakeUninstalSystem& system) {
             // Temp names a folder the file system does not have.
             system.environment["Temp"] = "C:\\Gone";
         }},
        {"a batch that cannot be started",
         [](MemoryFileSystem&, FakeUninstalSystem& system) { system.startSucceeds = false; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EventLog caseEvents;
        MemoryFileSystem caseFs;
        ScriptedBoxes caseBoxes(caseEvents);
        FakeUninstalSystem caseSystem(caseEvents);
        caseFs.AddFile(kFolder + "\\Uninstal.exe");
        // An older batch sits in Temp, so a freshly written batch can be told apart from a stale
        // one.
        caseFs.AddFile("C:\\Temp\\~eraseme.bat", "an earlier run's batch");
        caseFs.AddFile(kFolder + "\\Instal.log", Log());
        // Each fault is applied to the fresh fakes before the page is built.
        c.fault(caseFs, caseSystem);
        FrontPage casePage(caseFs, caseBoxes, caseSystem);
        ASSERT_TRUE(casePage.Open());
        caseBoxes.answers = {kAnswerYes};
        EXPECT_EQ(casePage.OnUninstalClick(), Ending::End);
        // Every fault gives the same boxes: confirmation, success, then the remove-by-hand box
        // naming the program folder.
        EXPECT_EQ(caseBoxes.shown,
                  (std::vector<MessageBoxSpec>{
                      kConfirmBox,
                      kSuccessBox,
                      {"The uninstaller could not remove itself. Please delete the program "
                       "folder by hand:\r\n" +
                           kFolder,
                       "Remove by hand", Buttons::Ok, Icon::Warning, false, true}}));
        EXPECT_EQ(caseEvents.back(), "box Remove by hand");
        const bool started = std::find(caseEvents.begin(), caseEvents.end(),
                                       "start C:\\Temp\\~eraseme.bat") != caseEvents.end();
        // A start event is expected only in the row where writing worked and starting failed.
        EXPECT_EQ(started, !caseSystem.startSucceeds) << "only a written batch is started";
        if (caseSystem.startSucceeds) {
            // In the write-failure rows the old batch must be left exactly as it was.
            EXPECT_EQ(caseFs.Content("C:\\Temp\\~eraseme.bat"), "an earlier run's batch");
        }
    }
}

}  // namespace

namespace {

// Shortcuts the log places outside the Start Menu and desktop folders stay, and
// the last box says which, with their full paths; one that is not there is not
// named.
TEST_F(RemovalTest, TheLastBoxNamesTheShortcutsLeftInPlace) {
    const std::string oldMenu = "C:\\Old Menu\\Programs";
    const std::string documents = "C:\\Users\\me\\Documents";
    // The recorded Start Menu and desktop paths differ from where the installer put things, and
    // the help shortcut named in the log is not there at all.
    fs.AddFile(oldMenu + "\\Mirvane\\Mirvane.lnk");
    fs.AddFile(documents + "\\Mirvane.lnk");
    std::string log = Sealed(kHeader + "\r\nMirvane<Caption\r\nInstal.log<DeleteFile\r\n" +
                             "Mirvane.lnk<StartMenuLink\r\nMirvane Help.lnk<StartMenuLink\r\n" +
                             "Mirvane.lnk<DeskTopLink\r\n" + documents + "<DeskTopPath\r\n" +
                             "Mirvane<StartMenuFolder\r\n" + oldMenu + "<StartMenuPath\r\n");
    Uninstal(log);
    EXPECT_TRUE(fs.Has(oldMenu + "\\Mirvane\\Mirvane.lnk"));
    EXPECT_TRUE(fs.Has(documents + "\\Mirvane.lnk"));
    MessageBoxSpec last = kFilesWarning;  // the program's own files were not listed
    last.text +=
        "\r\n\r\nThese shortcuts were left in place and can be deleted by hand: C:\\Old "
        "Menu\\Programs\\Mirvane\\Mirvane.lnk, C:\\Users\\me\\Documents\\Mirvane.lnk.";
    // The missing help shortcut is not named, and the listed paths are full paths in log order.
    EXPECT_EQ(boxes.shown, (std::vector<MessageBoxSpec>{kConfirmBox, last}));
}

// A log edited by hand, its trailer recounted, may name the user's files and
// other programs' shortcuts: only shell links to the program folder go, and the
// last box names the rest.
TEST_F(RemovalTest, OnlyShortcutsToTheProgramFolderAreRemoved) {
    const std::string otherMenu = kPrograms + "\\Other App";
    fs.AddFile(kDesktop + "\\Notes.lnk", "the user's notes");
    fs.AddFile(otherMenu + "\\Other App.lnk", "another program's");
    fs.AddFile(otherMenu + "\\Beside.lnk");
    fs.AddFile(otherMenu + "\\Mirvane.lnk");
    // linkTargets tells the fake what each shortcut points at; nullopt marks a file that is not a
    // shell link.
    system.linkTargets[kDesktop + "\\Notes.lnk"] = std::nullopt;
    system.linkTargets[otherMenu + "\\Other App.lnk"] = "C:\\Program Files\\Other App\\Other.exe";
    // A folder whose name only begins like the program folder's is another one.
    system.linkTargets[otherMenu + "\\Beside.lnk"] = kFolder + " Tools\\Tool.exe";
    // Letter case and a . step are ignored when comparing the target with the program folder, so
    // this shortcut is removed.
    system.linkTargets[otherMenu + "\\Mirvane.lnk"] = "c:\\program files\\mirvane\\.\\Mirvane.exe";
    fs.AddFile(kFolder + "\\Instal.log",
               Sealed(kHeader + "\r\nMirvane<Caption\r\nMirvane.exe<DeleteFile\r\n" +
                      "Mirvane Help.hlp<DeleteFile\r\nStkit432.dll<DeleteFile\r\n" +
                      "Instal.log<DeleteFile\r\nOther App.lnk<StartMenuLink\r\n" +
                      "Beside.lnk<StartMenuLink\r\nMirvane.lnk<StartMenuLink\r\n" +
                      "Notes.lnk<DeskTopLink\r\n" + kDesktop + "<DeskTopPath\r\n" +
                      "Other App<StartMenuFolder\r\n" + kPrograms + "<StartMenuPath\r\n"));
    ASSERT_TRUE(page.Open());
    boxes.answers = {kAnswerYes};
    page.OnUninstalClick();

    EXPECT_EQ(fs.Content(kDesktop + "\\Notes.lnk"), "the user's notes");
    EXPECT_EQ(fs.Content(otherMenu + "\\Other App.lnk"), "another program's");
    // Only the shortcut into the program folder goes; the other two keep the folder, so the folder
    // warning appears.
    EXPECT_EQ(fs.Names(otherMenu), (std::vector<std::string>{"Other App.lnk", "Beside.lnk"}));
    MessageBoxSpec last = kSuccessBox;
    last.text +=
        "\r\n\r\nThese shortcuts were left in place and can be deleted by hand: " + otherMenu +
        "\\Other App.lnk, " + otherMenu + "\\Beside.lnk, " + kDesktop + "\\Notes.lnk.";
    // The left-in-place list keeps log order: Start Menu shortcuts first, then the desktop one.
    EXPECT_EQ(boxes.shown, (std::vector<MessageBoxSpec>{kConfirmBox, kFolderWarning, last}));
}

// The page lists what the log names; the shortcut is looked at when the user has
// confirmed: one replaced in between by a file of another kind stays, and is named.
TEST_F(RemovalTest, AShortcutReplacedAfterLoadingStays) {
    fs.AddFile(kFolder + "\\Instal.log", Log());
    ASSERT_TRUE(page.Open());
    EXPECT_EQ(page.lblDeskTopLink.caption, "Mirvane.lnk");
    // The target is changed after Open, so the shortcut must be checked at click time for it to
    // stay.
    system.linkTargets[kDesktop + "\\Mirvane.lnk"] = std::nullopt;
    boxes.answers = {kAnswerYes};
    page.OnUninstalClick();
    EXPECT_TRUE(fs.Has(kDesktop + "\\Mirvane.lnk"));
    // The Start Menu shortcuts were unaffected, and their emptied folder is removed.
    EXPECT_FALSE(fs.Has(kMenuFolder));
    EXPECT_EQ(boxes.shown.back().text,
              "Mirvane program files successfully uninstalled.\r\n\r\nThese shortcuts were left "
              "in place and can be deleted by hand: " +
                  kDesktop + "\\Mirvane.lnk.");
}

// Nothing is deleted or removed through a link or junction: a subfolder of the
// program folder that leads elsewhere, or a Start Menu folder that is a link.
TEST_F(RemovalTest, NothingIsDeletedThroughALinkOrAJunction) {
    // kReparsePoint on a folder makes it a link or junction.
    fs.AddFolder(kFolder + "\\Data", attr::kDirectory | attr::kReparsePoint);
    fs.AddFile(kFolder + "\\Data\\Victim.txt");
    fs.AddFile(kFolder + "\\Data\\Deep\\Victim.txt");
    fs.AddFile(kFolder + "\\Own\\Gone.txt");
    fs.AddFolder(kPrograms + "\\Linked", attr::kDirectory | attr::kReparsePoint);
    fs.AddFile(kPrograms + "\\Linked\\Mirvane.lnk");
    std::string log = Sealed(kHeader + "\r\nMirvane<Caption\r\nData\\Victim.txt<DeleteFile\r\n" +
                             "Data\\Deep\\*.txt<DeleteFile\r\nOwn\\Gone.txt<DeleteFile\r\n" +
                             "Instal.log<DeleteFile\r\nMirvane.lnk<StartMenuLink\r\n" +
                             "Linked<StartMenuFolder\r\n" + kPrograms + "<StartMenuPath\r\n");
    fs.AddFile(kFolder + "\\Instal.log", log);
    ASSERT_TRUE(page.Open());
    // Paths through the junction are skipped already at Open, with or without a wildcard. A
    // subfolder without the flag is handled normally.
    EXPECT_EQ(page.lstFiles.items,
              (std::vector<std::string>{"(skipped) Data\\Victim.txt", "(skipped) Data\\Deep\\*.txt",
                                        "Own\\Gone.txt", "Instal.log"}));
    // The Start Menu shortcut is skipped along with its folder, because that folder is a link.
    EXPECT_EQ(page.lstLinks.items, std::vector<std::string>{"(skipped) Mirvane.lnk"});
    EXPECT_EQ(page.lblStartMenuFolder.caption, "(skipped) Linked");
    boxes.answers = {kAnswerYes};
    page.OnUninstalClick();
    EXPECT_TRUE(fs.Has(kFolder + "\\Data\\Victim.txt"));
    EXPECT_TRUE(fs.Has(kFolder + "\\Data\\Deep\\Victim.txt"));
    EXPECT_FALSE(fs.Has(kFolder + "\\Own\\Gone.txt"));
    EXPECT_TRUE(fs.Has(kPrograms + "\\Linked\\Mirvane.lnk"));
    EXPECT_TRUE(fs.Has(kPrograms + "\\Linked"));
}

// Startup and the like belong to the shell, the user's and all users': what the
// user keeps there stays, and so does the folder, whatever the log says.
TEST_F(RemovalTest, AFolderTheShellKeepsIsNeverTheKitsFolder) {
    const std::string common = "C:\\ProgramData\\Start Menu\\Programs";
    // Two shell folders, each under both the user's and the common Programs path.
    for (auto [programs, kept] : {std::pair{kPrograms, "Startup"},
                                  {kPrograms, "Administrative Tools"},
                                  {common, "Startup"},
                                  {common, "Administrative Tools"}}) {
        SCOPED_TRACE(programs);
        EventLog caseEvents;
        MemoryFileSystem caseFs;
        ScriptedBoxes caseBoxes(caseEvents);
        FakeUninstalSystem caseSystem(caseEvents);
        const std::string folder = programs + "\\" + kept;
        caseFs.AddFile(kFolder + "\\Uninstal.exe");
        caseFs.AddFile(folder + "\\Mine.lnk");
        caseFs.AddFolder("C:\\Temp");
        caseFs.AddFile(kFolder + "\\Instal.log",
                       Sealed(kHeader + "\r\nMirvane<Caption\r\nInstal.log<DeleteFile\r\n" +
                              "Mine.lnk<StartMenuLink\r\n" + kept + "<StartMenuFolder\r\n" +
                              programs + "<StartMenuPath\r\n"));
        FrontPage casePage(caseFs, caseBoxes, caseSystem);
        ASSERT_TRUE(casePage.Open()) << kept;
        // The folder name is refused at Open, whatever the log says.
        EXPECT_EQ(casePage.lblStartMenuFolder.caption, std::string("(skipped) ") + kept);
        caseBoxes.answers = {kAnswerYes};
        casePage.OnUninstalClick();
        EXPECT_TRUE(caseFs.Has(folder + "\\Mine.lnk")) << kept;
        // The shortcut stays and is named, yet the box is still success, as the program folder
        // holds only the uninstaller.
        EXPECT_EQ(caseBoxes.shown.back().text,
                  "Mirvane program files successfully uninstalled.\r\n\r\nThese shortcuts were "
                  "left in place and can be deleted by hand: " +
                      folder + "\\Mine.lnk.")
            << kept;
    }
}

// The shared tail of the no-log box, placed after the folder path.
const std::string kNoLogAfterFolder =
    "\r\n\r\nWithout it Uninstal cannot tell which files, Start Menu shortcuts and desktop "
    "shortcut were installed, so it removes nothing. Any that are still there, and the folder "
    "itself, can be deleted by hand.";

// A log lost before any uninstall: the files and shortcuts are all still there,
// and the box says only what is known, without calling anything uninstalled.
TEST_F(RemovalTest, WithoutALogNothingIsTouchedAndTheBoxSaysWhatIsKnown) {
    // Open fails when no log is found and shows the by-hand box itself.
    EXPECT_FALSE(page.Open());
    const MessageBoxSpec byHand{
        "There is no installation log in this folder:\r\n" + kFolder + kNoLogAfterFolder,
        "Remove by hand",
        Buttons::Ok,
        Icon::Warning,
        false,
        true};
    EXPECT_EQ(boxes.shown, std::vector<MessageBoxSpec>{byHand});
    // All five of SetUp's names, and both shortcuts, are still in place.
    EXPECT_EQ(fs.Names(kFolder).size(), 5u);
    EXPECT_TRUE(fs.Has(kMenuFolder + "\\Mirvane.lnk"));
    EXPECT_TRUE(fs.Has(kDesktop + "\\Mirvane.lnk"));
    EXPECT_FALSE(fs.Has("C:\\Temp\\~eraseme.bat"));
}

// Ended at its last box, the uninstaller has already deleted the log: run again,
// it says what it knows instead of reporting a fault, and touches nothing.
TEST_F(RemovalTest, RunAgainAfterItsEndItNamesTheFolderToRemoveByHand) {
    // A full run deletes the log, so a second page over the same fakes finds none.
    fs.AddFile(kFolder + "\\Instal.log", Log());
    ASSERT_TRUE(page.Open());
    boxes.answers = {kAnswerYes};
    page.OnUninstalClick();
    ASSERT_FALSE(fs.Has(kFolder + "\\Instal.log"));

    // A new ScriptedBoxes shares the event log but records only its own boxes, so just the second
    // run's box is checked.
    ScriptedBoxes againBoxes(events);
    FrontPage again(fs, againBoxes, system);
    EXPECT_FALSE(again.Open());
    const MessageBoxSpec byHand{
        "There is no installation log in this folder:\r\n" + kFolder + kNoLogAfterFolder,
        "Remove by hand",
        Buttons::Ok,
        Icon::Warning,
        false,
        true};
    EXPECT_EQ(againBoxes.shown, std::vector<MessageBoxSpec>{byHand});
}

}  // namespace
