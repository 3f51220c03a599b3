#pragma once
#include <windows.h>

#include <string>
#include <vector>

#include "common/win/unique_handle.h"

// Drives the kit's real programs the way a user does: starts one in a fresh
// program folder, finds its windows, reads what they show, presses buttons and
// answers message boxes.
namespace e2e {

// The folders a test reads from and writes to are given by whoever runs it
// (tools/wine-run under Wine, tools/run-windows-tests.cmd on Windows): KIT_DIR,
// KIT_TEST_DATA and KIT_ARTIFACTS. Unset, each is the folder "kit", "test-data"
// or "artifacts" beside the test program's own folder, as the build lays them.

// The kit's built binaries: Mirvane.exe, Pondrel.exe, Uninstal.exe, Stkit432.dll.
std::string KitFile(const std::string& name);
// The tests' own helper programs and libraries: fake_regedit.exe,
// regedit_wrapper.exe, stkit432_ansi_only.dll, stkit432_held.dll.
std::string TestDataFile(const std::string& name);
// Whether this runs under Wine rather than Windows: ntdll tells by its exports.
bool UnderWine();

// A fresh, empty folder in the temporary folder, removed with all it holds.
class TempFolder {
  public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "\\" + name; }

    void CopyKitFile(const std::string& name) const;
    void Write(const std::string& name, const std::string& bytes, DWORD attributes = 0) const;
    void MakeFolder(const std::string& name, DWORD attributes = 0) const;
    std::string Read(const std::string& name) const;
    bool Has(const std::string& name) const;

  private:
    std::string path_;
};

// Paths and texts are UTF-8, as in the programs: any user or folder name works.

// The temporary folder, without a trailing backslash.
std::string TempPath();

// Removes a folder with everything in it, whatever the attributes.
void RemoveTree(const std::string& path);

// Whether a file or folder is there.
bool Exists(const std::string& path);
// A whole file's bytes; empty when it cannot be read.
std::string ReadAll(const std::string& path);
// Writes a whole file; false when Windows refused.
bool Put(const std::string& path, const std::string& bytes);
// Copies a file over any file of that name; false when Windows refused.
bool Copy(const std::string& from, const std::string& to);
// Makes one folder; false when Windows refused.
bool MakeFolderAt(const std::string& path);

// The processes that a process started and that run now.
std::vector<DWORD> ChildProcesses(DWORD parent);
// The processes of an executable name ("ping.exe") that the children of this
// test program run now: a self-removal batch shows its pause between two tries
// as its ping.
std::vector<DWORD> GrandchildProcesses(const wchar_t* exeName);

struct Box {
    HWND hwnd = nullptr;
    std::string title;
    std::string text;
    explicit operator bool() const { return hwnd != nullptr; }
};

// How long a window or box may take to come when the program has nothing slow to
// do first: a bound, not a wait, wide enough for a program's start under Wine
// while another test runs beside it on a busy machine. Tests that wait for real
// work (a backup, a batch) say so.
inline constexpr DWORD kWaitMs = 15000;

class App {
  public:
    // Starts an executable with the folder as its current directory.
    App(const std::string& exePath, const std::string& currentDirectory);
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    bool started() const { return static_cast<bool>(process_); }
    DWORD pid() const { return pid_; }

    // A visible top-level window of the program whose caption is given (any
    // visible one when the caption is empty). After the time-out: nullptr, and
    // the test fails with a screenshot, so that a window that never comes costs
    // seconds, not the test run's time-out.
    HWND WaitWindow(const std::string& caption = "", DWORD timeoutMs = kWaitMs) const;
    // A message box of the program (dialog class #32770); the same on time-out.
    Box WaitBox(DWORD timeoutMs = kWaitMs) const;
    // Top-level windows of the program that are visible now.
    std::vector<HWND> Windows() const;

    bool WaitExit(DWORD timeoutMs = 15000) const;
    DWORD ExitCode() const;

  private:
    UniqueHandle process_;
    DWORD pid_ = 0;
};

std::string Text(HWND window);
std::string ItemText(HWND parent, int id);
bool IsEnabled(HWND parent, int id);
bool IsShown(HWND parent, int id);
std::vector<std::string> ListItems(HWND list);
int ListCurrent(HWND list);
LRESULT ListItemData(HWND list, int index);
// Whether an entry of a check list is checked: its item data holds the mark.
bool ListChecked(HWND list, int index);
// The rows of a report-style list view of another program, each cell's text, and
// the titles of its columns.
std::vector<std::vector<std::string>> ListViewRows(HWND list);
std::vector<std::string> ListViewColumns(HWND list);
// Clicks an entry of a list box x pixels from its left edge (where a check
// list has its boxes), as the mouse does; scrolls it into sight first.
void ClickListItem(HWND list, int index, int x);
// Replaces the text of a control, as typing over it does.
void SetText(HWND control, const std::string& text);
// The window that has the keyboard focus in the thread of a program's window.
HWND FocusOf(HWND window);

// Presses a button as a click does, without waiting for what it opens.
void Press(HWND parent, int id);
void PressKey(HWND window, WORD key);
// Answers a message box with a button id (IDOK, IDYES ...).
void Answer(const Box& box, int buttonId);
// Sends a click to a point of a control's client area.
void ClickAt(HWND control, int x, int y);

// Waits until the thread of a button's window has handled every message posted to
// it so far, and what those posted in turn: a marker posted after them (the
// button's pushed look, put back at once) comes through, twice. For a check that
// something posted did nothing. False on time-out.
bool Handled(HWND button, DWORD timeoutMs = kWaitMs);
// Waits until a window and its controls have painted what was invalid. False on
// time-out.
bool Drawn(HWND window, DWORD timeoutMs = kWaitMs);

// Where a control is, in its parent's client area.
RECT PlaceIn(HWND control);

// The screen's DPI for programs started from now on: the prefix's LogPixels
// value, put back as it was at the end.
class ScreenDpi {
  public:
    explicit ScreenDpi(DWORD dpi);
    ~ScreenDpi();
    ScreenDpi(const ScreenDpi&) = delete;
    ScreenDpi& operator=(const ScreenDpi&) = delete;

  private:
    HKEY key_ = nullptr;
    DWORD old_ = 0;
    bool hadOld_ = false;
};

// Lets the program catch up: waits until the predicate holds or the time is up.
template <typename Predicate>
bool WaitFor(Predicate predicate, DWORD timeoutMs = 10000) {
    DWORD start = GetTickCount();
    while (!predicate()) {
        if (GetTickCount() - start > timeoutMs) return false;
        Sleep(20);
    }
    return true;
}

// The states a program goes through, as a user watching it sees them: samples
// the state until `done` holds of what was seen so far (or the time is up) and
// gives the distinct states in the order they came. Tests assert their order,
// not their timing; a state must last a few milliseconds to be seen.
template <typename Sample, typename Done>
auto Observe(Sample sample, Done done, DWORD timeoutMs = 10000) {
    std::vector<decltype(sample())> seen{sample()};
    DWORD start = GetTickCount();
    while (!done(seen) && GetTickCount() - start <= timeoutMs) {
        Sleep(5);
        auto now = sample();
        if (!(now == seen.back())) seen.push_back(now);
    }
    return seen;
}

// Saves the screen area of a window (or the whole screen) as a BMP artefact of
// the test run and gives its path.
std::string Screenshot(const std::string& name, HWND window = nullptr);

}  // namespace e2e
