// A program folder deep enough that its backups' files lie past the registry
// editor's reach: the editor of Windows is not long-path aware and fails on a
// path of 260 characters or more. Under Wine the tests' wrapper stands in for it
// and refuses such a path as it does; on Windows the real one is tested.
#include <gtest/gtest.h>

#include <algorithm>

#include "e2e/mirvane_e2e.h"
#include "e2e/what_stays.h"

using namespace e2e;
using namespace mirvane_e2e;
using namespace keldor_id;

namespace {

// The test's own file calls on Windows take the prefix that lifts MAX_PATH;
// Mirvane is given the plain path.
std::string Own(const std::string& path) {
    return UnderWine() ? path : "\\\\?\\" + path;
}

// A folder of `length` characters below `base`: names of `name`'s letters,
// each made.
std::string MakeDeepFolder(const std::string& base, std::size_t length, const std::string& name) {
    std::string path = base;
    while (path.size() < length) {
        std::size_t rest = length - path.size() - 1;
        std::string part = rest > name.size() + 1 ? name : std::string(rest, name[0]);
        path += "\\" + part;
        if (!MakeFolderAt(Own(path))) return {};
    }
    return path;
}

// Why the test cannot run on this Windows; empty under Wine and where it can.
std::string WindowsSkip() {
    if (UnderWine()) return {};
    DWORD enabled = 0, size = sizeof enabled;
    if (RegGetValueA(HKEY_LOCAL_MACHINE, "SYSTEM\\CurrentControlSet\\Control\\FileSystem",
                     "LongPathsEnabled", RRF_RT_REG_DWORD, nullptr, &enabled,
                     &size) != ERROR_SUCCESS ||
        !enabled) {
        return "this Windows keeps programs within 260 characters (LongPathsEnabled is off)";
    }
    return {};
}

std::string ShortForm(const std::string& path) {
    wchar_t buffer[1024];
    DWORD length = GetShortPathNameW(Wide(Own(path)).c_str(), buffer, 1024);
    if (!length || length >= 1024) return {};
    std::string form = Utf8(std::wstring(buffer, length));
    return form.rfind("\\\\?\\", 0) == 0 ? form.substr(4) : form;
}

// The twelve-digit folders of a folder.
std::vector<std::string> BackupsIn(const std::string& folder) {
    std::vector<std::string> names;
    WIN32_FIND_DATAW data;
    UniqueFind find(FindFirstFileW(Wide(Own(folder) + "\\*").c_str(), &data));
    if (!find) return names;
    do {
        std::string name = Utf8(data.cFileName);
        if (name.size() == 12 && name.find_first_not_of("0123456789") == std::string::npos) {
            names.push_back(name);
        }
    } while (FindNextFileW(find.get(), &data));
    return names;
}

// A box's text without the line breaks it was given to fit the screen.
std::string Flat(std::string text) {
    for (std::size_t at; (at = text.find("\r\n")) != std::string::npos;) text.erase(at, 2);
    return text;
}

// The registry editor as the test has it: under Wine the wrapper, which refuses
// what the editor of Windows refuses and logs what it is handed.
struct Editor {
    explicit Editor(const std::string& logPath) : log(logPath) {
        if (!UnderWine()) return;
        wrapped.emplace();
        SetEnvironmentVariableW(L"MIRVANE_WRAPPER_LOG", Wide(log).c_str());
    }
    ~Editor() { SetEnvironmentVariableW(L"MIRVANE_WRAPPER_LOG", nullptr); }
    bool ready() const { return !wrapped || wrapped->placed; }
    std::string log;
    std::optional<WrappedRegistryEditor> wrapped;
};

class MirvaneLongPathTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Reg("delete \"" + kHkcuTestKey + "\" /f");
        ASSERT_TRUE(Reg("add \"" + kHkcuTestKey + "\" /v Colour /d before /f"));
    }
    void TearDown() override {
        Reg("delete \"" + kHkcuTestKey + "\" /f");
        RemoveTree(Own(temp.path()));
    }
    TempFolder temp;
};

// 240 characters: the exports' paths have 274. The backup made at start, the
// comparison and the restore, with the check after each import, all work.
TEST_F(MirvaneLongPathTest, AProgramFolderOf240CharactersBacksUpComparesAndRestores) {
    if (std::string skip = WindowsSkip(); !skip.empty()) GTEST_SKIP() << skip;
    const std::string folder = MakeDeepFolder(temp.path(), 240, "Mirvane deep folder");
    ASSERT_EQ(folder.size(), 240u);
    // The short form leaves room for a backup's files; Wine makes 8.3 names too.
    const std::string shortForm = ShortForm(folder);
    ASSERT_FALSE(shortForm.empty());
    if (!UnderWine() && shortForm.size() + 34 >= 260) {
        GTEST_SKIP() << "this volume keeps no short (8.3) names";
    }
    EXPECT_LT(shortForm.size() + 34, 260u) << shortForm;
    ASSERT_TRUE(Copy(KitFile("Mirvane.exe"), Own(folder + "\\Mirvane.exe")));
    Editor editor(temp / "editor.log");
    ASSERT_TRUE(editor.ready());

    App app(folder + "\\Mirvane.exe", folder);
    HWND window = app.WaitWindow(kCaption, 60000);  // after the first backup, made at start-up
    ASSERT_TRUE(window);
    EXPECT_EQ(app.Windows().size(), 1u) << "no box";
    const std::vector<std::string> names = BackupsIn(folder);
    ASSERT_EQ(names.size(), 1u);
    const std::string backup = folder + "\\" + names[0];
    EXPECT_EQ((backup + "\\IE_hklm_settings.dat").size(), 274u);
    for (const char* file : kBackupFiles) {
        EXPECT_FALSE(ReadAll(Own(backup + "\\" + file)).empty()) << file;
    }
    ASSERT_TRUE(Reg("add \"" + kHkcuTestKey + "\" /v Colour /d after /f"));

    // What a restore would change, read from the backup's files by Mirvane itself.
    ASSERT_TRUE(BringToFront(window));
    ClickText(window, 0);
    HWND list = List(window);
    ASSERT_TRUE(WaitFor([&] { return FocusOf(window) == list; }));
    PressKey(list, VK_APPS);
    HWND menu = WaitMenu(app);
    ASSERT_TRUE(menu) << Screenshot("mirvane-long-path-no-menu");
    PressKey(menu, VK_DOWN);
    PressKey(menu, VK_RETURN);
    HWND compared = app.WaitWindow("Compare: " + Label(names[0]) + " with current settings", 30000);
    ASSERT_TRUE(compared);
    const auto rows = ListViewRows(GetDlgItem(compared, compareList));
    const std::vector<std::string> colour = {std::string("HKEY_CURRENT_USER\\") + kTestKey,
                                             "Colour", "\"before\"", "\"after\""};
    EXPECT_NE(std::find(rows.begin(), rows.end(), colour), rows.end());
    PressKey(FocusOf(compared), VK_ESCAPE);
    ASSERT_TRUE(WaitFor([&] { return !IsWindow(compared); }));

    // The restore: the DONE burst, no box, so each key read back held the backup.
    ASSERT_TRUE(StartRestore(app, window, IDNO));
    EXPECT_TRUE(SawDone(window)) << Screenshot("mirvane-long-path-nodone");
    EXPECT_EQ(app.Windows().size(), 1u) << "no box";
    EXPECT_EQ(HkcuString(kTestKey, "Colour"), "before");

    // Under Wine: each file the editor was handed lay within its reach.
    if (editor.wrapped) {
        const std::string log = ReadAll(editor.log);
        EXPECT_EQ(log.find("refused"), std::string::npos) << log;
        const std::string reset = ShortForm(backup + "\\CleanIE.dat");
        EXPECT_LT(reset.size(), 260u);
        EXPECT_NE(log.find("/s \"" + reset + "\"\r\n"), std::string::npos) << log;
    }
    Press(window, cmdExit);
    EXPECT_TRUE(app.WaitExit());
}

// A folder whose names have no shorter form and lie too deep: the backup and the
// restore each name the folder, and neither the registry nor the disk changes.
TEST_F(MirvaneLongPathTest, AFolderTooDeepForAnyFormIsNamedAndNothingChanges) {
    if (std::string skip = WindowsSkip(); !skip.empty()) GTEST_SKIP() << skip;
    // As deep as a program folder can be: its program's path has 259 characters.
    const std::string folder = MakeDeepFolder(temp.path(), 247, "DEEPDEEP");
    ASSERT_EQ(folder.size(), 247u);
    ASSERT_TRUE(Copy(KitFile("Mirvane.exe"), Own(folder + "\\Mirvane.exe")));
    const std::string backup = folder + "\\230115143022";
    ASSERT_TRUE(MakeFolderAt(Own(backup)));
    for (const char* file : kBackupFiles) {
        ASSERT_TRUE(Put(Own(backup + "\\" + file),
                        std::string(file) == "CleanIE.dat" ? kResetText : "REGEDIT4\r\n"));
    }
    // Out of reach even by their short forms: the reset file's is the shortest.
    const std::size_t shortest = ShortForm(backup + "\\CleanIE.dat").size();
    if (!UnderWine() && shortest < 260) {
        GTEST_SKIP() << "the short names of the temporary folder leave the backup within reach";
    }
    ASSERT_GE(shortest, 260u);
    ASSERT_TRUE(Put(Own(backup + "\\FreeText.txt"), "held too deep\r\n"));
    Editor editor(temp / "editor.log");
    ASSERT_TRUE(editor.ready());
    const std::string keys = MirvaneKeys();
    const Files files = Snapshot(Own(folder));
    const std::string tooDeep =
        "The folder \"" + folder + "\" lies too deep for the registry editor to reach its files.";

    App app(folder + "\\Mirvane.exe", folder);
    HWND window = app.WaitWindow(kCaption, 30000);
    ASSERT_TRUE(window);
    Press(window, cmdCreateNewBackup);
    HWND note = app.WaitWindow("Add a reference note");
    ASSERT_TRUE(note);
    Press(note, IDOK);
    Box refused = app.WaitBox();
    ASSERT_TRUE(refused) << Screenshot("mirvane-too-deep-nobox");
    Screenshot("mirvane-too-deep", refused.hwnd);
    EXPECT_EQ(Flat(refused.text), tooDeep + "No backup was made.");
    Answer(refused, IDOK);
    ASSERT_TRUE(WaitFor([&] { return !IsWindow(refused.hwnd); }));

    ASSERT_TRUE(StartRestore(app, window, IDNO));
    refused = app.WaitBox();
    ASSERT_TRUE(refused);
    EXPECT_EQ(Flat(refused.text), tooDeep + " The settings were not changed.");
    Answer(refused, IDOK);
    ASSERT_TRUE(WaitFor([&] { return !IsWindow(refused.hwnd); }));

    EXPECT_EQ(MirvaneKeys(), keys);
    EXPECT_EQ(Snapshot(Own(folder)), files);
    EXPECT_EQ(HkcuString(kTestKey, "Colour"), "before");
    EXPECT_EQ(ReadAll(editor.log), "") << "the editor never ran";
    Press(window, cmdExit);
    EXPECT_TRUE(app.WaitExit());
}

}  // namespace
