// Any user name and any folder name, on a Western Windows: a user whose desktop,
// Start Menu and temporary folders are named in Polish and Greek letters lives a
// whole installation in a program folder named in Greek, and nothing of the kit
// remains; names the ANSI code page holds keep the files' ANSI bytes.
#include <algorithm>

#include "doubles/sealed_log.h"
#include "e2e/life.h"
#include "e2e/user_folders.h"

using namespace e2e;

namespace {

const std::string kMark = "\xEF\xBB\xBF";

bool Holds(const std::vector<std::string>& notes, const std::string& note) {
    return std::find(notes.begin(), notes.end(), note) != notes.end();
}

TEST(EveryNameTest, AUserAndAProgramFolderBeyondTheCodePageLiveAWholeInstallation) {
    ASSERT_EQ(GetACP(), 1252u) << "the names below must lie outside the code page";
    Life life({"names", "Εργαλεία Ζωής", "Narzędzia Łukasza", "Mirvane Ζωή",
               "po zmianie, μετά την αλλαγή"});
    const std::string account = life.base / "Łukasz Ζαχαρίου";
    UserFolders user(account);
    ASSERT_EQ(pondrel_e2e::ShellFolder(CSIDL_DESKTOPDIRECTORY), user.desktop);
    ASSERT_EQ(pondrel_e2e::ShellFolder(CSIDL_PROGRAMS), user.programs);
    ASSERT_EQ(TempPath(), user.temp);

    ASSERT_NO_FATAL_FAILURE(life.Pack());
    // The packer cannot know the user's code page: a name beyond ASCII is sent in
    // UTF-8 after a byte-order mark.
    EXPECT_EQ(life.Read("Links.lst").rfind(kMark, 0), 0u);

    ASSERT_NO_FATAL_FAILURE(life.Install());
    // The log could not stay in the code page: written anew once in UTF-8 with a
    // mark, and sealed with the length of what was written.
    EXPECT_EQ(life.Read("Instal.log"), Sealed(kMark + life.packedLog + life.Records()));

    ASSERT_NO_FATAL_FAILURE(life.BackUp());
    EXPECT_TRUE(Holds(life.Notes(), kMark + "po zmianie, μετά την αλλαγή\r\n"));
    ASSERT_NO_FATAL_FAILURE(life.RestoreAndDelete());
    ASSERT_NO_FATAL_FAILURE(life.Uninstall());
    life.CheckNothingLeft();
    // The user's folders hold nothing of the kit: no shortcut, no Start Menu
    // folder, no batch, nothing left in Temp.
    EXPECT_EQ(Snapshot(account), (Files{{"Desktop\\", ""},
                                        {"Start Menu\\", ""},
                                        {"Start Menu\\Programs\\", ""},
                                        {"Temp\\", ""}}));
}

TEST(EveryNameTest, NamesTheAnsiCodePageHoldsKeepTheirAnsiBytes) {
    Life life({"ansi", "Café Tools", "Café Tools", "Café Mirvane", "after the change, café"});
    ASSERT_NO_FATAL_FAILURE(life.Pack());
    ASSERT_NO_FATAL_FAILURE(life.Install());
    EXPECT_EQ(life.Read("Instal.log"), Sealed(life.packedLog +
                                              "Mirvane.lnk<StartMenuLink\r\n"
                                              "Uninstall Mirvane.lnk<StartMenuLink\r\n"
                                              "Caf\xE9 Mirvane.lnk<DeskTopLink\r\n" +
                                              life.desktop +
                                              "<DeskTopPath\r\n"
                                              "Caf\xE9 Tools<StartMenuFolder\r\n" +
                                              life.programs + "<StartMenuPath\r\n"));
    ASSERT_NO_FATAL_FAILURE(life.BackUp());
    EXPECT_TRUE(Holds(life.Notes(), "after the change, caf\xE9\r\n"));
    ASSERT_NO_FATAL_FAILURE(life.RestoreAndDelete());
    ASSERT_NO_FATAL_FAILURE(life.Uninstall());
    life.CheckNothingLeft();
}

}  // namespace
