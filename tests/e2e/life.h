#pragma once
// One installation's whole life, as a user lives it, in steps a test strings
// together: kitpack packs the kit where the program is to live, Pondrel makes the
// shortcuts, Mirvane backs up, restores and deletes, and Uninstal takes the kit
// away. Each step prints one line and may leave a screenshot (PREFIX-NN-*.bmp).
// Steps fail with ASSERT: call them through ASSERT_NO_FATAL_FAILURE.
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "e2e/mirvane_e2e.h"
#include "e2e/pondrel_e2e.h"
#include "e2e/what_stays.h"

namespace e2e {

// The names a life is lived with; UTF-8.
struct LifeNames {
    std::string shots;            // the screenshots' prefix
    std::string programFolder;    // made inside a fresh temporary folder
    std::string startMenuFolder;  // packed as the proposed Start Menu folder
    std::string desktopLink;      // the desktop shortcut, without ".lnk"
    std::string note;             // the second backup's note
};

class Life {
  public:
    explicit Life(LifeNames names) : names_(std::move(names)) {
        folder = base / names_.programFolder;
    }
    ~Life() { mirvane_e2e::Reg("delete \"" + HkcuTestKey() + "\" /f"); }
    Life(const Life&) = delete;
    Life& operator=(const Life&) = delete;

    TempFolder base;
    std::string folder;     // the program folder
    std::string programs;   // the user's Start Menu programs, when Pondrel ran
    std::string desktop;    // the user's desktop, when Pondrel ran
    std::string startMenu;  // the Start Menu folder Pondrel made
    std::string packedLog;  // Instal.log as kitpack wrote it

    // The lines Pondrel appends to the packed log, before the trailer.
    std::string Records() const {
        return "Mirvane.lnk<StartMenuLink\r\nUninstall Mirvane.lnk<StartMenuLink\r\n" +
               names_.desktopLink + ".lnk<DeskTopLink\r\n" + desktop + "<DeskTopPath\r\n" +
               names_.startMenuFolder + "<StartMenuFolder\r\n" + programs + "<StartMenuPath\r\n";
    }
    // A file of the program folder as it is now.
    std::string Read(const std::string& name) const {
        return base.Read(names_.programFolder + "\\" + name);
    }

    // The notes of the backups as their files hold them.
    std::vector<std::string> Notes() const {
        std::vector<std::string> notes;
        const std::string file = "\\FreeText.txt";
        for (const auto& [name, bytes] : Snapshot(folder)) {
            if (name.size() > file.size() &&
                name.compare(name.size() - file.size(), file.size(), file) == 0) {
                notes.push_back(bytes);
            }
        }
        return notes;
    }

    // One line per step; a step with a window to show leaves its picture (a box
    // is taken with the window under it).
    void Step(const std::string& name, const std::string& checked, HWND window = nullptr) {
        ++steps_;
        if (window) {
            char number[16];
            std::snprintf(number, sizeof number, "-%02d-", steps_);
            Drawn(window);
            Screenshot(names_.shots + number + name, window);
        }
        std::printf("step %d: %s: %s\n", steps_, name.c_str(), checked.c_str());
        std::fflush(stdout);
    }

    // The packer's kit, made by kitpack where the program is to live.
    void Pack() {
        base.MakeFolder("own");
        base.Write("own\\Readme.txt", "Read me first.\r\n");
        ASSERT_TRUE(
            RunAndWait("\"" + KitFile("kitpack.exe") + "\" --from \"" + (base / "own") +
                       "\" --name Mirvane --folder \"" + names_.startMenuFolder +
                       "\" --link Mirvane.exe=Mirvane"
                       " --link Uninstal.exe=\"Uninstall Mirvane\" --desktop Mirvane.exe=\"" +
                       names_.desktopLink + "\" --out \"" + folder + "\""));
        ASSERT_TRUE(Exists(folder + "\\Links.lst"));
        packedLog = Read("Instal.log");
        Step("packed", "kitpack made the kit in \"" + names_.programFolder + "\"");
    }

    // Pondrel: the proposed folder, the shortcuts as the shell reads them, itself
    // gone with its batch.
    void Install() {
        programs = pondrel_e2e::ShellFolder(CSIDL_PROGRAMS);
        desktop = pondrel_e2e::ShellFolder(CSIDL_DESKTOPDIRECTORY);
        startMenu = programs + "\\" + names_.startMenuFolder;
        {
            App pondrel(folder + "\\Pondrel.exe", folder);
            HWND welcome = pondrel.WaitWindow(pondrel_e2e::kWelcomeCaption);
            ASSERT_TRUE(welcome);
            Step("pondrel-welcome", "the welcome page is up", welcome);
            Press(welcome, pondrel_ids::cmdCreateLink);
            HWND page = pondrel.WaitWindow(pondrel_e2e::kFolderCaption);
            ASSERT_TRUE(page);
            ASSERT_EQ(ItemText(page, pondrel_ids::txtSubFolder), names_.startMenuFolder)
                << Screenshot(names_.shots + "-folder-page", page);
            Step("pondrel-folder", "the folder page proposes \"" + names_.startMenuFolder + "\"",
                 page);
            Press(page, pondrel_ids::cmdExit);
            ASSERT_NO_FATAL_FAILURE(AnswerBox(pondrel, "Confirm to create folder", IDYES));
            Box success = pondrel.WaitBox();
            ASSERT_EQ(success.title, "Success") << success.text;
            Step("pondrel-success", "shortcuts made", page);
            Answer(success, IDOK);
            ASSERT_TRUE(pondrel.WaitExit());
        }
        struct {
            std::string file, target;
        } links[] = {{startMenu + "\\Mirvane.lnk", folder + "\\Mirvane.exe"},
                     {startMenu + "\\Uninstall Mirvane.lnk", folder + "\\Uninstal.exe"},
                     {desktop + "\\" + names_.desktopLink + ".lnk", folder + "\\Mirvane.exe"}};
        CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        for (const auto& link : links) {
            EXPECT_TRUE(Exists(link.file)) << link.file;
            pondrel_e2e::Link read = pondrel_e2e::ReadLink(link.file);
            EXPECT_EQ(read.path, link.target) << link.file;
            EXPECT_EQ(read.workingFolder, folder) << link.file;
        }
        CoUninitialize();
        ASSERT_TRUE(WaitFor(
            [&] { return !Exists(folder + "\\Pondrel.exe") && !Exists(pondrel_e2e::TempBatch()); },
            30000))
            << "Pondrel or its batch in " << TempPath() << " stayed";
        Step("pondrel-gone",
             "two Start Menu shortcuts and one on the desktop, read back as made; Pondrel "
             "removed itself");
    }

    // Mirvane: the first backup by itself, a change, a second backup with its note.
    void BackUp() {
        using namespace mirvane_e2e;
        mirvane_e2e::Reg("delete \"" + HkcuTestKey() + "\" /f");
        ASSERT_TRUE(Reg("add \"" + HkcuTestKey() + "\" /v Colour /d first /f"));
        mirvane_.emplace(folder + "\\Mirvane.exe", folder);
        window_ = mirvane_->WaitWindow(kCaption, 30000);
        ASSERT_TRUE(window_);
        ASSERT_EQ(ListItems(List(window_)).size(), 1u);
        Step("mirvane-first-backup", "the first start made the first backup", window_);
        ASSERT_TRUE(Reg("add \"" + HkcuTestKey() + "\" /v Colour /d second /f"));
        Press(window_, keldor_id::cmdCreateNewBackup);
        HWND note = mirvane_->WaitWindow("Add a reference note");
        ASSERT_TRUE(note);
        SetText(GetDlgItem(note, keldor_id::inputText), names_.note);
        Press(note, IDOK);
        ASSERT_TRUE(WaitFor([&] { return ListItems(List(window_)).size() == 2; }, 30000))
            << Screenshot(names_.shots + "-no-second-backup");
        ASSERT_TRUE(WaitFor([&] { return IsEnabled(window_, keldor_id::cmdExit); }, 30000));
        EXPECT_EQ(Note(window_), names_.note);
        Step("mirvane-second-backup", "a second backup with its note", window_);
    }

    // Restores the first backup, without a fresh one, and deletes the second.
    void RestoreAndDelete() {
        using namespace mirvane_e2e;
        ClickBox(window_, 0);
        ASSERT_TRUE(WaitFor([&] { return InstallGroupEnabled(window_); }));
        Press(window_, keldor_id::cmdInstallEarlierBackup);
        ASSERT_NO_FATAL_FAILURE(AnswerBox(*mirvane_, "Close Internet Explorer", IDOK));
        ASSERT_NO_FATAL_FAILURE(AnswerBox(*mirvane_, "Make a backup first?", IDNO));
        ASSERT_TRUE(WaitFor([&] { return HkcuString(kTestKey, "Colour") == "first"; }, 30000))
            << Screenshot(names_.shots + "-not-restored");
        ASSERT_TRUE(WaitFor([&] { return IsEnabled(window_, keldor_id::cmdExit); }, 30000));
        Step("mirvane-restored", "the first backup's value is back", window_);

        ClickBox(window_, 1);
        ASSERT_TRUE(WaitFor([&] { return DeleteGroupEnabled(window_); }));
        Press(window_, keldor_id::cmdDeletePrevious);
        HWND confirm = mirvane_->WaitWindow(kAreYouSureCaption);
        ASSERT_TRUE(confirm);
        Step("mirvane-delete", "asked before deleting", window_);
        Press(confirm, keldor_id::cmdYes);
        ASSERT_TRUE(WaitFor([&] { return ListItems(List(window_)).size() == 1; }, 30000))
            << Screenshot(names_.shots + "-not-deleted");
        ASSERT_TRUE(WaitFor([&] { return IsShown(window_, keldor_id::cmdExit); }, 30000));
        Step("mirvane-deleted", "one backup left", window_);
        Press(window_, keldor_id::cmdExit);
        ASSERT_TRUE(mirvane_->WaitExit());
        mirvane_.reset();
    }

    // Uninstal: what it lists goes, itself and its batch too; the backups stay.
    void Uninstall() {
        {
            App uninstal(folder + "\\Uninstal.exe", folder);
            HWND page = uninstal.WaitWindow("Uninstal");
            ASSERT_TRUE(page);
            Step("uninstal-page", "the uninstaller lists what it removes", page);
            Press(page, 101);  // cmdUninstal
            ASSERT_NO_FATAL_FAILURE(AnswerBox(uninstal, "Confirm uninstal", IDYES));
            Box done = uninstal.WaitBox();
            EXPECT_EQ(done.title, "Successfully removed")
                << done.text << Screenshot(names_.shots + "-uninstal-result");
            Step("uninstal-done", done.title, page);
            Answer(done, IDOK);
            ASSERT_TRUE(uninstal.WaitExit());
        }
        ASSERT_TRUE(WaitFor(
            [&] { return !Exists(folder + "\\Uninstal.exe") && !Exists(pondrel_e2e::TempBatch()); },
            30000))
            << "Uninstal or its batch in " << TempPath() << " stayed";
    }

    // What is left: the registry as the first backup had it, the backup folder and
    // nothing of the installation.
    void CheckNothingLeft() {
        EXPECT_EQ(mirvane_e2e::HkcuString(mirvane_e2e::kTestKey, "Colour"), "first");
        Files left = Snapshot(folder);
        ASSERT_FALSE(left.empty());
        const std::string backup = left.begin()->first;
        EXPECT_EQ(backup.size(), 13u) << backup;  // twelve digits and a backslash
        for (const auto& [name, bytes] : left) {
            EXPECT_EQ(name.rfind(backup, 0), 0u) << name << " is left";
        }
        EXPECT_FALSE(Exists(startMenu));
        EXPECT_FALSE(Exists(desktop + "\\" + names_.desktopLink + ".lnk"));
        EXPECT_FALSE(Exists(pondrel_e2e::TempBatch()));
        Step("after",
             "registry as first backed up; only the backup folder is left; no shortcut, folder "
             "or batch");
    }

  private:
    static std::string HkcuTestKey() { return std::string("HKCU\\") + mirvane_e2e::kTestKey; }

    static bool RunAndWait(const std::string& commandLine) {
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION info{};
        std::wstring line = Wide(commandLine);
        if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW,
                            nullptr, nullptr, &startup, &info)) {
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
        ASSERT_EQ(box.title, title) << box.text << Screenshot(names_.shots + "-unexpected-box");
        Answer(box, button);
        ASSERT_TRUE(WaitFor([&] { return !IsWindow(box.hwnd); }));
    }

    LifeNames names_;
    int steps_ = 0;
    std::optional<App> mirvane_;
    HWND window_ = nullptr;
};

}  // namespace e2e
