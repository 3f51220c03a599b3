// The folders the log names for the shortcuts: only the shell's own Start Menu
// programs and desktop folders, the user's or all users', are touched.
#include <gtest/gtest.h>

#include <cctype>

#include "doubles/memory_file_system.h"
#include "doubles/sealed_log.h"
#include "doubles/uninstal_doubles.h"
#include "uninstall_page.h"

namespace {

using uninstal::FrontPage;
using uninstal::ShellPlace;

// kFolder holds Uninstal.exe and the log. kDocuments stands for a folder that is not a shell
// folder, and it gets its own copies of both shortcuts.
const std::string kFolder = "C:\\Program Files\\Mirvane";
const std::string kPrograms = "C:\\Users\\me\\Start Menu\\Programs";
const std::string kCommonPrograms = "C:\\ProgramData\\Start Menu\\Programs";
const std::string kDesktop = "C:\\Users\\me\\Desktop";
const std::string kCommonDesktop = "C:\\Users\\Public\\Desktop";
const std::string kDocuments = "C:\\Users\\me\\Documents";

// One table row. The what text describes the row, and with everything but letters and digits
// removed it becomes the test's name. The two paths are written into the log's StartMenuPath and
// DeskTopPath lines. The two flags say whether the page should accept each path as one of the
// shell's folders.
struct Case {
    const char* what;
    std::string startMenuPath;
    std::string desktopPath;
    bool menuUsed;
    bool desktopUsed;
};

// Lets gtest print a failing row by its description instead of by its bytes.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.what;
}

class ShellFoldersTest : public ::testing::Test {
  protected:
    // Every place a shortcut could be looked for holds one, so that a wrong touch shows.
    void SetUp() override {
        fs.AddFile(kFolder + "\\Uninstal.exe");
        // Documents gets the same Mirvane folder and desktop-style link, so a log that names it
        // shows whether anything outside the shell folders is removed.
        for (const auto& folder : {kPrograms, kCommonPrograms, kDocuments}) {
            fs.AddFile(folder + "\\Mirvane\\Mirvane.lnk");
        }
        for (const auto& folder : {kDesktop, kCommonDesktop, kDocuments}) {
            fs.AddFile(folder + "\\Mirvane.lnk");
        }
        fs.AddFolder("C:\\Temp");
    }

    // Members are built in declaration order. events must come before the boxes and the system
    // that take it, and the page must come after everything it is given.
    EventLog events;
    MemoryFileSystem fs;
    ScriptedBoxes boxes{events};
    FakeUninstalSystem system{events};
    FrontPage page{fs, boxes, system};
};

class ShellFoldersTableTest : public ShellFoldersTest,
                              public ::testing::WithParamInterface<Case> {};

// The shell folder a log path names, or empty when it names none.
std::string Resolved(const std::string& path, const std::vector<std::string>& folders) {
    // Both strings are lowercased copies, and the first folder that is a prefix of the path wins.
    // For example, "c:\USERS\me\start menu\programs\" gives kPrograms. "C:\Users\me\Start Menu"
    // and "" give empty, because no folder is a prefix of them.
    for (const auto& folder : folders) {
        std::string a = path, b = folder;
        for (auto* s : {&a, &b}) {
            for (char& c : *s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        if (a.starts_with(b)) return folder;
    }
    return {};
}

TEST_P(ShellFoldersTableTest, ShortcutsGoOnlyFromTheShellFoldersAndTheRestIsShownSkipped) {
    const Case& c = GetParam();
    fs.AddFile(kFolder + "\\Instal.log",
               Sealed(kLogHeader + "\r\nMirvane<Caption\r\nInstal.log<DeleteFile\r\n" +
                      "Mirvane.lnk<StartMenuLink\r\nMirvane.lnk<DeskTopLink\r\n" + c.desktopPath +
                      "<DeskTopPath\r\nMirvane<StartMenuFolder\r\n" + c.startMenuPath +
                      "<StartMenuPath\r\n"));
    ASSERT_TRUE(page.Open());
    // An unused path puts "(skipped) " before the list item and the caption.
    const std::string skipped = c.menuUsed ? "" : "(skipped) ";
    EXPECT_EQ(page.lstLinks.items, std::vector<std::string>{skipped + "Mirvane.lnk"});
    EXPECT_EQ(page.lblStartMenuFolder.caption, skipped + "Mirvane");
    EXPECT_EQ(page.lblDeskTopLink.caption,
              std::string(c.desktopUsed ? "" : "(skipped) ") + "Mirvane.lnk");

    // A single Yes answers the confirmation box.
    boxes.answers = {kAnswerYes};
    page.OnUninstalClick();
    // The expected folder only matters when the flag is set: if menuUsed or desktopUsed is false,
    // the condition below is false, so every folder keeps its shortcut.
    const std::string menu = Resolved(c.startMenuPath, {kPrograms, kCommonPrograms});
    const std::string desktop = Resolved(c.desktopPath, {kDesktop, kCommonDesktop});
    for (const auto& folder : {kPrograms, kCommonPrograms, kDocuments}) {
        // For "one of each", all three Mirvane folders stay, while only kDesktop's link goes,
        // because kDesktop is the only desktop folder that resolves.
        EXPECT_EQ(fs.Has(folder + "\\Mirvane"), !(c.menuUsed && folder == menu)) << folder;
    }
    for (const auto& folder : {kDesktop, kCommonDesktop, kDocuments}) {
        EXPECT_EQ(fs.Has(folder + "\\Mirvane.lnk"), !(c.desktopUsed && folder == desktop))
            << folder;
    }
    // A skipped folder is not looked at again: no folder warning.
    EXPECT_EQ(boxes.Titles(),
              (std::vector<std::string>{"Confirm uninstal", "Successfully removed"}));
}

INSTANTIATE_TEST_SUITE_P(
    Logs, ShellFoldersTableTest,
    ::testing::Values(
        Case{"the user's", kPrograms, kDesktop, true, true},
        Case{"all users'", kCommonPrograms, kCommonDesktop, true, true},
        Case{"other letter case and trailing backslashes", "c:\\USERS\\me\\start menu\\programs\\",
             "C:\\Users\\ME\\Desktop\\\\", true, true},
        Case{"the same folder by a detour", kPrograms + "\\Mirvane\\..", kDesktop + "\\.", true,
             true},
        Case{"a foreign folder", kDocuments, kDocuments, false, false},
        Case{"the folder above", "C:\\Users\\me\\Start Menu", "C:\\Users\\me", false, false},
        Case{"empty", "", "", false, false},
        Case{"one of each", kDocuments, kDesktop, false, true}),
    [](const auto& info) {
        // gtest allows only letters, digits and underscores in names, so "the user's" becomes
        // "theusers". All eight rows still give distinct names.
        std::string name;
        for (char c : std::string(info.param.what)) {
            if (std::isalnum(static_cast<unsigned char>(c))) name += c;
        }
        return name;
    });

// A shell that cannot tell its folders gives no place: an empty log path does not
// match an empty answer.
TEST_F(ShellFoldersTest, WhenTheShellCannotTellNothingIsTouched) {
    // With no folders to report, the fake shell cannot match even the empty paths the log names
    // below.
    system.shellFolders.clear();
    fs.AddFile(kFolder + "\\Instal.log",
               Sealed(kLogHeader + "\r\nMirvane.lnk<StartMenuLink\r\nMirvane.lnk<DeskTopLink\r\n" +
                      "<DeskTopPath\r\nMirvane<StartMenuFolder\r\n<StartMenuPath\r\n"));
    ASSERT_TRUE(page.Open());
    EXPECT_EQ(page.lblStartMenuFolder.caption, "(skipped) Mirvane");
    EXPECT_EQ(page.lblDeskTopLink.caption, "(skipped) Mirvane.lnk");
}

}  // namespace
