#include "process_runner_win.h"

#include <windows.h>

#include <vector>

#include "common/win/process_win.h"
#include "common/win/sized_text.h"
#include "common/win/unique_handle.h"
#include "common/win/wide_text.h"

namespace mirvane {

namespace {

// A program of the Windows folder, by its full path: the search path would look
// in the program folder and the current folder first, and Mirvane runs with
// administrator rights.
std::wstring SystemProgram(const std::string& name) {
    if (name.empty() || name.find_first_of("\\/:\" ") != std::string::npos) return {};
    // Asked for its size: the Windows folder may lie deeper than MAX_PATH.
    auto windows = SizedText(
        [](wchar_t* buffer, DWORD size) { return GetWindowsDirectoryW(buffer, size); });
    if (!windows || windows->empty()) return {};
    std::wstring path = *windows;
    if (path.back() != L'\\') path += L'\\';
    path += Wide(name);
    if (name.find('.') == std::string::npos) path += L".exe";
    return path;
}

// Starts `program` of the Windows folder hidden, in `workingFolder` (inherited
// when empty), whatever letters the folder's name has. 0, or Windows' error.
ErrorCode StartProcess(const std::string& program, const std::string& arguments,
                       const std::string& workingFolder, PROCESS_INFORMATION& info) {
    std::wstring path = SystemProgram(program);
    if (path.empty()) return ERROR_FILE_NOT_FOUND;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    // No standard handles: the editor's own words would go into a silent run's output.
    startup.dwFlags = STARTF_USESHOWWINDOW | STARTF_USESTDHANDLES;
    startup.wShowWindow = SW_HIDE;
    std::wstring line = Wide(program + " " + arguments);  // CreateProcessW may write into it
    const std::wstring folder = Wide(workingFolder);
    if (!CreateProcessW(path.c_str(), line.data(), nullptr, nullptr, FALSE, NORMAL_PRIORITY_CLASS,
                        nullptr, folder.empty() ? nullptr : folder.c_str(), &startup, &info)) {
        return GetLastError();
    }
    return ERROR_SUCCESS;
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

ErrorCode ProcessRunnerWin::RunHidden(const std::string& program, const std::string& arguments,
                                      const std::string& workingFolder) {
    PROCESS_INFORMATION info{};
    if (ErrorCode code = StartProcess(program, arguments, workingFolder, info)) return code;
    UniqueHandle process(info.hProcess);
    UniqueHandle thread(info.hThread);
    WaitHandlingMessages(process.get());
    return ERROR_SUCCESS;
}

ErrorCode ProcessRunnerWin::StartHidden(const std::string& program, const std::string& arguments,
                                        const std::string& workingFolder) {
    PROCESS_INFORMATION info{};
    if (ErrorCode code = StartProcess(program, arguments, workingFolder, info)) return code;
    UniqueHandle thread(info.hThread);
    started_.emplace_back(info.hProcess);
    return ERROR_SUCCESS;
}

void ProcessRunnerWin::WaitStarted() {
    // Those started end before the caller reads what they wrote.
    for (const auto& process : started_) WaitHandlingMessages(process.get());
    started_.clear();
}

ErrorCode ProcessRunnerWin::ShortPath(const std::string& path, std::string& shortPath) {
    wchar_t form[MAX_PATH];
    const DWORD length = GetShortPathNameW(Wide(path).c_str(), form, MAX_PATH);
    if (!length) return GetLastError();
    // One too long for the buffer is too long for the programs it is for.
    shortPath = Utf8(std::wstring_view(form, length < MAX_PATH ? length : 0));
    return ERROR_SUCCESS;
}

}  // namespace mirvane
