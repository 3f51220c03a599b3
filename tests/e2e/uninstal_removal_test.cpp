// Removal as a user sees it: the confirmation, what goes, the boxes, and the
// batch that takes the uninstaller and its folder away after the program ended.
#include <gtest/gtest.h>
#include <shlobj.h>

#include <cstdio>

#include "doubles/sealed_log.h"
#include "e2e/driver.h"
#include "e2e/user_folders.h"
#include "e2e/what_stays.h"
#include "uninstal/win/frm_front_page_ids.h"

using namespace e2e;
namespace page = front_page;

namespace {

const std::string kHeader = kLogHeader;

// Returns the shell folder's current path for a CSIDL, or an empty string when the lookup fails.
// Each caller asserts the result is not empty before it builds paths on it. SHGFP_TYPE_CURRENT
// reports a folder the user has moved at its new place.
std::string ShellFolder(int csidl) {
    char path[MAX_PATH];
    if (FAILED(SHGetFolderPathA(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, path))) return {};
    return path;
}

// Shortcuts made as the installer makes them, through our shell-link library.
class ShellLinks {
  public:
    // Loads the kit's Stkit432.dll and looks up fCreateShellLink. If the lookup yields null,
    // create_ stays null and Make returns false instead of calling through it.
    ShellLinks() : library_(LoadLibraryA(KitFile("Stkit432.dll").c_str())) {
        create_ = reinterpret_cast<Create>(
            reinterpret_cast<void*>(GetProcAddress(library_.get(), "fCreateShellLink")));
    }
    // The folder is taken relative to the Start Menu programs folder: "\\Name" puts the link in
    // programs\Name, and "..\\..\\Desktop" reaches the desktop, as the check after the desktop
    // link confirms. Only a return of exactly 1 counts as success. The fourth argument is always
    // empty here.
    bool Make(const std::string& folder, const std::string& name, const std::string& target) {
        return create_ && create_(folder.c_str(), name.c_str(), target.c_str(), "") == 1;
    }

  private:
    using Create = int(WINAPI*)(const char*, const char*, const char*, const char*);
    // Owns the library handle, so create_ points into a module that is freed when the ShellLinks
    // object goes.
    UniqueModule library_;
    Create create_ = nullptr;
};

// Path of the batch the uninstaller leaves in the temp folder. The tests wait for it to vanish to
// know the batch has ended. GetTempPathA ends its result with a backslash, so the name is appended
// directly.
std::string TempBatch() {
    char temp[MAX_PATH];
    GetTempPathA(sizeof temp, temp);
    return std::string(temp) + "~eraseme.bat";
}

// Uninstal started in its folder, the page waited for and the uninstal confirmed.
struct Uninstalling {
    // Starts Uninstal.exe from programFolder, with the TempFolder's path as App's second argument,
    // and waits for the page titled "Uninstal". window stays null if the page never appears, which
    // each test asserts against.
    Uninstalling(const TempFolder& folder, const std::string& programFolder)
        : app(programFolder + "\\Uninstal.exe", folder.path()) {
        window = app.WaitWindow("Uninstal");
    }
    // Waits for the batch only when WaitExit(0) reports the program has ended. A scope that closes
    // with a box still up returns at once.
    ~Uninstalling() {
        // The next test writes its batch under the same name while cmd may still be
        // reading this one: let it finish first.
        if (app.WaitExit(0)) WaitFor([] { return !Exists(TempBatch()); }, 30000);
    }
    // Presses the page's Uninstal button. When the first box is the confirmation, it is answered
    // Yes, and the next box is awaited only after the confirmation's window is gone, so WaitBox
    // cannot hand it back again. Any other first box is returned unanswered, and a falsy Box means
    // none came.
    Box Confirm() {
        Press(window, page::cmdUninstal);
        Box box = app.WaitBox();
        if (box && box.title == "Confirm uninstal") {
            Answer(box, IDYES);
            WaitFor([&] { return !IsWindow(box.hwnd); });
            box = app.WaitBox();
        }
        return box;
    }
    App app;
    HWND window = nullptr;
};

// A program folder with a read-only exe and a hidden help file, two Start Menu links, one desktop
// link named in the log and one desktop link that is not.
TEST(UninstalRemovalTest, RemovesWhatIsListedAndThenItselfAndTheFolder) {
    const std::string programs = ShellFolder(CSIDL_PROGRAMS);
    const std::string desktop = ShellFolder(CSIDL_DESKTOPDIRECTORY);
    ASSERT_FALSE(programs.empty());
    ASSERT_FALSE(desktop.empty());
    // The process id makes the Start Menu folder and desktop link names unique to this run.
    const std::string menuName = "Kit Removal " + std::to_string(GetCurrentProcessId());
    const std::string menuFolder = programs + "\\" + menuName;
    const std::string desktopName = "Kit Removal " + std::to_string(GetCurrentProcessId());

    TempFolder folder;
    folder.CopyKitFile("Uninstal.exe");
    // The read-only and hidden attributes must not stop the deletion, as the checks after the box
    // require.
    folder.Write("Mirvane.exe", "MZ", FILE_ATTRIBUTE_READONLY);
    folder.Write("Mirvane Help.hlp", "help", FILE_ATTRIBUTE_HIDDEN);
    folder.Write("Uninstall.txt", "notes");
    ASSERT_TRUE(CreateDirectoryA(menuFolder.c_str(), nullptr));
    ShellLinks links;
    const std::string target = folder / "Mirvane.exe";
    ASSERT_TRUE(links.Make("\\" + menuName, "Mirvane", target));
    ASSERT_TRUE(links.Make("\\" + menuName, "Mirvane Help", target));
    ASSERT_TRUE(links.Make("..\\..\\Desktop", desktopName, target));
    ASSERT_TRUE(Exists(desktop + "\\" + desktopName + ".lnk"));
    // Not listed: stays.
    const std::string keep = desktop + "\\" + desktopName + " keep.lnk";
    // Made after the listed desktop link, with a name the log never mentions.
    ASSERT_TRUE(links.Make("..\\..\\Desktop", desktopName + " keep", target));
    // Each log line is "value<Kind". DeleteFile names are taken in the program folder.
    // StartMenuLink names lie in StartMenuFolder under StartMenuPath, and DeskTopLink names lie in
    // DeskTopPath. Sealed adds the trailer the uninstaller checks; a log changed after sealing is
    // refused, as the one-byte test shows.
    folder.Write("Instal.log",
                 Sealed(kHeader + "\r\nMirvane<Caption\r\nMirvane.exe<DeleteFile\r\n" +
                        "Mirvane Help.hlp<DeleteFile\r\nUninstall.txt<DeleteFile\r\n" +
                        "Instal.log<DeleteFile\r\nMirvane.lnk<StartMenuLink\r\n" +
                        "Mirvane Help.lnk<StartMenuLink\r\n" + desktopName +
                        ".lnk<DeskTopLink\r\n" + desktop + "<DeskTopPath\r\n" + menuName +
                        "<StartMenuFolder\r\n" + programs + "<StartMenuPath\r\n"));

    Uninstalling run(folder, folder.path());
    ASSERT_TRUE(run.window) << Screenshot("uninstal-removal-nopage");
    // The page lists the DeleteFile names in log order and the Start Menu links by name. The
    // labels show the folder and the desktop link.
    EXPECT_EQ(ListItems(GetDlgItem(run.window, page::lstFiles)),
              (std::vector<std::string>{"Mirvane.exe", "Mirvane Help.hlp", "Uninstall.txt",
                                        "Instal.log"}));
    EXPECT_EQ(ListItems(GetDlgItem(run.window, page::lstLinks)),
              (std::vector<std::string>{"Mirvane.lnk", "Mirvane Help.lnk"}));
    EXPECT_EQ(ItemText(run.window, page::lblStartMenuFolder), menuName);
    EXPECT_EQ(ItemText(run.window, page::lblDeskTopLink), desktopName + ".lnk");

    // No folder warning comes first here, because both links named in the log were all that
    // menuFolder held.
    Box box = run.Confirm();
    ASSERT_TRUE(box) << Screenshot("uninstal-removal-nobox");
    Drawn(box.hwnd);
    Screenshot("uninstal-removal-success");
    EXPECT_EQ(box.title, "Successfully removed");
    EXPECT_EQ(box.text, "Mirvane program files successfully uninstalled.");
    // Everything listed is gone while the box is up; only the uninstaller is left.
    for (const char* name : {"Mirvane.exe", "Mirvane Help.hlp", "Uninstall.txt", "Instal.log"}) {
        EXPECT_FALSE(folder.Has(name)) << name;
    }
    // The running uninstaller cannot remove itself; the batch takes it after the program has
    // exited.
    EXPECT_TRUE(folder.Has("Uninstal.exe"));
    // The folder goes because it was left empty once its two links were removed.
    EXPECT_FALSE(Exists(menuFolder));
    EXPECT_FALSE(Exists(desktop + "\\" + desktopName + ".lnk"));
    EXPECT_TRUE(Exists(keep));
    // Removed while the box is still up, so nothing of this run is left behind.
    DeleteFileA(keep.c_str());
    Answer(box, IDOK);
    EXPECT_TRUE(run.app.WaitExit());

    // The batch finishes once the program has gone.
    EXPECT_TRUE(WaitFor([&] { return !Exists(folder.path()); }, 30000));
    // The batch is looked for under the folder named by the Temp environment variable.
    char temp[MAX_PATH];
    GetEnvironmentVariableA("Temp", temp, sizeof temp);
    EXPECT_TRUE(WaitFor([&] { return !Exists(std::string(temp) + "\\~eraseme.bat"); }, 30000));
}

// A file in the Start Menu folder that the log does not name keeps the folder from being removed.
// A warning box then comes before the success box, the log's own link still goes, and the
// hand-made file stays.
TEST(UninstalRemovalTest, AShortcutAddedByHandGivesTheFolderWarning) {
    const std::string programs = ShellFolder(CSIDL_PROGRAMS);
    ASSERT_FALSE(programs.empty());
    const std::string menuName = "Kit Warning " + std::to_string(GetCurrentProcessId());
    const std::string menuFolder = programs + "\\" + menuName;
    ASSERT_TRUE(CreateDirectoryA(menuFolder.c_str(), nullptr));
    TempFolder folder;
    // Mirvane.exe does not exist yet; the link is made to its path all the same.
    ASSERT_TRUE(ShellLinks().Make("\\" + menuName, "Mirvane", folder / "Mirvane.exe"));
    // Plain bytes under a .lnk name, not a shell link.
    ASSERT_TRUE(Put(menuFolder + "\\Mine.lnk", "made by hand"));
    folder.CopyKitFile("Uninstal.exe");
    folder.Write("Instal.log", Sealed(kHeader + "\r\nMirvane<Caption\r\nInstal.log<DeleteFile\r\n" +
                                      "Mirvane.lnk<StartMenuLink\r\n" + menuName +
                                      "<StartMenuFolder\r\n" + programs + "<StartMenuPath\r\n"));
    Uninstalling run(folder, folder.path());
    ASSERT_TRUE(run.window) << Screenshot("uninstal-warning-nopage");
    Box box = run.Confirm();
    ASSERT_TRUE(box) << Screenshot("uninstal-warning-nobox");
    Drawn(box.hwnd);
    Screenshot("uninstal-folder-warning");
    EXPECT_EQ(box.title, "Some Start Menu shortcuts still remain");
    EXPECT_EQ(box.text, "Unable to remove Start Menu folder. Shortcuts must be removed manually.");
    Answer(box, IDOK);
    // The warning must be gone before the next box is asked for, or WaitBox could return it again.
    WaitFor([&] { return !IsWindow(box.hwnd); });
    box = run.app.WaitBox();
    EXPECT_EQ(box.title, "Successfully removed");
    Answer(box, IDOK);
    EXPECT_TRUE(run.app.WaitExit());
    EXPECT_FALSE(Exists(menuFolder + "\\Mirvane.lnk"));
    EXPECT_TRUE(Exists(menuFolder + "\\Mine.lnk"));
    // The folder still holds Mine.lnk, so the test removes it itself.
    RemoveTree(menuFolder);
}

// Startup moved elsewhere by the user is still the shell's where it lies by
// default, as the installer holds: the installer's own shortcut that a log names
// there stays, and so does the folder.
TEST(UninstalRemovalTest, AFolderTheShellKeepsIsLeftWhereItLiesByDefault) {
    const std::string programs = ShellFolder(CSIDL_PROGRAMS);
    char path[MAX_PATH];
    // SHGFP_TYPE_DEFAULT with CSIDL_FLAG_DONT_VERIFY gives where Startup lies by default, whether
    // or not the folder exists.
    ASSERT_TRUE(SUCCEEDED(SHGetFolderPathA(nullptr, CSIDL_STARTUP | CSIDL_FLAG_DONT_VERIFY, nullptr,
                                           SHGFP_TYPE_DEFAULT, path)));
    const std::string startup = path;
    // The test needs the default Startup folder directly under the programs folder. startupName is
    // the rest of the path: with programs "C:\\P" and startup "C:\\P\\Startup", substr gives
    // "Startup".
    ASSERT_EQ(startup.rfind(programs + "\\", 0), 0u) << startup;
    const std::string startupName = startup.substr(programs.size() + 1);
    TempFolder elsewhere;
    // The move is made in HKEY_CURRENT_USER for this object's life, and the next line confirms the
    // shell now reports another path.
    MovedShellFolder moved(HKEY_CURRENT_USER, "Startup", elsewhere / "Moved");
    ASSERT_NE(ShellFolder(CSIDL_STARTUP), startup);
    // The result is ignored, since the default folder may already exist.
    CreateDirectoryA(startup.c_str(), nullptr);
    const std::string mine = "Kit Startup " + std::to_string(GetCurrentProcessId());
    const std::string link = startup + "\\" + mine + ".lnk";

    TempFolder folder;
    // "\\" + startupName puts the link in the default Startup folder, even though the shell now
    // reports Startup elsewhere.
    ASSERT_TRUE(ShellLinks().Make("\\" + startupName, mine, folder / "Mirvane.exe"));
    ASSERT_TRUE(Exists(link));
    folder.CopyKitFile("Uninstal.exe");
    folder.Write("Mirvane.exe", "MZ");
    folder.Write("Instal.log",
                 Sealed(kHeader + "\r\nMirvane<Caption\r\nMirvane.exe<DeleteFile\r\n" +
                        "Instal.log<DeleteFile\r\n" + mine + ".lnk<StartMenuLink\r\n" +
                        startupName + "<StartMenuFolder\r\n" + programs + "<StartMenuPath\r\n"));
    {
        // The scope ends the run and waits for its batch before the link is deleted.
        Uninstalling run(folder, folder.path());
        ASSERT_TRUE(run.window) << Screenshot("uninstal-default-startup-nopage");
        // "(skipped) " on the page marks the folder, and the link in it, that will not be touched.
        EXPECT_EQ(ItemText(run.window, page::lblStartMenuFolder), "(skipped) " + startupName);
        EXPECT_EQ(ListItems(GetDlgItem(run.window, page::lstLinks)),
                  std::vector<std::string>{"(skipped) " + mine + ".lnk"});
        Box box = run.Confirm();
        ASSERT_TRUE(box) << Screenshot("uninstal-default-startup-nobox");
        EXPECT_EQ(box.title, "Successfully removed");
        // The success box names the full path of each shortcut left in place.
        EXPECT_EQ(box.text,
                  "Mirvane program files successfully uninstalled.\r\n\r\nThese shortcuts "
                  "were left in place and can be deleted by hand: " +
                      link + ".");
        EXPECT_TRUE(Exists(link));
        // The program's files still go, even though its shortcuts are skipped.
        EXPECT_FALSE(folder.Has("Mirvane.exe"));
        Answer(box, IDOK);
        EXPECT_TRUE(run.app.WaitExit());
    }
    DeleteFileA(link.c_str());
}

// A log edited by hand, its trailer recounted, names the user's notes on the
// desktop and another program's shortcut: neither is the installer's shell link
// to the program folder, so both stay, and the last box names them.
TEST(UninstalRemovalTest, AHandEditedLogTakesNoShortcutButItsOwn) {
    const std::string programs = ShellFolder(CSIDL_PROGRAMS);
    const std::string desktop = ShellFolder(CSIDL_DESKTOPDIRECTORY);
    ASSERT_FALSE(programs.empty());
    ASSERT_FALSE(desktop.empty());
    const std::string id = std::to_string(GetCurrentProcessId());
    const std::string otherName = "Other App " + id;
    const std::string otherMenu = programs + "\\" + otherName;
    const std::string notes = desktop + "\\Notes " + id + ".lnk";
    ASSERT_TRUE(CreateDirectoryA(otherMenu.c_str(), nullptr));
    TempFolder other;
    other.Write("Other App.exe", "MZ");
    TempFolder folder;
    folder.CopyKitFile("Uninstal.exe");
    folder.Write("Mirvane.exe", "MZ");
    ShellLinks links;
    ASSERT_TRUE(links.Make("\\" + otherName, "Other App", other / "Other App.exe"));
    // Its target's folder begins like the program folder's, and is another.
    ASSERT_TRUE(links.Make("\\" + otherName, "Beside", folder.path() + " Tools\\Tool.exe"));
    ASSERT_TRUE(links.Make("\\" + otherName, "Mirvane", folder / "Mirvane.exe"));
    // Plain bytes under a .lnk name, checked byte for byte after the run.
    ASSERT_TRUE(Put(notes, "the user's notes"));
    const std::string otherLink = otherMenu + "\\Other App.lnk";
    const std::string beside = otherMenu + "\\Beside.lnk";
    // Recorded so the test can show the other program's link is left unchanged, not rewritten.
    const std::string otherBytes = Get(otherLink);
    folder.Write("Instal.log",
                 Sealed(kHeader + "\r\nMirvane<Caption\r\nMirvane.exe<DeleteFile\r\n" +
                        "Instal.log<DeleteFile\r\nOther App.lnk<StartMenuLink\r\n" +
                        "Beside.lnk<StartMenuLink\r\nMirvane.lnk<StartMenuLink\r\nNotes " + id +
                        ".lnk<DeskTopLink\r\n" + desktop + "<DeskTopPath\r\n" + otherName +
                        "<StartMenuFolder\r\n" + programs + "<StartMenuPath\r\n"));

    Uninstalling run(folder, folder.path());
    ASSERT_TRUE(run.window) << Screenshot("uninstal-foreign-nopage");
    Box box = run.Confirm();
    ASSERT_TRUE(box) << Screenshot("uninstal-foreign-nobox");
    // The folder still holds the two foreign links, so the folder warning comes first.
    EXPECT_EQ(box.title, "Some Start Menu shortcuts still remain");
    Answer(box, IDOK);
    WaitFor([&] { return !IsWindow(box.hwnd); });
    box = run.app.WaitBox();
    ASSERT_TRUE(box) << Screenshot("uninstal-foreign-nolastbox");
    Drawn(box.hwnd);
    Screenshot("uninstal-foreign-last-box");
    EXPECT_EQ(box.title, "Successfully removed");
    // The Start Menu links left are named in log order, then the desktop link.
    EXPECT_EQ(box.text,
              "Mirvane program files successfully uninstalled.\r\n\r\nThese shortcuts were left "
              "in place and can be deleted by hand: " +
                  otherLink + ", " + beside + ", " + notes + ".");
    EXPECT_EQ(Get(notes), "the user's notes");
    EXPECT_EQ(Get(otherLink), otherBytes);
    EXPECT_TRUE(Exists(beside));
    EXPECT_FALSE(Exists(otherMenu + "\\Mirvane.lnk"));
    Answer(box, IDOK);
    EXPECT_TRUE(run.app.WaitExit());
    // The batch still removes the program folder, since everything in it was the kit's.
    EXPECT_TRUE(WaitFor([&] { return !Exists(folder.path()); }, 30000));
    DeleteFileA(notes.c_str());
    RemoveTree(otherMenu);
}

// An unlisted Readme.txt keeps the program folder from being emptied. The files warning comes
// instead of success, and the batch removes only the uninstaller.
TEST(UninstalRemovalTest, AFileLeftBehindGivesTheFilesWarningAndTheFolderStays) {
    TempFolder folder;
    folder.CopyKitFile("Uninstal.exe");
    folder.Write("Readme.txt", "not listed");
    folder.Write("Instal.log",
                 Sealed(kHeader + "\r\nMirvane<Caption\r\nInstal.log<DeleteFile\r\n"));
    Uninstalling run(folder, folder.path());
    ASSERT_TRUE(run.window) << Screenshot("uninstal-remain-nopage");
    Box box = run.Confirm();
    ASSERT_TRUE(box) << Screenshot("uninstal-remain-nobox");
    EXPECT_EQ(box.title, "Some files still remain");
    EXPECT_EQ(box.text, "Unable to remove all files. Program folder not deleted.");
    Answer(box, IDOK);
    EXPECT_TRUE(run.app.WaitExit());
    // The batch runs even though files remain, and takes Uninstal.exe alone.
    EXPECT_TRUE(WaitFor([&] { return !folder.Has("Uninstal.exe"); }, 30000));
    EXPECT_TRUE(folder.Has("Readme.txt"));
}

// A log edited by hand, its trailer recounted, gives a wildcard where a file name
// goes: the line names no one file, so it deletes nothing, and the user's notes
// in the program folder stay.
TEST(UninstalRemovalTest, AWildcardInTheLogDeletesNothing) {
    TempFolder folder;
    folder.CopyKitFile("Uninstal.exe");
    folder.Write("Mirvane.exe", "MZ");
    folder.Write("MyNotes.txt", "the user's notes");
    folder.Write("Instal.log",
                 Sealed(kHeader + "\r\nMirvane<Caption\r\nMirvane.exe<DeleteFile\r\n" +
                        "*.txt<DeleteFile\r\nInstal.log<DeleteFile\r\n"));
    Uninstalling run(folder, folder.path());
    ASSERT_TRUE(run.window) << Screenshot("uninstal-wildcard-nopage");
    // The wildcard name is marked skipped on the page, and the other names stay as listed.
    EXPECT_EQ(ListItems(GetDlgItem(run.window, page::lstFiles)),
              (std::vector<std::string>{"Mirvane.exe", "(skipped) *.txt", "Instal.log"}));
    Box box = run.Confirm();
    ASSERT_TRUE(box) << Screenshot("uninstal-wildcard-nobox");
    Drawn(box.hwnd);
    Screenshot("uninstal-wildcard-box");
    EXPECT_EQ(box.title, "Some files still remain");
    // After the files warning, the box adds the names it skipped, each after the rule that none
    // named exactly one file.
    EXPECT_EQ(box.text,
              "Unable to remove all files. Program folder not deleted.\r\n\r\nThese names in the "
              "install log were skipped, as each must name one file of the program folder: "
              "*.txt.");
    // A skipped line does not stop the deletion of the other names.
    EXPECT_FALSE(folder.Has("Mirvane.exe"));
    EXPECT_EQ(folder.Read("MyNotes.txt"), "the user's notes");
    Answer(box, IDOK);
    EXPECT_TRUE(run.app.WaitExit());
    EXPECT_TRUE(WaitFor([&] { return !folder.Has("Uninstal.exe"); }, 30000));
    // Checked again after the batch, which must not touch the notes either.
    EXPECT_EQ(folder.Read("MyNotes.txt"), "the user's notes");
}

TEST(UninstalRemovalTest, ALogWithOneByteAddedGivesTheFatalBoxAndRemovesNothing) {
    TempFolder folder;
    folder.CopyKitFile("Uninstal.exe");
    folder.Write("Mirvane.exe", "MZ");
    // The "x" is appended after sealing, so the trailer no longer matches the bytes.
    folder.Write("Instal.log",
                 Sealed(kHeader + "\r\nMirvane<Caption\r\nMirvane.exe<DeleteFile\r\n" +
                        "Instal.log<DeleteFile\r\n") +
                     "x");
    // Started with App, not Uninstalling, since no page comes and nothing is confirmed.
    App app(folder / "Uninstal.exe", folder.path());
    Box box = app.WaitBox();
    ASSERT_TRUE(box) << Screenshot("uninstal-fatal-nobox");
    Drawn(box.hwnd);
    Screenshot("uninstal-fatal");
    EXPECT_EQ(box.title, "Fatal error occurred");
    EXPECT_EQ(box.text, "A fatal error occurred in the uninstalling script. Operation aborted.");
    // The fatal box is topmost.
    EXPECT_TRUE(GetWindowLongPtrA(box.hwnd, GWL_EXSTYLE) & WS_EX_TOPMOST);
    EXPECT_EQ(app.Windows().size(), 1u);  // the page is never shown
    Answer(box, IDOK);
    EXPECT_TRUE(app.WaitExit());
    // No batch: none was started, and none has run.
    EXPECT_TRUE(ChildProcesses(app.pid()).empty());
    // Nothing is removed, not the log nor the uninstaller.
    EXPECT_TRUE(folder.Has("Mirvane.exe"));
    EXPECT_TRUE(folder.Has("Instal.log"));
    EXPECT_TRUE(folder.Has("Uninstal.exe"));
}

TEST(UninstalRemovalTest, NamesOutsideTheProgramFolderAreSkippedAndLeftInPlace) {
    // The program folder is parent\Kit, so "..\\outside.txt" names parent's outside.txt, one level
    // above it.
    TempFolder parent;
    parent.MakeFolder("Kit");
    parent.Write("outside.txt", "keep me");
    // A file at the root of drive C:, named in the log by its absolute path. Creating it needs
    // write access there, which the assert checks.
    const std::string victim = "C:\\victim.txt";
    {
        // The inner scope closes the handle before the uninstaller runs.
        UniqueFile file(CreateFileA(victim.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr));
        ASSERT_TRUE(file);
    }
    const std::string program = parent / "Kit";
    CopyFileA(KitFile("Uninstal.exe").c_str(), (program + "\\Uninstal.exe").c_str(), FALSE);
    parent.Write("Kit\\Instal.log",
                 Sealed(kHeader + "\r\nMirvane<Caption\r\n..\\outside.txt<DeleteFile\r\n" +
                        "C:\\victim.txt<DeleteFile\r\nInstal.log<DeleteFile\r\n"));
    // parent is the TempFolder passed to App, and program is where Uninstal.exe is started from.
    Uninstalling run(parent, program);
    ASSERT_TRUE(run.window) << Screenshot("uninstal-outside-nopage");
    Drawn(run.window);
    Screenshot("uninstal-outside-page", run.window);
    // Both names outside the program folder are marked skipped; only Instal.log is kept for
    // deletion.
    EXPECT_EQ(ListItems(GetDlgItem(run.window, page::lstFiles)),
              (std::vector<std::string>{"(skipped) ..\\outside.txt", "(skipped) C:\\victim.txt",
                                        "Instal.log"}));
    Box box = run.Confirm();
    ASSERT_TRUE(box) << Screenshot("uninstal-outside-nobox");
    EXPECT_EQ(box.title, "Successfully removed");
    Answer(box, IDOK);
    EXPECT_TRUE(run.app.WaitExit());
    // The program folder goes, since Instal.log and Uninstal.exe were all it held.
    EXPECT_TRUE(WaitFor([&] { return !Exists(program); }, 30000));
    EXPECT_TRUE(parent.Has("outside.txt"));
    EXPECT_TRUE(Exists(victim));
    DeleteFileA(victim.c_str());
}

// A folder the shell keeps and a desktop path outside the desktop: the shortcuts
// there stay and the last box names them. Ended at that box and run again, the
// uninstaller names the folder that is left.
TEST(UninstalRemovalTest, ShortcutsItMayNotTouchAreNamedAndARunAfterItsEndNamesTheFolder) {
    const std::string programs = ShellFolder(CSIDL_PROGRAMS);
    // Read as it is now, without moving it. It must lie directly under programs for startupName to
    // be a relative folder name.
    const std::string startup = ShellFolder(CSIDL_STARTUP);
    ASSERT_EQ(startup.rfind(programs + "\\", 0), 0u) << startup;
    const std::string startupName = startup.substr(programs.size() + 1);
    CreateDirectoryA(startup.c_str(), nullptr);
    const std::string mine = "Mine " + std::to_string(GetCurrentProcessId()) + ".lnk";
    // A plain file under a .lnk name, which the log names as its Start Menu link.
    ASSERT_TRUE(Put(startup + "\\" + mine, "the user's own"));

    TempFolder parent;
    parent.MakeFolder("Kit");
    parent.MakeFolder("Elsewhere");
    parent.Write("Elsewhere\\Kit.lnk", "a shortcut");
    const std::string program = parent / "Kit";
    // DeskTopPath points here rather than at the desktop, so Kit.lnk is marked skipped.
    const std::string elsewhere = parent / "Elsewhere";
    CopyFileA(KitFile("Uninstal.exe").c_str(), (program + "\\Uninstal.exe").c_str(), FALSE);
    parent.Write(
        "Kit\\Instal.log",
        Sealed(kHeader + "\r\nMirvane<Caption\r\nInstal.log<DeleteFile\r\n" + mine +
               "<StartMenuLink\r\n" + startupName + "<StartMenuFolder\r\n" + programs +
               "<StartMenuPath\r\nKit.lnk<DeskTopLink\r\n" + elsewhere + "<DeskTopPath\r\n"));
    {
        Uninstalling run(parent, program);
        ASSERT_TRUE(run.window) << Screenshot("uninstal-left-nopage");
        EXPECT_EQ(ItemText(run.window, page::lblStartMenuFolder), "(skipped) " + startupName);
        EXPECT_EQ(ItemText(run.window, page::lblDeskTopLink), "(skipped) Kit.lnk");
        Box box = run.Confirm();
        ASSERT_TRUE(box) << Screenshot("uninstal-left-nobox");
        Drawn(box.hwnd);
        Screenshot("uninstal-left-box");
        EXPECT_EQ(box.title, "Successfully removed");
        // The Startup link comes first, then the desktop link, each by its full path.
        EXPECT_EQ(box.text,
                  "Mirvane program files successfully uninstalled.\r\n\r\nThese shortcuts "
                  "were left in place and can be deleted by hand: " +
                      startup + "\\" + mine + ", " + elsewhere + "\\Kit.lnk.");
        EXPECT_TRUE(Exists(startup + "\\" + mine));
        EXPECT_TRUE(Exists(startup));
        EXPECT_TRUE(Exists(elsewhere + "\\Kit.lnk"));
        // Killed while the box is up.
    }
    DeleteFileA((startup + "\\" + mine).c_str());
    // The uninstaller is still there, since the run ended at the box and no batch has run.
    ASSERT_TRUE(Exists(program + "\\Uninstal.exe"));
    // Instal.log was deleted during the first run, so this run finds no log.
    App again(program + "\\Uninstal.exe", parent.path());
    Box box = again.WaitBox();
    ASSERT_TRUE(box) << Screenshot("uninstal-again-nobox");
    // The box names the program folder and says nothing is removed.
    EXPECT_EQ(box.title, "Remove by hand");
    EXPECT_EQ(box.text,
              "There is no installation log in this folder:\r\n" + program +
                  "\r\n\r\nWithout it Uninstal cannot tell which files, Start Menu shortcuts and "
                  "desktop shortcut were installed, so it removes nothing. Any that are still "
                  "there, and the folder itself, can be deleted by hand.");
    Answer(box, IDOK);
    EXPECT_TRUE(again.WaitExit());
}

}  // namespace
