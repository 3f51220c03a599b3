// A whole installation as a user makes it: Pondrel makes the shortcuts, records
// them and removes itself; Uninstal then takes the shortcuts away again.
#include "common/win/process_win.h"
#include "common/win/unique_handle.h"
#include "install_log_reader.h"
#include "pondrel_e2e.h"

using namespace pondrel_e2e;

namespace {

const std::string kScript =
    "Mirvane.exe<StartMenu>Mirvane\r\n"
    "Uninstal.exe<StartMenu>Uninstall Mirvane\r\n"
    "Mirvane.exe<Desktop>Kit Mirvane\r\n"
    "Kit Tools<StartMenuFolder\r\n";

std::vector<std::string> Names(const std::string& folder) {
    std::vector<std::string> names;
    WIN32_FIND_DATAA data;
    HANDLE find = FindFirstFileA((folder + "\\*").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE) return names;
    do {
        if (std::string(data.cFileName) != "." && std::string(data.cFileName) != "..") {
            names.push_back(data.cFileName);
        }
    } while (FindNextFileA(find, &data));
    FindClose(find);
    std::sort(names.begin(), names.end());
    return names;
}

class PondrelInstallTest : public ::testing::Test {
  protected:
    void SetUp() override { CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED); }
    void TearDown() override {
        for (const char* link : {"\\Kit Mirvane.lnk", "\\Kit Mirvane (2).lnk"}) {
            DeleteFileA((desktop + link).c_str());
        }
        if (!dotted.empty()) {
            DeleteFileA((dotted + "\\Mirvane.lnk").c_str());
            RemoveDirectoryA(dotted.c_str());
        }
        for (const char* link : {"\\Mirvane.lnk", "\\Uninstall Mirvane.lnk"}) {
            DeleteFileA((startMenu + link).c_str());
        }
        RemoveDirectoryA(startMenu.c_str());
        CoUninitialize();
    }
    // The welcome page, the folder page with a new name, and its confirmation.
    void CreateShortcuts(Installer& installer, const std::string& name = "Kit New Tools") {
        ASSERT_TRUE(installer.welcome) << Screenshot("pondrel-install-no-welcome");
        ASSERT_TRUE(installer.OpenFolderPage());
        SetText(installer.Edit(), name);
        Press(installer.page, cmdExit);
        Box confirm = installer.app.WaitBox();
        ASSERT_EQ(confirm.title, "Confirm to create folder");
        installer.AnswerBox(IDYES);
    }

    const std::string programs = ShellFolder(CSIDL_PROGRAMS);
    const std::string desktop = ShellFolder(CSIDL_DESKTOPDIRECTORY);
    const std::string startMenu = programs + "\\Kit New Tools";
    std::string dotted;

    // Uninstal, confirmed, up to its result box; gives the box's title.
    static std::string Uninstall(const Kit& kit) {
        App uninstal(kit.folder + "\\Uninstal.exe", kit.folder);
        HWND page = uninstal.WaitWindow("Uninstal");
        if (!page) return Screenshot("pondrel-install-no-uninstal");
        PostMessageA(GetDlgItem(page, 101), BM_CLICK, 0, 0);  // cmdUninstal
        Box confirm = uninstal.WaitBox();
        if (confirm.title != "Confirm uninstal") return confirm.title;
        Answer(confirm, IDYES);
        WaitFor([&] { return !IsWindow(confirm.hwnd); });
        Box result = uninstal.WaitBox();
        Answer(result, IDOK);
        uninstal.WaitExit();
        return result.title;
    }
};

TEST_F(PondrelInstallTest, MakesRecordsAndRemovesItselfThenUninstalTakesTheShortcutsAway) {
    Kit kit(kScript);
    for (const char* file : {"VB6Test.bat", "VB6Test.pif", "Installation Aborted"})
        kit.Write(file, "kit");
    {
        Installer installer(kit);
        CreateShortcuts(installer);
        Box success = installer.app.WaitBox();
        EXPECT_EQ(success.title, "Success");
        EXPECT_EQ(success.text, "Shortcuts were successfully created.");
        Screenshot("pondrel-install-success");
        installer.AnswerBox(IDOK);
        ASSERT_TRUE(installer.app.WaitExit());
    }

    // The shortcuts, each pointing at its target in the program folder.
    struct Expected {
        std::string file, target;
    } expected[] = {
        {startMenu + "\\Mirvane.lnk", kit.folder + "\\Mirvane.exe"},
        {startMenu + "\\Uninstall Mirvane.lnk", kit.folder + "\\Uninstal.exe"},
        {desktop + "\\Kit Mirvane.lnk", kit.folder + "\\Mirvane.exe"},
    };
    for (const auto& link : expected) {
        ASSERT_TRUE(Exists(link.file)) << link.file;
        Link read = ReadLink(link.file);
        EXPECT_EQ(read.path, link.target) << link.file;
        EXPECT_EQ(read.workingFolder, kit.folder) << link.file;
    }

    // The log: the packed lines, the six records in order and a trailer the
    // uninstaller accepts.
    const std::string log = kit.Read("Instal.log");
    EXPECT_EQ(log, Sealed(kPackedLog +
                          "Mirvane.lnk<StartMenuLink\r\n"
                          "Uninstall Mirvane.lnk<StartMenuLink\r\n"
                          "Kit Mirvane.lnk<DeskTopLink\r\n" +
                          desktop +
                          "<DeskTopPath\r\n"
                          "Kit New Tools<StartMenuFolder\r\n" +
                          programs + "<StartMenuPath\r\n"));
    EXPECT_TRUE(uninstal::ReadInstallLog(log).Accepted());

    // Once the batch has run: the installer, its library, the script and the kit
    // files are gone, and nothing else.
    EXPECT_TRUE(WaitFor([&] { return !kit.Has("Pondrel.exe") && !Exists(TempBatch()); }, 30000));
    EXPECT_EQ(Names(kit.folder),
              (std::vector<std::string>{"Instal.log", "Mirvane.exe", "Uninstal.exe"}));

    // Uninstal takes every shortcut and the Start Menu folder away.
    ASSERT_NO_FATAL_FAILURE(UninstallThroughThePage(kit.folder, "pondrel-install-no-uninstal"));
    for (const auto& link : expected) EXPECT_FALSE(Exists(link.file)) << link.file;
    EXPECT_FALSE(Exists(startMenu));
    EXPECT_TRUE(WaitFor([&] { return !Exists(kit.folder) && !Exists(TempBatch()); }, 30000));
}

// A log that reads but takes no write: the fatal box, with Windows' reason,
// comes before the Start Menu folder or any shortcut is made, and nothing is;
// the kit stays for another try. Wine run as root writes through the read-only
// attribute, so another program holds the log here, shared for reading only.
TEST_F(PondrelInstallTest, ALogThatTakesNoWriteStopsTheInstallationBeforeAnythingIsMade) {
    Kit kit(kScript);
    UniqueFile held(CreateFileW(Wide(kit.folder + "\\Instal.log").c_str(), GENERIC_READ,
                                FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(held);
    {
        Installer installer(kit);
        CreateShortcuts(installer);
        Box fatal = installer.app.WaitBox();
        EXPECT_EQ(fatal.title, "Error");
        EXPECT_EQ(fatal.text,
                  "A fatal error occurred when creating the Instal Log. Cannot continue.\r\n\r\n" +
                      WindowsErrorText(ERROR_SHARING_VIOLATION));
        EXPECT_FALSE(Exists(startMenu)) << "the box comes before the folder";
        EXPECT_FALSE(Exists(desktop + "\\Kit Mirvane.lnk"));
        installer.AnswerBox(IDOK);
        ASSERT_TRUE(installer.app.WaitExit());
    }
    held.reset();
    EXPECT_FALSE(Exists(startMenu));
    EXPECT_FALSE(Exists(desktop + "\\Kit Mirvane.lnk"));
    EXPECT_EQ(kit.Read("Instal.log"), kPackedLog);
    EXPECT_EQ(Names(kit.folder),
              (std::vector<std::string>{"Instal.log", "Links.lst", "Mirvane.exe", "Pondrel.exe",
                                        "Stkit432.dll", "Uninstal.exe"}));
}

TEST_F(PondrelInstallTest, WithoutTheLibraryTheFailureBoxComesAndTheFolderIsRecorded) {
    Kit kit(kScript, /*withLibrary=*/false);
    Installer installer(kit);
    CreateShortcuts(installer);
    Box failure = installer.app.WaitBox(5000);
    EXPECT_EQ(failure.title, "Shortcut error - operation aborted");
    EXPECT_EQ(failure.text,
              "An error occurred whilst creating shortcuts. Links must be created manually.");
    installer.AnswerBox(IDOK);
    ASSERT_TRUE(installer.app.WaitExit());
    EXPECT_EQ(kit.Read("Instal.log"), Sealed(kPackedLog + "Kit New Tools<StartMenuFolder\r\n" +
                                             programs + "<StartMenuPath\r\n"));
    EXPECT_TRUE(WaitFor([&] { return !kit.Has("Pondrel.exe") && !Exists(TempBatch()); }, 30000));
    EXPECT_EQ(Names(kit.folder),
              (std::vector<std::string>{"Instal.log", "Mirvane.exe", "Uninstal.exe"}));
    EXPECT_TRUE(Exists(startMenu)) << "the folder made stays, until it is uninstalled";
}

// A kit that ships a library without the wide routine: the installer makes the
// shortcuts through the ANSI one, and a name in the ANSI code page keeps its
// bytes in the log.
TEST_F(PondrelInstallTest, AnOlderLibraryMakesTheShortcutsThroughItsAnsiRoutine) {
    Kit kit(
        "Mirvane.exe<StartMenu>Caf\xE9\r\nMirvane.exe<Desktop>Kit Mirvane\r\n"
        "Kit Tools<StartMenuFolder\r\n",
        /*withLibrary=*/false);
    ASSERT_TRUE(CopyFileA(TestDataFile("stkit432_ansi_only.dll").c_str(),
                          (kit.folder + "\\Stkit432.dll").c_str(), FALSE));
    const std::string cafe = startMenu + "\\Caf\xC3\xA9.lnk";  // the driver's paths are UTF-8
    {
        Installer installer(kit);
        CreateShortcuts(installer);
        Box success = installer.app.WaitBox();
        EXPECT_EQ(success.title, "Success") << success.text;
        installer.AnswerBox(IDOK);
        ASSERT_TRUE(installer.app.WaitExit());
    }
    EXPECT_TRUE(Exists(cafe));
    EXPECT_EQ(ReadLink(desktop + "\\Kit Mirvane.lnk").path, kit.folder + "\\Mirvane.exe");
    EXPECT_EQ(kit.Read("Instal.log"), Sealed(kPackedLog +
                                             "Caf\xE9.lnk<StartMenuLink\r\n"
                                             "Kit Mirvane.lnk<DeskTopLink\r\n" +
                                             desktop +
                                             "<DeskTopPath\r\n"
                                             "Kit New Tools<StartMenuFolder\r\n" +
                                             programs + "<StartMenuPath\r\n"));
    DeleteFileW(Wide(cafe).c_str());
    EXPECT_TRUE(WaitFor([&] { return !kit.Has("Pondrel.exe") && !Exists(TempBatch()); }, 30000));
}

// Two dots lead upward only as a whole part of a path: inside a folder name they
// are plain characters.
TEST_F(PondrelInstallTest, TwoDotsInsideTheFolderNameMakeTheShortcuts) {
    Kit kit("Mirvane.exe<StartMenu>Mirvane\r\nKit Tools<StartMenuFolder\r\n");
    dotted = programs + "\\Kit..Tools";
    {
        Installer installer(kit);
        CreateShortcuts(installer, "Kit..Tools");
        Box success = installer.app.WaitBox();
        EXPECT_EQ(success.title, "Success") << success.text;
        installer.AnswerBox(IDOK);
        ASSERT_TRUE(installer.app.WaitExit());
    }
    Link link = ReadLink(dotted + "\\Mirvane.lnk");
    EXPECT_EQ(link.path, kit.folder + "\\Mirvane.exe");
    EXPECT_EQ(link.workingFolder, kit.folder);
    EXPECT_EQ(kit.Read("Instal.log"), Sealed(kPackedLog +
                                             "Mirvane.lnk<StartMenuLink\r\n"
                                             "Kit..Tools<StartMenuFolder\r\n" +
                                             programs + "<StartMenuPath\r\n"));
}

// A shortcut that can never be made (a device's name) ends in the failure box;
// what was made is recorded, and the uninstaller takes exactly that away: the
// user's own desktop shortcut of the same name, which the installer did not
// replace, stays.
TEST_F(PondrelInstallTest, AFailedInstallationIsUninstalledAndLeavesNothingItMade) {
    const std::string mine = desktop + "\\Kit Mirvane.lnk";
    ASSERT_TRUE(Put(mine, "the user's own"));
    Kit kit(
        "Mirvane.exe<StartMenu>Mirvane\r\n"
        "Uninstal.exe<StartMenu>NUL\r\n"
        "Mirvane.exe<Desktop>Kit Mirvane\r\n"
        "Kit Tools<StartMenuFolder\r\n");
    {
        Installer installer(kit);
        CreateShortcuts(installer);
        Box failure = installer.app.WaitBox(20000);
        EXPECT_EQ(failure.title, "Shortcut error - operation aborted");
        // Sealed while the box is up.
        EXPECT_TRUE(uninstal::ReadInstallLog(kit.Read("Instal.log")).Accepted());
        installer.AnswerBox(IDOK);
        ASSERT_TRUE(installer.app.WaitExit());
    }
    EXPECT_EQ(Names(startMenu), std::vector<std::string>{"Mirvane.lnk"});
    EXPECT_EQ(ReadLink(desktop + "\\Kit Mirvane (2).lnk").path, kit.folder + "\\Mirvane.exe");
    EXPECT_EQ(kit.Read("Instal.log"), Sealed(kPackedLog +
                                             "Mirvane.lnk<StartMenuLink\r\n"
                                             "Kit Mirvane (2).lnk<DeskTopLink\r\n" +
                                             desktop +
                                             "<DeskTopPath\r\n"
                                             "Kit New Tools<StartMenuFolder\r\n" +
                                             programs + "<StartMenuPath\r\n"));
    EXPECT_TRUE(WaitFor([&] { return !kit.Has("Pondrel.exe") && !Exists(TempBatch()); }, 30000));

    EXPECT_EQ(Uninstall(kit), "Successfully removed");
    EXPECT_FALSE(Exists(startMenu));
    EXPECT_FALSE(Exists(desktop + "\\Kit Mirvane (2).lnk"));
    TempFolder reader;
    EXPECT_TRUE(CopyFileA(mine.c_str(), (reader / "mine").c_str(), FALSE));
    EXPECT_EQ(reader.Read("mine"), "the user's own");
    EXPECT_TRUE(WaitFor([&] { return !Exists(kit.folder) && !Exists(TempBatch()); }, 30000));
}

}  // namespace
