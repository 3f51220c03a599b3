#include "process_runner_win.h"

#include <windows.h>

#include <vector>

#include "common/win/process_win.h"
#include "common/win/unique_handle.h"

namespace {

// A program of the Windows folder, by its full path: the search path would look
// in the program folder and the current folder first, and Mirvane runs with
// administrator rights.
std::string SystemProgram(const std::string& name) {
    if (name.empty() || name.find_first_of("\\/:\" ") != std::string::npos) return {};
    char folder[MAX_PATH];
    UINT length = GetWindowsDirectoryA(folder, sizeof folder);
    if (length == 0 || length >= sizeof folder) return {};
    std::string path(folder, length);
    if (path.back() != '\\') path += '\\';
    path += name;
    if (name.find('.') == std::string::npos) path += ".exe";
    return path;
}

}  // namespace

void WaitHandlingMessages(HANDLE handle) {
    bool quit = false;
    int quitCode = 0;
    for (;;) {
        // Messages already waiting count too, not only those that come later.
        DWORD woken =
            MsgWaitForMultipleObjectsEx(1, &handle, INFINITE, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
        if (woken == WAIT_OBJECT_0) break;
        if (woken != WAIT_OBJECT_0 + 1) {
            // The process must still end before the caller goes on.
            WaitForSingleObject(handle, INFINITE);
            break;
        }
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                quit = true;
                quitCode = static_cast<int>(msg.wParam);
                continue;
            }
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
    if (quit) PostQuitMessage(quitCode);
}

// Narrow like the file system's calls: the program folder is ANSI text here.
ErrorCode ProcessRunnerWin::RunHidden(const std::string& program, const std::string& arguments,
                                      const std::string& workingFolder) {
    std::string path = SystemProgram(program);
    if (path.empty()) return ERROR_FILE_NOT_FOUND;
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_HIDE;
    PROCESS_INFORMATION info{};
    std::string line = program + " " + arguments;  // CreateProcessA may write into it
    if (!CreateProcessA(path.c_str(), line.data(), nullptr, nullptr, FALSE, NORMAL_PRIORITY_CLASS,
                        nullptr, workingFolder.empty() ? nullptr : workingFolder.c_str(), &startup,
                        &info)) {
        return GetLastError();
    }
    UniqueHandle process(info.hProcess);
    UniqueHandle thread(info.hThread);
    WaitHandlingMessages(process.get());
    return ERROR_SUCCESS;
}

ErrorCode ProcessRunnerWin::RunAllHidden(const std::string& program,
                                         const std::vector<std::string>& arguments,
                                         const std::string& workingFolder) {
    std::string path = SystemProgram(program);
    if (path.empty()) return ERROR_FILE_NOT_FOUND;
    // Side by side: each waits mostly for its own start, not for the others.
    std::vector<UniqueHandle> processes;
    ErrorCode failed = ERROR_SUCCESS;
    for (const auto& each : arguments) {
        STARTUPINFOA startup{};
        startup.cb = sizeof startup;
        startup.dwFlags = STARTF_USESHOWWINDOW;
        startup.wShowWindow = SW_HIDE;
        PROCESS_INFORMATION info{};
        std::string line = program + " " + each;
        if (!CreateProcessA(
                path.c_str(), line.data(), nullptr, nullptr, FALSE, NORMAL_PRIORITY_CLASS, nullptr,
                workingFolder.empty() ? nullptr : workingFolder.c_str(), &startup, &info)) {
            failed = GetLastError();
            break;
        }
        UniqueHandle thread(info.hThread);
        processes.emplace_back(info.hProcess);
    }
    // Those started end before the caller reads what they wrote.
    for (const auto& process : processes) WaitHandlingMessages(process.get());
    return failed;
}

KeyTest ProcessRunnerWin::TestKey(const std::string& keyPath) {
    static const struct {
        const char* name;
        HKEY key;
    } roots[] = {{"HKEY_CURRENT_USER", HKEY_CURRENT_USER},
                 {"HKEY_LOCAL_MACHINE", HKEY_LOCAL_MACHINE},
                 {"HKEY_USERS", HKEY_USERS}};
    std::size_t slash = keyPath.find('\\');
    std::string rootName = keyPath.substr(0, slash);
    std::string subKey = slash == std::string::npos ? std::string() : keyPath.substr(slash + 1);
    for (const auto& root : roots) {
        if (lstrcmpiA(rootName.c_str(), root.name) != 0) continue;
        HKEY key = nullptr;
        LONG error = RegOpenKeyExA(root.key, subKey.c_str(), 0, KEY_READ, &key);
        if (error == ERROR_SUCCESS) {
            UniqueKey owned(key);
            return {KeyTest::State::Present, {}};
        }
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) {
            return {KeyTest::State::Absent, {}};
        }
        return {KeyTest::State::Failed, WindowsErrorText(static_cast<DWORD>(error))};
    }
    return {KeyTest::State::Failed, "\"" + rootName + "\" is not a root key of the backups."};
}
