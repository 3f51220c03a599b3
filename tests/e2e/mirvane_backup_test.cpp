// Backups through the real registry editor: the first one at start-up, and one
// from the backup button with a note typed into the input box.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "e2e/mirvane_e2e.h"

using namespace e2e;
using namespace mirvane_e2e;
using namespace keldor_id;

namespace {

constexpr char kNotePrompt[] = "You can add a text reference note if you wish.";
constexpr char kNoteTitle[] = "Add a reference note";

void ExpectSevenFiles(const TempFolder& folder, const std::string& name) {
    for (const char* file : kBackupFiles) EXPECT_TRUE(folder.Has(name + "\\" + file)) << file;
    EXPECT_TRUE(folder.Has(name + "\\FreeText.txt"));
    EXPECT_EQ(folder.Read(name + "\\CleanIE.dat"), kResetText);
}

TEST(MirvaneBackupTest, StartedWithoutBackupsItMakesOneBeforeItsWindowShows) {
    // A value of our own that the export of the current user's key must hold.
    std::string value = "set before start " + std::to_string(GetTickCount());
    ASSERT_TRUE(
        Reg("add \"HKCU\\Software\\Microsoft\\Internet Explorer\\Main\" /v \"Mirvane E2E\" "
            "/d \"" +
            value + "\" /f"));
    TempFolder folder;
    folder.CopyKitFile("Mirvane.exe");
    App app(folder / "Mirvane.exe", folder.path());
    HWND window = app.WaitWindow(kCaption);
    ASSERT_TRUE(window) << Screenshot("mirvane-first-nowindow");

    // Everything is on disk by the time the window can be seen.
    auto names = BackupFolders(folder);
    ASSERT_EQ(names.size(), 1u);
    const std::string& name = names[0];
    ExpectSevenFiles(folder, name);
    EXPECT_EQ(folder.Read(name + "\\FreeText.txt"), "    Auto generated backup\r\n");
    std::string export_ = folder.Read(name + "\\IEhkcu.dat");
    EXPECT_NE(export_.find(Utf16("\"Mirvane E2E\"=\"" + value + "\"")), std::string::npos);
    EXPECT_NE(export_.find(Utf16("[HKEY_CURRENT_USER\\Software\\Microsoft\\Internet Explorer]")),
              std::string::npos);

    HWND list = List(window);
    EXPECT_EQ(ListItems(list), std::vector<std::string>{Label(name)});
    EXPECT_EQ(ListCurrent(list), 0);
    EXPECT_FALSE(ListChecked(list, 0));
    EXPECT_EQ(Note(window), "    Auto generated backup");
    EXPECT_TRUE(InstallGroupDisabled(window));
    EXPECT_TRUE(DeleteGroupDisabled(window));
    EXPECT_FALSE(IsShown(window, picDone)) << "an automatic backup shows no done panel";
    Screenshot("mirvane-first-backup", window);

    Reg("delete \"HKCU\\Software\\Microsoft\\Internet Explorer\\Main\" /v \"Mirvane E2E\" /f");
    Press(window, cmdExit);
    EXPECT_TRUE(app.WaitExit());
}

TEST(MirvaneBackupTest, TheBackupButtonStoresTheTypedNoteAndShowsTheDonePanel) {
    WithOneBackup mirvane("an old one");
    TempFolder& folder = mirvane.folder;
    App& app = mirvane.app;
    HWND window = mirvane.window;
    ASSERT_TRUE(window);
    HWND list = List(window);
    ClickBox(window, 0);  // a check mark that the rebuilt list will not keep
    ASSERT_TRUE(WaitFor([&] { return ListChecked(list, 0); }));

    Press(window, cmdCreateNewBackup);
    HWND box = app.WaitWindow(kNoteTitle);
    ASSERT_TRUE(box) << Screenshot("mirvane-note-nobox");
    EXPECT_EQ(ItemText(box, inputPrompt), kNotePrompt);
    // The default note: " --- 15 Jan 2023 - 14:30:22 ---", the whole of it selected.
    HWND edit = GetDlgItem(box, inputText);
    std::string defaultNote = Text(edit);
    ASSERT_EQ(defaultNote.size(), 31u) << defaultNote;
    EXPECT_EQ(defaultNote.substr(0, 5), " --- ");
    EXPECT_EQ(defaultNote.substr(27), " ---");
    EXPECT_EQ(defaultNote.substr(16, 3), " - ");
    LRESULT selection = SendMessageA(edit, EM_GETSEL, 0, 0);
    EXPECT_EQ(LOWORD(selection), 0);
    EXPECT_EQ(HIWORD(selection), defaultNote.size());
    // While the box is up the window shows the busy look.
    EXPECT_TRUE(InstallGroupDisabled(window));
    EXPECT_TRUE(DeleteGroupDisabled(window));
    EXPECT_FALSE(IsEnabled(window, cmdExit));
    Screenshot("mirvane-note", box);

    const std::string note = "  typed, blanks kept  ";
    SetText(edit, note);
    Press(box, IDOK);

    // The done panel stands in place of the list and note, then goes, and then the
    // keyboard is on the list: in that order, however long each step takes.
    struct Shown {
        bool panel, list, note, focused;
        bool operator==(const Shown&) const = default;
    };
    bool shot = false;
    auto seen = Observe(
        [&] {
            Shown now{IsShown(window, picDone), IsShown(window, lstPreviousFolders),
                      IsShown(window, txtFreeText), FocusOf(window) == list};
            if (now.panel && !shot) {
                // Shown is not yet painted: the picture is taken once the panel is.
                RedrawWindow(window, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
                shot = !Screenshot("mirvane-done-panel", window).empty();
            }
            return now;
        },
        [](const std::vector<Shown>& states) {
            const Shown& last = states.back();
            return states.size() > 1 && !last.panel && last.list && last.note && last.focused;
        },
        30000);
    auto first = [&](std::size_t from, auto predicate) {
        auto found = std::find_if(seen.begin() + from, seen.end(), predicate);
        return static_cast<std::size_t>(found - seen.begin());
    };
    const std::size_t panelShown =
        first(0, [](const Shown& s) { return s.panel && !s.list && !s.note; });
    const std::size_t panelHidden =
        first(panelShown, [](const Shown& s) { return !s.panel && s.list && s.note; });
    const std::size_t listFocused = first(panelHidden, [](const Shown& s) { return s.focused; });
    ASSERT_LT(panelShown, seen.size()) << "the panel was never seen";
    EXPECT_LT(panelHidden, seen.size()) << "the list and note never came back";
    EXPECT_LT(listFocused, seen.size()) << "the list never got the keyboard";
    EXPECT_EQ(seen.back(), (Shown{false, true, true, true}));

    auto names = BackupFolders(folder);
    ASSERT_EQ(names.size(), 2u);
    const std::string& made = names.back();
    ExpectSevenFiles(folder, made);
    EXPECT_EQ(folder.Read(made + "\\FreeText.txt"), note + "\r\n");
    EXPECT_EQ(ListItems(list), (std::vector<std::string>{Label(names[0]), Label(made)}));
    EXPECT_EQ(ListCurrent(list), 1);
    EXPECT_EQ(Note(window), note);
    EXPECT_FALSE(ListChecked(list, 0));
    EXPECT_FALSE(ListChecked(list, 1));
    EXPECT_TRUE(InstallGroupDisabled(window));
    EXPECT_TRUE(DeleteGroupDisabled(window));
    EXPECT_TRUE(IsEnabled(window, cmdExit));
    EXPECT_TRUE(IsEnabled(window, cmdCreateNewBackup));

    // Cancel gives the empty note, which is stored as blanks and stars.
    Press(window, cmdCreateNewBackup);
    box = app.WaitWindow(kNoteTitle);
    ASSERT_TRUE(box);
    PressKey(GetDlgItem(box, inputText), VK_ESCAPE);
    ASSERT_TRUE(WaitFor(
        [&] { return BackupFolders(folder).size() == 3 && ListItems(list).size() == 3; }, 30000));
    EXPECT_EQ(folder.Read(BackupFolders(folder).back() + "\\FreeText.txt"),
              "                   *****\r\n");

    Press(window, cmdExit);
    EXPECT_TRUE(app.WaitExit()) << Screenshot("mirvane-backup-noexit");
}

// A program named regedit.exe in the program folder, where the search path looks
// first, is not what Mirvane runs: the backup holds the real editor's exports.
TEST(MirvaneBackupTest, ARegeditInTheProgramFolderIsNotRun) {
    TempFolder folder;
    folder.CopyKitFile("Mirvane.exe");
    ASSERT_TRUE(CopyFileA(TestDataFile("fake_regedit.exe").c_str(),
                          (folder / "regedit.exe").c_str(), FALSE));
    App app(folder / "Mirvane.exe", folder.path());
    HWND window = app.WaitWindow(kCaption);
    ASSERT_TRUE(window) << Screenshot("mirvane-fake-regedit-nowindow");
    auto names = BackupFolders(folder);
    ASSERT_EQ(names.size(), 1u);
    EXPECT_FALSE(folder.Has("fake-regedit-ran.txt"));
    EXPECT_FALSE(folder.Has(names[0] + "\\fake-regedit-ran.txt"));
    ExpectSevenFiles(folder, names[0]);
    EXPECT_NE(folder.Read(names[0] + "\\IEhkcu.dat")
                  .find(Utf16("[HKEY_CURRENT_USER\\Software\\Microsoft\\Internet Explorer]")),
              std::string::npos);
    EXPECT_EQ(ListItems(List(window)).size(), 1u);
    Press(window, cmdExit);
    EXPECT_TRUE(app.WaitExit());
}

// A key that cannot be read is no absent key: the backup fails with a box that
// names the key and Windows' reason, and leaves no folder behind.
TEST(MirvaneBackupTest, AKeyThatCannotBeReadFailsTheBackupAndLeavesNothingBehind) {
    TempFolder folder;
    folder.CopyKitFile("Mirvane.exe");
    std::optional<App> app;
    Box box;
    {
        UnreadableKey key("Software\\Microsoft\\Internet Explorer");
        ASSERT_TRUE(key.denied);
        app.emplace(folder / "Mirvane.exe", folder.path());
        box = app->WaitBox(30000);
    }
    ASSERT_TRUE(box) << Screenshot("mirvane-unreadable-nobox");
    EXPECT_EQ(box.title, "Mirvane");
    const std::string start =
        "The registry key \"HKEY_CURRENT_USER\\Software\\Microsoft\\Internet Explorer\" could not "
        "be read: ";
    EXPECT_EQ(box.text.rfind(start, 0), 0u) << box.text;
    const std::string end = "\r\nNo backup was made.";
    ASSERT_GT(box.text.size(), start.size() + end.size()) << "Windows' reason is given";
    EXPECT_EQ(box.text.substr(box.text.size() - end.size()), end) << box.text;
    Screenshot("mirvane-unreadable-box");
    EXPECT_TRUE(BackupFolders(folder).empty()) << "the unfinished folder is removed";
    Answer(box, IDOK);

    HWND window = app->WaitWindow(kCaption);
    ASSERT_TRUE(window);
    EXPECT_TRUE(ListItems(List(window)).empty());
    Press(window, cmdExit);
    EXPECT_TRUE(app->WaitExit());
}

// A disk that fills up just after a key's empty line leaves an export that looks
// whole: the keys the registry holds below it tell otherwise, and no backup is made.
TEST(MirvaneBackupTest, AnExportCutAfterAKeysEmptyLineMakesNoBackup) {
    const std::string testKey = std::string("HKCU\\") + kTestKey;
    ASSERT_TRUE(Reg("add \"" + testKey + "\\Below\" /v Colour /d kept /f"));
    WrappedRegistryEditor editor("cut:IEhkcu.dat");
    ASSERT_TRUE(editor.placed);
    TempFolder folder;
    folder.CopyKitFile("Mirvane.exe");
    App app(folder / "Mirvane.exe", folder.path());
    Box box = app.WaitBox(60000);
    ASSERT_TRUE(box) << Screenshot("mirvane-cut-nobox");
    EXPECT_EQ(box.title, "Mirvane");
    const std::string start = "The export \"";
    const std::string middle =
        "\\IEhkcu.dat\" of the key \"HKEY_CURRENT_USER\\Software\\Microsoft\\Internet Explorer\" "
        "lacks the key \"HKEY_CURRENT_USER\\Software\\Microsoft\\Internet Explorer\\";
    const std::string end =
        "\", which the registry holds: it was cut short.\r\nNo backup was made.";
    EXPECT_EQ(box.text.rfind(start + folder.path() + "\\", 0), 0u) << box.text;
    EXPECT_NE(box.text.find(middle), std::string::npos) << box.text;
    ASSERT_GT(box.text.size(), end.size());
    EXPECT_EQ(box.text.substr(box.text.size() - end.size()), end) << box.text;
    Screenshot("mirvane-cut-box");
    EXPECT_TRUE(BackupFolders(folder).empty()) << "the unfinished folder is removed";
    Answer(box, IDOK);

    HWND window = app.WaitWindow(kCaption);
    ASSERT_TRUE(window);
    EXPECT_TRUE(ListItems(List(window)).empty());
    Reg("delete \"" + testKey + "\" /f");
    Press(window, cmdExit);
    EXPECT_TRUE(app.WaitExit());
}

}  // namespace
