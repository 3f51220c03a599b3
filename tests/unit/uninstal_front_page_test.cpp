/*
 * Tests FrontPage, the uninstaller's first page, built over an in-memory file system, scripted
 * boxes and the fake system sharing one EventLog. Open reads Instal.log from the program folder. A
 * missing, unsealed or altered log ends in a single fatal box with no topmost switch. A good log
 * fills the headings, the file and link lists and the labels, then turns topmost on. Later tests
 * check that the lists keep no selection, that focus stays on a button, and that Cancel or close
 * ends without touching files.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include "doubles/memory_file_system.h"
#include "doubles/sealed_log.h"
#include "doubles/uninstal_doubles.h"
#include "uninstall_page.h"

namespace {

using uninstal::Control;
using uninstal::Ending;
using uninstal::FrontPage;

const std::string kFolder = "C:\\Program Files\\Mirvane";
const std::string kHeader = kLogHeader;
// The one box that every unreadable or unsealed log produces.
const MessageBoxSpec kFatalBox{
    "A fatal error occurred in the uninstalling script. Operation aborted.",
    "Fatal error occurred",
    Buttons::Ok,
    Icon::Error,
    false,
    true};
// Follows the display name and supplies the period that closes its sentence.
const std::string kSentence =
    ". This routine will delete only the files added with the drag and drop installation. Any "
    "extra files in the folder will not be removed. Shortcuts which were manually created will "
    "remain. Directories will not be removed unless they are empty.";

class FrontPageTest : public ::testing::Test {
  protected:
    void WriteLog(const std::string& bytes) { fs.AddFile(kFolder + "\\Instal.log", bytes); }

    EventLog events;
    MemoryFileSystem fs;
    ScriptedBoxes boxes{events};
    FakeUninstalSystem system{events};
    FrontPage page{fs, boxes, system};
};

TEST_F(FrontPageTest, EveryFaultOfTheLogEndsInTheOneFatalBoxBeforeTheTopmostSwitch) {
    const std::string body = kHeader + "\r\nMirvane<Caption\r\n";
    struct Case {
        const char* what;
        std::optional<std::string> log;
    } cases[] = {
        {"no log", std::nullopt},
        {"empty log", std::string()},
        {"no header", Sealed("Mirvane<Caption\r\n")},
        {"never sealed", body},
        {"one byte added", Sealed(body) + " "},
    };
    // Each case builds its own doubles so nothing leaks between cases. The event list must hold
    // the box alone, showing that no topmost switch follows.
    for (const auto& c : cases) {
        EventLog caseEvents;
        MemoryFileSystem caseFs;
        ScriptedBoxes caseBoxes(caseEvents);
        FakeUninstalSystem caseSystem(caseEvents);
        if (c.log) caseFs.AddFile(kFolder + "\\Instal.log", *c.log);
        FrontPage casePage(caseFs, caseBoxes, caseSystem);
        EXPECT_FALSE(casePage.Open()) << c.what;
        EXPECT_EQ(caseBoxes.shown, std::vector<MessageBoxSpec>{kFatalBox}) << c.what;
        EXPECT_EQ(caseEvents, EventLog{"box Fatal error occurred"}) << c.what;
    }
}

TEST_F(FrontPageTest, LoadingFillsTheHeadingsListsAndLabelsThenGoesOnTop) {
    WriteLog(Sealed(kHeader + "\r\n"
                              "Mirvane IE Settings<Caption\r\n"
                              "Mirvane.exe<DeleteFile\r\n"
                              "Readme.txt<DeleteFile\r\n"
                              "Mirvane.exe<DeleteFile\r\n"
                              "<DeleteFile\r\n"
                              "Mirvane.lnk<StartMenuLink\r\n"
                              "Help.lnk<StartMenuLink\r\n"
                              "Mirvane.lnk<DeskTopLink\r\n"
                              "C:\\Users\\me\\Desktop<DeskTopPath\r\n"
                              "Old<StartMenuFolder\r\n"
                              "Mirvane<StartMenuFolder\r\n"
                              "C:\\Users\\me\\Start Menu\\Programs<StartMenuPath\r\n"));
    // Before Open the heading holds only its placeholder.
    EXPECT_EQ(page.lblHeading.caption, "#");
    ASSERT_TRUE(page.Open());
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(events, EventLog{"topmost on"});
    // The subheading is the display name upper-cased, followed by " UNINSTAL".
    EXPECT_EQ(page.lblSubHeading.caption, "MIRVANE IE SETTINGS UNINSTAL");
    EXPECT_EQ(page.lblHeading.caption, "You are about to uninstal Mirvane IE Settings" + kSentence);
    // The line holding only the tag names the folder itself: listed, but skipped.
    EXPECT_EQ(page.lstFiles.items,
              (std::vector<std::string>{"Mirvane.exe", "Readme.txt", "Mirvane.exe", "(skipped) "}));
    EXPECT_EQ(page.lstLinks.items, (std::vector<std::string>{"Mirvane.lnk", "Help.lnk"}));
    // Of the two StartMenuFolder lines, the last one wins.
    EXPECT_EQ(page.lblStartMenuFolder.caption, "Mirvane");
    EXPECT_EQ(page.lblDeskTopLink.caption, "Mirvane.lnk");
    // After loading, no row is selected in either list.
    EXPECT_EQ(page.lstFiles.current, -1);
    EXPECT_EQ(page.lstLinks.current, -1);
}

TEST_F(FrontPageTest, WithoutADisplayNameTheHeadingsKeepOnlyTheirFixedText) {
    WriteLog(Sealed(kHeader + "\r\n"));
    ASSERT_TRUE(page.Open());
    EXPECT_EQ(page.lblHeading.caption, "You are about to uninstal " + kSentence);
    // Without a Caption line, the subheading keeps its leading space.
    EXPECT_EQ(page.lblSubHeading.caption, " UNINSTAL");
    EXPECT_TRUE(page.lstFiles.items.empty());
    EXPECT_EQ(page.lblStartMenuFolder.caption, "");
    EXPECT_EQ(page.lblDeskTopLink.caption, "");
}

// Parent steps and absolute paths are shown with a "(skipped) " prefix. A skipped Start Menu
// folder also marks the links inside it.
TEST_F(FrontPageTest, ValuesThatReachOutsideTheirPlaceAreShownAsSkipped) {
    WriteLog(Sealed(kHeader + "\r\n"
                              "..\\outside.txt<DeleteFile\r\n"
                              "C:\\victim.txt<DeleteFile\r\n"
                              "Mirvane.exe<DeleteFile\r\n"
                              "Mirvane.lnk<StartMenuLink\r\n"
                              "..\\..\\Desktop\\x.lnk<DeskTopLink\r\n"
                              "..<StartMenuFolder\r\n"));
    ASSERT_TRUE(page.Open());
    EXPECT_EQ(page.lstFiles.items,
              (std::vector<std::string>{"(skipped) ..\\outside.txt", "(skipped) C:\\victim.txt",
                                        "Mirvane.exe"}));
    // A shortcut is looked for in the Start Menu folder: with that skipped, so is it.
    EXPECT_EQ(page.lstLinks.items, (std::vector<std::string>{"(skipped) Mirvane.lnk"}));
    EXPECT_EQ(page.lblStartMenuFolder.caption, "(skipped) ..");
    EXPECT_EQ(page.lblDeskTopLink.caption, "(skipped) ..\\..\\Desktop\\x.lnk");
}

TEST_F(FrontPageTest, TheListsAreDisplayOnlyAndTheFocusStaysOnTheButtons) {
    WriteLog(Sealed(kHeader + "\r\na<DeleteFile\r\nb<DeleteFile\r\nc.lnk<StartMenuLink\r\n"));
    ASSERT_TRUE(page.Open());
    // After a resize the focus is on Uninstal, which is also the default button.
    page.OnResize();
    EXPECT_EQ(page.focus, Control::cmdUninstal);
    EXPECT_EQ(page.DefaultButton(), Control::cmdUninstal);
    for (Control list : {Control::lstFiles, Control::lstLinks}) {
        page.OnButtonFocus(Control::cmdCancel);
        page.lstFiles.current = 1;
        page.lstLinks.current = 0;
        // Any list event clears that list's selection and sends focus back to Uninstal, even when
        // Cancel held it.
        page.OnListEvent(list);
        EXPECT_EQ((list == Control::lstFiles ? page.lstFiles : page.lstLinks).current, -1);
        EXPECT_EQ(page.focus, Control::cmdUninstal);
    }
}

TEST_F(FrontPageTest, EnterPressesTheFocusedButtonAndOtherwiseUninstal) {
    WriteLog(Sealed(kHeader + "\r\n"));
    ASSERT_TRUE(page.Open());
    EXPECT_EQ(page.DefaultButton(), Control::cmdUninstal);
    // DefaultButton follows whichever button last took the focus.
    page.OnButtonFocus(Control::cmdCancel);
    EXPECT_EQ(page.DefaultButton(), Control::cmdCancel);
    page.OnButtonFocus(Control::cmdUninstal);
    EXPECT_EQ(page.DefaultButton(), Control::cmdUninstal);
}

TEST_F(FrontPageTest, CancelAndTheCloseBoxEndWithoutTouchingAnything) {
    // The log lists itself for deletion, so its survival shows Cancel deleted nothing. Events are
    // cleared after Open, so any box or batch start would show up.
    WriteLog(Sealed(kHeader + "\r\nInstal.log<DeleteFile\r\n"));
    ASSERT_TRUE(page.Open());
    events.clear();
    EXPECT_EQ(page.OnCancelClick(), Ending::End);
    EXPECT_EQ(page.OnClose(), Ending::End);
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(fs.Has(kFolder + "\\Instal.log"));
}

}  // namespace
