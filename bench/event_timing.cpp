/*
 * Times user actions in Mirvane from outside its process. Most timers start Mirvane in a backup
 * folder through Running, which waits until the list shows the expected number of entries. They
 * then send or post messages to its controls and stop a Stopwatch once a condition holds, checked
 * by Poll or WaitCaption. Timers that add backups close Mirvane by ending a block around Running,
 * then find the new backup folders by name and remove them, so repeated runs see the same folder.
 * TimeCompareChoice and TimeCompareFloor start their programs without Running.
 */
#include "event_timing.h"

#include <commctrl.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>

#include "bench_folders.h"
#include "common/win/unique_handle.h"
#include "common/win/wide_text.h"
#include "e2e/driver.h"
#include "mirvane/win/keldor_ids.h"
#include "stopwatch.h"

namespace {

constexpr DWORD kStartTimeoutMs = 120000;
constexpr DWORD kStepTimeoutMs = 120000;
// Mirvane's main window is found by this exact caption, and the note box by kNoteTitle, so a
// change in either text makes the waits time out.
constexpr char kCaption[] = "Mirvane - ver 1.0.0";
constexpr char kNoteTitle[] = "Add a reference note";

// Mirvane up in a folder, its list full; closed again when it goes.
struct Running {
    std::unique_ptr<e2e::App> app;
    HWND window = nullptr;
    HWND list = nullptr;
    std::string failure;

    // On any failure the constructor leaves a message in failure and returns early; callers must
    // check failure before using window or list, which may still be null.
    Running(const std::string& folder, int count) {
        app = std::make_unique<e2e::App>(folder + "\\Mirvane.exe", folder);
        if (!app->started()) {
            failure = "Mirvane could not be started";
            return;
        }
        window = app->WaitWindow(kCaption, kStartTimeoutMs);
        list = window ? GetDlgItem(window, keldor_id::lstPreviousFolders) : nullptr;
        // Waits for at least count entries, not exactly count, so a folder holding extra backups
        // still passes.
        if (!list || !e2e::WaitFor([&] { return Count() >= count; }, kStartTimeoutMs)) {
            failure = "no window listing " + std::to_string(count) + " backups";
        }
    }
    // Closes Mirvane as its close box would, by posting WM_CLOSE, and gives it 5 s to exit.
    ~Running() {
        if (window) PostMessageA(window, WM_CLOSE, 0, 0);
        if (app && !app->WaitExit(5000)) failure = "did not end";
    }
    int Count() const { return static_cast<int>(SendMessageA(list, LB_GETCOUNT, 0, 0)); }
    // Mirvane counts as idle when its exit button is both visible and enabled; every timer that
    // waits for the end of an action polls this.
    bool Idle() const {
        return IsWindowVisible(GetDlgItem(window, keldor_id::cmdExit)) &&
               IsWindowEnabled(GetDlgItem(window, keldor_id::cmdExit));
    }
};

// Waits, polling often, for a window of the program with this caption.
HWND WaitCaption(const e2e::App& app, const char* caption, HWND other) {
    Stopwatch watch;
    while (watch.Ms() < kStepTimeoutMs) {
        for (HWND hwnd : app.Windows()) {
            // The handle in other is skipped, so a box that was just answered but has not yet been
            // destroyed is not taken for the next one with the same caption.
            if (hwnd != other && e2e::Text(hwnd) == caption) return hwnd;
        }
        // Polls every millisecond, finer than Poll's 10 ms, because the appearance of a window is
        // part of what is timed.
        Sleep(1);
    }
    return nullptr;
}

template <typename Predicate>
bool Poll(Predicate predicate) {
    Stopwatch watch;
    while (!predicate()) {
        if (watch.Ms() > kStepTimeoutMs) return false;
        Sleep(10);
    }
    return true;
}

double Timed(const std::function<void()>& step) {
    Stopwatch watch;
    step();
    // The step's messages are sent, so the time covers Mirvane's handling of them and not only
    // their delivery.
    return watch.Ms();
}

}  // namespace

ListEventTimes TimeListEvents(const std::string& folder, int count, int eachPerRun) {
    ListEventTimes times;
    Running mirvane(folder, count);
    if (!mirvane.failure.empty()) {
        times.failure = mirvane.failure;
        return times;
    }
    HWND list = mirvane.list;
    // Sent, not posted: SendMessage returns once Mirvane has handled the event,
    // its own messages to the window included.
    for (int i = 0; i < eachPerRun; ++i) {
        times.toggle.push_back(Timed([&] { SendMessageA(list, WM_KEYDOWN, VK_SPACE, 1); }));
        // The key-up lParam gives a repeat count of 1 with the previous-state and transition bits
        // set, as a real key release has; it is sent outside the timed step.
        SendMessageA(list, WM_KEYUP, VK_SPACE, 0xC0000001);
        // Alternates Down and Up, so the current entry moves back and forth between two neighbours
        // and never runs off either end of the list.
        WORD key = i % 2 ? VK_DOWN : VK_UP;
        times.current.push_back(Timed([&] { SendMessageA(list, WM_KEYDOWN, key, 1); }));
        SendMessageA(list, WM_KEYUP, key, 0xC0000001);
    }
    // Clicks on the text of the two top entries in sight, by turns.
    LRESULT height = SendMessageA(list, LB_GETITEMHEIGHT, 0, 0);
    for (int i = 0; i < eachPerRun; ++i) {
        // Clicks 60 pixels in, at the vertical middle of the first or second visible entry; with
        // an item height of 16, i = 0 gives y = 8 and i = 1 gives y = 24.
        LPARAM at = MAKELPARAM(60, static_cast<int>(height * (i % 2) + height / 2));
        times.note.push_back(Timed([&] {
            SendMessageA(list, WM_LBUTTONDOWN, MK_LBUTTON, at);
            SendMessageA(list, WM_LBUTTONUP, 0, at);
        }));
    }
    if (!mirvane.failure.empty()) times.failure = mirvane.failure;
    return times;
}

Outcome TimeDelete(const std::string& folder, int count, int checks, bool yes) {
    Running mirvane(folder, count);
    if (!mirvane.failure.empty()) return {0, mirvane.failure};
    // Makes each of the last checks entries current and presses Space on it; with count 10 and
    // checks 3 this toggles entries 7, 8 and 9.
    for (int i = count - checks; i < count; ++i) {
        SendMessageA(mirvane.list, LB_SETCURSEL, i, 0);
        SendMessageA(mirvane.list, WM_KEYDOWN, VK_SPACE, 1);
    }
    Stopwatch watch;
    e2e::Press(mirvane.window, keldor_id::cmdDeletePrevious);
    HWND answered = nullptr;
    for (int i = 0; i < checks; ++i) {
        // One question comes for each checked entry, so checks questions are waited for and
        // answered in turn.
        HWND confirm = WaitCaption(*mirvane.app, kAreYouSureCaption, answered);
        if (!confirm) return {0, "question " + std::to_string(i + 1) + " did not come"};
        e2e::Press(confirm, yes ? keldor_id::cmdYes : keldor_id::cmdNo);
        answered = confirm;
    }
    // The press ends only when Mirvane is idle and the last question box is gone, since the exit
    // button may be enabled while the box closes.
    if (!Poll([&] { return mirvane.Idle() && !IsWindow(answered); })) {
        return {0, "the window was not idle again"};
    }
    double ms = watch.Ms();
    // The list is counted only after a Yes; after No the count is not checked.
    if (yes && mirvane.Count() != count - checks) return {0, "not every backup went"};
    return {ms, {}};
}

Outcome TimeRemovals(const std::string& folder, int count, int checks) {
    Stopwatch watch;
    // Removes from the highest index down: count 10 and checks 3 remove the backups named for 9, 8
    // and 7.
    for (int i = count - 1; i >= count - checks; --i)
        RemoveBackup(folder + "\\" + ManyBackupName(i));
    return {watch.Ms(), {}};
}

Outcome TimeBackupClick(const std::string& folder, int count) {
    Outcome outcome;
    {
        Running mirvane(folder, count);
        if (!mirvane.failure.empty()) return {0, mirvane.failure};
        e2e::Press(mirvane.window, keldor_id::cmdCreateNewBackup);
        HWND box = WaitCaption(*mirvane.app, kNoteTitle, nullptr);
        if (!box) return {0, "no note box"};
        Stopwatch watch;
        e2e::Press(box, IDOK);
        if (Poll([&] { return mirvane.Count() == count + 1 && mirvane.Idle(); })) {
            outcome.ms = watch.Ms();
        } else {
            outcome.failure = "the new backup was not listed";
        }
    }
    // Ours are named 2301...; the new one after the clock.
    WIN32_FIND_DATAA data;
    std::vector<std::string> made;
    UniqueFind find(FindFirstFileA((folder + "\\*").c_str(), &data));
    if (find) {
        do {
            std::string name = data.cFileName;
            // A new backup is a 12-character folder name that does not start with 2301.
            if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && name.size() == 12 &&
                name.rfind("2301", 0) != 0) {
                made.push_back(name);
            }
        } while (FindNextFileA(find.get(), &data));
    }
    // The search handle is closed before any folder is removed.
    find.reset();
    for (const auto& name : made) RemoveBackup(folder + "\\" + name);
    return outcome;
}

namespace {

std::vector<std::string> BackupNames(const std::string& folder) {
    WIN32_FIND_DATAA data;
    std::vector<std::string> names;
    UniqueFind find(FindFirstFileA((folder + "\\*").c_str(), &data));
    if (!find) return names;
    do {
        std::string name = data.cFileName;
        if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && name.size() == 12 &&
            name.find_first_not_of("0123456789") == std::string::npos) {
            names.push_back(name);
        }
    } while (FindNextFileA(find.get(), &data));
    return names;
}

}  // namespace

Outcome TimeRestoreClick(const std::string& folder, bool backupFirst) {
    // The names present before the run are kept, so the only folders removed later are those the
    // restore created.
    const auto before = BackupNames(folder);
    Outcome outcome;
    {
        Running mirvane(folder, static_cast<int>(before.size()));
        if (!mirvane.failure.empty()) return {0, mirvane.failure};
        HWND list = mirvane.list;
        // The check box of the first entry.
        e2e::ClickListItem(list, 0,
                           static_cast<int>(SendMessageA(list, LB_GETITEMHEIGHT, 0, 0)) / 2);
        if (!Poll([&] {
                return IsWindowEnabled(
                    GetDlgItem(mirvane.window, keldor_id::cmdInstallEarlierBackup));
            })) {
            return {0, "the install button was not enabled"};
        }
        e2e::Press(mirvane.window, keldor_id::cmdInstallEarlierBackup);
        // The first question is taken as whatever box appears next, and the second by its caption,
        // skipping the first box's handle.
        e2e::Box first = mirvane.app->WaitBox(kStepTimeoutMs);
        if (!first) return {0, "no first question"};
        e2e::Answer(first, IDOK);
        HWND second = WaitCaption(*mirvane.app, "Make a backup first?", first.hwnd);
        if (!second) return {0, "no second question"};
        // Timing starts at the answer to the second question, after the two prompts have been
        // handled.
        Stopwatch watch;
        e2e::Press(second, backupFirst ? IDYES : IDNO);
        if (Poll([&] {
                // Done when the question is gone, Mirvane is idle and it shows no window besides
                // its main one, so a box left after the restore keeps this waiting until it fails.
                return !IsWindow(second) && mirvane.Idle() && mirvane.app->Windows().size() == 1;
            })) {
            outcome.ms = watch.Ms();
        } else {
            outcome.failure = "the restore did not end without a box";
        }
    }
    // Any backup folder missing from the earlier snapshot is removed; after a No there is usually
    // none.
    for (const auto& name : BackupNames(folder)) {
        if (std::find(before.begin(), before.end(), name) == before.end()) {
            RemoveBackup(folder + "\\" + name);
        }
    }
    return outcome;
}

namespace {

// The popup menu of a program, once it shows.
HWND WaitPopupMenu(const e2e::App& app) {
    Stopwatch watch;
    while (watch.Ms() < kStepTimeoutMs) {
        for (HWND hwnd : app.Windows()) {
            char name[16];
            GetClassNameA(hwnd, name, sizeof name);
            // The popup menu is recognised by its window class name; the 16-character buffer fits
            // it.
            if (lstrcmpA(name, "#32768") == 0) return hwnd;
        }
        Sleep(1);
    }
    return nullptr;
}

}  // namespace

namespace {

BOOL CALLBACK AnyUndrawn(HWND child, LPARAM undrawn) {
    // A non-empty update region means a paint is still pending; returning FALSE stops the
    // enumeration at the first such control.
    if (IsWindowVisible(child) && GetUpdateRect(child, nullptr, FALSE)) {
        *reinterpret_cast<bool*>(undrawn) = true;
        return FALSE;
    }
    return TRUE;
}

// Shown, and nothing of it or its controls waiting to be painted.
bool Drawn(HWND window) {
    // The window itself is checked before its children, so a hidden or unpainted window fails
    // without enumerating them.
    if (!IsWindowVisible(window) || GetUpdateRect(window, nullptr, FALSE)) return false;
    bool undrawn = false;
    EnumChildWindows(window, AnyUndrawn, reinterpret_cast<LPARAM>(&undrawn));
    return !undrawn;
}

}  // namespace

Outcome TimeCompareChoice(const std::string& folder, const std::string& exe,
                          const std::string& caption, int* rows) {
    e2e::App app(folder + "\\" + exe, folder);
    if (!app.started()) return {0, exe + " could not be started"};
    HWND window = app.WaitWindow(caption, kStartTimeoutMs);
    HWND list = window ? GetDlgItem(window, keldor_id::lstPreviousFolders) : nullptr;
    if (!list || !e2e::WaitFor([&] { return SendMessageA(list, LB_GETCOUNT, 0, 0) >= 1; },
                               kStartTimeoutMs)) {
        return {0, "no window listing the backup"};
    }
    // The program's window is brought to the foreground before the menu key is sent to it.
    SetForegroundWindow(window);
    // The context-menu key on the list's current entry.
    PostMessageA(list, WM_KEYDOWN, VK_APPS, 1);
    HWND menu = WaitPopupMenu(app);
    if (!menu) return {0, "no context menu"};
    Stopwatch watch;
    // The C key picks the menu's only command by its mnemonic; timing starts just before it.
    PostMessageA(menu, WM_KEYDOWN, 'C', 1);
    HWND shown = nullptr;
    while (watch.Ms() < kStepTimeoutMs) {
        if (!shown) {
            for (HWND hwnd : app.Windows()) {
                if (e2e::Text(hwnd).rfind("Compare: ", 0) == 0) shown = hwnd;
            }
        }
        // Each pass first finds the window whose caption starts with "Compare: ", then waits until
        // it and all its controls have nothing left to paint.
        if (shown && Drawn(shown)) break;
        Sleep(1);
    }
    if (!shown) return {0, "no comparison window"};
    if (!Drawn(shown)) return {0, "the comparison window was not drawn"};
    Outcome outcome{watch.Ms(), {}};
    HWND view = FindWindowExA(shown, nullptr, "SysListView32", nullptr);
    // A row count of -1 means the comparison window held no list view.
    if (rows) *rows = view ? static_cast<int>(SendMessageA(view, LVM_GETITEMCOUNT, 0, 0)) : -1;
    PostMessageA(shown, WM_CLOSE, 0, 0);
    // The owner's enabled state is polled as well, so the program is closed only once its main
    // window accepts input again.
    if (!Poll([&] { return !IsWindow(shown) && IsWindowEnabled(window); })) {
        return {0, "the comparison window did not close"};
    }
    PostMessageA(window, WM_CLOSE, 0, 0);
    if (!app.WaitExit(5000)) return {0, "did not end"};
    return outcome;
}

Outcome TimeCompareFloor(const std::string& floorExe, const std::string& backupFolder) {
    const std::string timeFile = backupFolder + "\\..\\compare-floor.txt";
    // compare_floor.exe gets its own path, the backup folder and the output file, each quoted; the
    // output file lies in the backup folder's parent.
    std::wstring line = Wide("\"" + floorExe + "\" \"" + backupFolder + "\" \"" + timeFile + "\"");
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    if (!CreateProcessW(Wide(floorExe).c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        nullptr, &startup, &info)) {
        return {0, "compare_floor.exe could not be started"};
    }
    UniqueHandle process(info.hProcess);
    UniqueHandle thread(info.hThread);
    WaitForSingleObject(info.hProcess, kStepTimeoutMs);
    std::string text = e2e::ReadAll(timeFile);
    DeleteFileW(Wide(timeFile).c_str());
    // The file holds the floor's time in ms as text; an empty or missing file counts as a failure.
    if (text.empty()) return {0, "compare_floor.exe gave no time"};
    return {std::atof(text.c_str()), {}};
}
