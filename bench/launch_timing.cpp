/*
 * Measures how long external programs take. TimeToWindow starts a program and polls its windows
 * until one is ready, a message box shows, the program ends or a timeout passes; on success it
 * closes the program through its window. TimeCommandLineRun times a program that runs to its end.
 * TimeRegistryExports and TimeRegistryImports build the registry editor's command lines that
 * Mirvane would use and time them through TimeCommands. Every timer returns an Outcome that holds
 * either a time in ms or a failure text.
 */
#include "launch_timing.h"

#include "common/win/unique_handle.h"
#include "e2e/driver.h"
#include "mirvane/backup_texts.h"
#include "stopwatch.h"

namespace {

// Each registry editor run gets up to 30 s before it is ended.
constexpr DWORD kExportTimeoutMs = 30000;
constexpr DWORD kCloseTimeoutMs = 5000;
// Often enough to see the window within a few ms, seldom enough not to keep the
// server from the program being started.
constexpr DWORD kPollMs = 2;

bool IsMessageBox(HWND hwnd) {
    char name[16];
    return GetClassNameA(hwnd, name, sizeof name) && lstrcmpA(name, "#32770") == 0;
}

std::string Seconds(DWORD ms) {
    // Whole seconds, rounded down: 120000 gives "120 s" and 1500 gives "1 s".
    return std::to_string(ms / 1000) + " s";
}

// The registry editor's command lines of a backup and a restore, as Mirvane starts
// them.
std::string ExportCommand(const BackupFile& key) {
    return std::string(kRegistryEditor) + " " + ExportArguments(key);
}

std::string ImportCommand(const std::string& path) {
    return std::string(kRegistryEditor) + " " + ImportArguments(path);
}

}  // namespace

Outcome TimeToWindow(const std::string& exe, const std::string& folder, DWORD timeoutMs,
                     const std::function<bool(HWND)>& ready, const std::string& awaited) {
    Outcome outcome;
    if (GetFileAttributesA(exe.c_str()) == INVALID_FILE_ATTRIBUTES) return {0, exe + " is missing"};
    // The stopwatch starts before the process is created, so process creation is part of the time.
    Stopwatch watch;
    e2e::App app(exe, folder);
    if (!app.started()) {
        return {0, "could not be started (error " + std::to_string(GetLastError()) + ")"};
    }

    HWND window = nullptr;
    for (;;) {
        HWND box = nullptr;
        for (HWND hwnd : app.Windows()) {
            if (IsMessageBox(hwnd)) {
                box = hwnd;
            } else if (!window) {
                // The first window that is not a box is kept across passes, so a later window
                // never replaces it.
                window = hwnd;
            }
        }
        // A ready window wins over a box seen in the same pass; without a ready predicate, the
        // window's appearance is enough.
        if (window && (!ready || ready(window))) {
            outcome.ms = watch.Ms();
            break;
        }
        if (box) {
            outcome.failure = "a message box showed instead: \"" + e2e::Text(box) + "\": \"" +
                              e2e::ItemText(box, 0xFFFF) + "\"";
            break;
        }
        if (app.WaitExit(0)) {
            outcome.failure = "ended without a window";
            break;
        }
        if (watch.Ms() > timeoutMs) {
            // The awaited text names what ready waits for, and appears only when a window came but
            // never passed ready.
            outcome.failure = window ? "window, but no " + awaited + " within " + Seconds(timeoutMs)
                                     : "no window within " + Seconds(timeoutMs);
            break;
        }
        Sleep(kPollMs);
    }

    // Closed as its close box does; what does not go is ended by the App.
    if (outcome.ok()) {
        PostMessageA(window, WM_CLOSE, 0, 0);
        app.WaitExit(kCloseTimeoutMs);
    }
    return outcome;
}

namespace {

// Runs each command line in the folder, one after the other, each waited for.
Outcome TimeCommands(const std::vector<std::string>& commands, const std::string& folder) {
    Stopwatch watch;
    // Each command is taken by copy because CreateProcessA may write into its command-line buffer.
    for (std::string command : commands) {
        STARTUPINFOA startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION info{};
        // Without a console, as a window program such as Mirvane starts it.
        if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, DETACHED_PROCESS,
                            nullptr, folder.c_str(), &startup, &info)) {
            return {0, "regedit could not be started"};
        }
        UniqueHandle process(info.hProcess);
        UniqueHandle thread(info.hThread);
        if (WaitForSingleObject(process.get(), kExportTimeoutMs) != WAIT_OBJECT_0) {
            TerminateProcess(process.get(), 1);
            return {0, "regedit did not end within " + Seconds(kExportTimeoutMs)};
        }
    }
    return {watch.Ms(), {}};
}

}  // namespace

Outcome TimeCommandLineRun(const std::string& exe, const std::string& arguments,
                           const std::string& folder, DWORD timeoutMs) {
    std::string line = "\"" + exe + "\" " + arguments;
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    // The stopwatch starts after the command line is built, so only process creation and the run
    // are timed.
    Stopwatch watch;
    if (!CreateProcessA(exe.c_str(), line.data(), nullptr, nullptr, FALSE, DETACHED_PROCESS,
                        nullptr, folder.c_str(), &startup, &info)) {
        return {0, "could not be started (error " + std::to_string(GetLastError()) + ")"};
    }
    UniqueHandle process(info.hProcess);
    UniqueHandle thread(info.hThread);
    if (WaitForSingleObject(process.get(), timeoutMs) != WAIT_OBJECT_0) {
        TerminateProcess(process.get(), 1);
        return {0, "did not end within " + Seconds(timeoutMs)};
    }
    Outcome outcome{watch.Ms(), {}};
    // The code starts at 1, so a failed GetExitCodeProcess is reported as a failure and not as a
    // success.
    DWORD code = 1;
    GetExitCodeProcess(process.get(), &code);
    if (code != 0) return {0, "ended with exit code " + std::to_string(code)};
    return outcome;
}

Outcome TimeRegistryExports(const std::string& folder) {
    std::vector<std::string> commands;
    // One registry editor run per exported key, in kExports order.
    for (const auto& item : kExports) commands.push_back(ExportCommand(item));
    return TimeCommands(commands, folder);
}

Outcome TimeRegistryImports(const std::string& folder, const std::string& name) {
    std::vector<std::string> commands;
    for (const auto& file : kImportFiles) {
        // One import per backup file, each read from the folder's subfolder called name.
        commands.push_back(ImportCommand(folder + "\\" + name + "\\" + file.name));
    }
    return TimeCommands(commands, folder);
}
