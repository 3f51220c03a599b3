// One installation's whole life, as a user lives it: a packed kit is copied,
// Pondrel makes the shortcuts, Mirvane backs up, restores and deletes, and
// Uninstal takes the kit away. Each step prints one line and leaves a screenshot
// (life-NN-*.bmp); ./run shows them as one contact sheet.
#include <cstdio>

#include "e2e/mirvane_e2e.h"
#include "pondrel_e2e.h"

using namespace e2e;
using namespace mirvane_e2e;

namespace {

const std::string kHkcuTestKey = std::string("HKCU\\") + kTestKey;

// One line per step; a step with a window to show leaves its picture (a box is
// taken with the window under it).
int stepCount = 0;
void Step(const std::string& name, const std::string& checked, HWND window = nullptr) {
    ++stepCount;
    if (window) {
        char shot[16];
        std::snprintf(shot, sizeof shot, "life-%02d-", stepCount);
        Sleep(150);  // drawn
        Screenshot(shot + name, window);
    }
    std::printf("step %d: %s: %s\n", stepCount, name.c_str(), checked.c_str());
    std::fflush(stdout);
}

bool RunAndWait(const std::string& commandLine) {
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    std::string line = commandLine;
    if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr,
                        nullptr, &startup, &info)) {
        return false;
    }
    UniqueHandle process(info.hProcess);
    UniqueHandle thread(info.hThread);
    WaitForSingleObject(info.hProcess, 60000);
    DWORD code = 1;
    GetExitCodeProcess(info.hProcess, &code);
    return code == 0;
}

// Answers the box that is up and waits for it to go.
void AnswerBox(const App& app, const char* title, int button) {
    Box box = app.WaitBox();
    ASSERT_EQ(box.title, title) << box.text << Screenshot("life-unexpected-box");
    Answer(box, button);
    ASSERT_TRUE(WaitFor([&] { return !IsWindow(box.hwnd); }));
}

TEST(LifeTest, PackInstallBackUpRestoreDeleteUninstall) {
    const std::string programs = pondrel_e2e::ShellFolder(CSIDL_PROGRAMS);
    const std::string desktop = pondrel_e2e::ShellFolder(CSIDL_DESKTOPDIRECTORY);
    const std::string startMenu = programs + "\\Life Tools";
    Reg("delete \"" + kHkcuTestKey + "\" /f");
    ASSERT_TRUE(Reg("add \"" + kHkcuTestKey + "\" /v Colour /d first /f"));

    // The packer's kit, copied where the program is to live.
    TempFolder base;
    base.MakeFolder("own");
    base.Write("own\\Readme.txt", "Read me first.\r\n");
    const std::string folder = base / "Life Kit";
    ASSERT_TRUE(RunAndWait(
        "\"" + KitFile("kitpack.exe") + "\" --from \"" + (base / "own") +
        "\" --name Mirvane --folder \"Life Tools\" --link Mirvane.exe=Mirvane"
        " --link Uninstal.exe=\"Uninstall Mirvane\" --desktop Mirvane.exe=\"Life Mirvane\""
        " --out \"" +
        folder + "\""));
    ASSERT_TRUE(Exists(folder + "\\Links.lst"));
    Step("packed", "kitpack made the kit in a folder whose name holds a blank");

    // Pondrel: the proposed folder, the shortcuts, the log sealed, itself gone.
    {
        App pondrel(folder + "\\Pondrel.exe", folder);
        HWND welcome = pondrel.WaitWindow(pondrel_e2e::kWelcomeCaption);
        ASSERT_TRUE(welcome) << Screenshot("life-no-welcome");
        Step("pondrel-welcome", "the welcome page is up", welcome);
        Press(welcome, pondrel_ids::cmdCreateLink);
        HWND page = pondrel.WaitWindow(pondrel_e2e::kFolderCaption);
        ASSERT_TRUE(page);
        ASSERT_EQ(ItemText(page, pondrel_ids::txtSubFolder), "Life Tools");
        Step("pondrel-folder", "the folder page proposes \"Life Tools\"", page);
        Press(page, pondrel_ids::cmdExit);
        AnswerBox(pondrel, "Confirm to create folder", IDYES);
        Box success = pondrel.WaitBox();
        ASSERT_EQ(success.title, "Success");
        Step("pondrel-success", "shortcuts made", page);
        Answer(success, IDOK);
        ASSERT_TRUE(pondrel.WaitExit());
    }
    for (const std::string& link :
         {startMenu + "\\Mirvane.lnk", startMenu + "\\Uninstall Mirvane.lnk",
          desktop + "\\Life Mirvane.lnk"}) {
        EXPECT_TRUE(Exists(link)) << link;
    }
    ASSERT_TRUE(WaitFor(
        [&] { return !Exists(folder + "\\Pondrel.exe") && !Exists(pondrel_e2e::TempBatch()); },
        30000));
    Step("pondrel-gone", "two Start Menu shortcuts and one on the desktop; Pondrel removed itself");

    // Mirvane: the first backup by itself, a change, a second backup.
    {
        App mirvane(folder + "\\Mirvane.exe", folder);
        HWND window = mirvane.WaitWindow(kCaption);
        ASSERT_TRUE(window);
        ASSERT_EQ(ListItems(List(window)).size(), 1u);
        Step("mirvane-first-backup", "the first start made the first backup", window);
        ASSERT_TRUE(Reg("add \"" + kHkcuTestKey + "\" /v Colour /d second /f"));
        Press(window, keldor_id::cmdCreateNewBackup);
        HWND note = mirvane.WaitWindow("Add a reference note");
        ASSERT_TRUE(note);
        SetText(GetDlgItem(note, keldor_id::inputText), "after the change");
        Press(note, IDOK);
        ASSERT_TRUE(WaitFor([&] { return ListItems(List(window)).size() == 2; }, 30000));
        ASSERT_TRUE(WaitFor([&] { return IsEnabled(window, keldor_id::cmdExit); }, 30000));
        Step("mirvane-second-backup", "a second backup with its note", window);

        // Restore the first: no fresh backup this time.
        ClickBox(window, 0);
        ASSERT_TRUE(WaitFor([&] { return InstallGroupEnabled(window); }));
        Press(window, keldor_id::cmdInstallEarlierBackup);
        AnswerBox(mirvane, "Close Internet Explorer", IDOK);
        AnswerBox(mirvane, "Make a backup first?", IDNO);
        ASSERT_TRUE(WaitFor([&] { return HkcuString(kTestKey, "Colour") == "first"; }, 30000));
        ASSERT_TRUE(WaitFor([&] { return IsEnabled(window, keldor_id::cmdExit); }, 30000));
        Step("mirvane-restored", "the first backup's value is back", window);

        // Delete the second.
        ClickBox(window, 1);
        ASSERT_TRUE(WaitFor([&] { return DeleteGroupEnabled(window); }));
        Press(window, keldor_id::cmdDeletePrevious);
        HWND confirm = mirvane.WaitWindow(kAreYouSureCaption);
        ASSERT_TRUE(confirm);
        Step("mirvane-delete", "asked before deleting", window);
        Press(confirm, keldor_id::cmdYes);
        ASSERT_TRUE(WaitFor([&] { return ListItems(List(window)).size() == 1; }, 30000));
        ASSERT_TRUE(WaitFor([&] { return IsShown(window, keldor_id::cmdExit); }, 30000));
        Step("mirvane-deleted", "one backup left", window);
        Press(window, keldor_id::cmdExit);
        ASSERT_TRUE(mirvane.WaitExit());
    }

    // Uninstal: what it lists goes; the backups stay.
    {
        App uninstal(folder + "\\Uninstal.exe", folder);
        HWND page = uninstal.WaitWindow("Uninstal");
        ASSERT_TRUE(page);
        Step("uninstal-page", "the uninstaller lists what it removes", page);
        Press(page, 101);  // cmdUninstal
        AnswerBox(uninstal, "Confirm uninstal", IDYES);
        Box done = uninstal.WaitBox();
        EXPECT_EQ(done.title, "Successfully removed") << done.text;
        Step("uninstal-done", done.title, page);
        Answer(done, IDOK);
        ASSERT_TRUE(uninstal.WaitExit());
    }
    ASSERT_TRUE(WaitFor(
        [&] { return !Exists(folder + "\\Uninstal.exe") && !Exists(pondrel_e2e::TempBatch()); },
        30000));

    // What is left: the registry as the first backup had it, the backup folder and
    // nothing of the installation.
    EXPECT_EQ(HkcuString(kTestKey, "Colour"), "first");
    WIN32_FIND_DATAA data;
    std::vector<std::string> left;
    HANDLE find = FindFirstFileA((folder + "\\*").c_str(), &data);
    do {
        std::string name = data.cFileName;
        if (name != "." && name != "..") left.push_back(name);
    } while (FindNextFileA(find, &data));
    FindClose(find);
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].size(), 12u) << left[0];
    EXPECT_FALSE(Exists(startMenu));
    EXPECT_FALSE(Exists(desktop + "\\Life Mirvane.lnk"));
    EXPECT_FALSE(Exists(pondrel_e2e::TempBatch()));
    Step("after",
         "registry as first backed up; only the backup folder is left; no shortcut, folder or "
         "batch");
    Reg("delete \"" + kHkcuTestKey + "\" /f");
}

}  // namespace
